/*
 * Turns a player-layer trigger contact into a single impulse on the first Body part in the
 * player's item list.
 */
#include "opponents/UnderTruckForceCollider.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "foundation/SharedTypes.hpp"
#include "truck/driving/PlayerManager.hpp"

void UnderTruckForceCollider::OnTriggerEnter(eng::Collider* other) {
  if (!other || other->gameObject()->layer() != Vornik::Layers::PlayerLayer) return;
  for (const auto& part : Vornik::QV::Manager::PlayerManager::PlayerItems()) {
    GameItem* item = part.Get();
    if (!item || item->Type != GameItemTypeEnum::Body) continue;
    // With currentDir 1 and forcePower 500 the impulse is (500, 50, 0); with currentDir 0 just the
    // lift of 50 remains.
    if (eng::Rigidbody* rb = item->Rb.Get())
      rb->AddForce(eng::Vector3(forcePower * static_cast<float>(currentDir), forcePower * 0.1f, 0), eng::ForceMode::Impulse);
    return;
  }
}
