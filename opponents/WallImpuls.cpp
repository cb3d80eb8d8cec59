/*
 * Answers a collision by pushing the truck that hit, the player's or an enemy's, through its first
 * Body part, then placing a short-lived effect at the first contact point. The layer of the
 * touching object picks the manager whose list is searched; other layers end the handler with no
 * push and no effect.
 */
#include "opponents/WallImpuls.hpp"

#include "engine/core/World.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "foundation/SharedTypes.hpp"
#include "opponents/EnemyManager.hpp"
#include "truck/parts/GameItem.hpp"
#include "truck/driving/PlayerManager.hpp"

void WallImpuls::OnCollisionEnter(const eng::Collision& collision) {
  const eng::Object* other = collision.gameObject();
  if (!other) return;
  const GameItemList* parts = nullptr;
  if (other->layer() == Vornik::Layers::PlayerLayer)
    parts = &Vornik::QV::Manager::PlayerManager::PlayerItems();
  else if (other->layer() == Vornik::Layers::EnemyLayer)
    parts = &Vornik::QV::Manager::EnemyManager::EnemyItems();
  if (!parts) return;

  for (const auto& handle : *parts) {
    GameItem* part = handle.Get();
    if (!part || part->Type != GameItemTypeEnum::Body) continue;
    // The factor is the list's size, empty handles included: power 200 and 12 entries give
    // direction times 2400.
    if (eng::Rigidbody* rb = part->Rb.Get())
      rb->AddForce(direction * power * static_cast<float>(parts->size()), eng::ForceMode::Impulse);
    break;
  }

  if (hitFXPrefab.empty() || collision.contactCount() == 0) return;
  if (!eng::World::HasTemplate(hitFXPrefab)) return;
  if (eng::Object* fx = eng::Instantiate(hitFXPrefab, collision.GetContact(0).point, eng::Quaternion::identity()))
    eng::Destroy(fx, kHitFXLifetime);
}
