/*
 * Filters a part's collision events down to rams between the two trucks and passes those on to the
 * collision manager, which decides on the push. The rigid body is looked up in Awake, and while rb
 * is empty no push is asked for.
 */
#include "truck/driving/CollisionImpact.hpp"

#include "engine/physics/PhysicsTypes.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "foundation/GameManager.hpp"
#include "truck/driving/CollisionManager.hpp"
#include "truck/driving/TruckPhysicsSettings.hpp"

void CollisionImpact::Awake() { rb.Reset(GetComponent<eng::Rigidbody>()); }

void CollisionImpact::OnCollisionEnter(const eng::Collision& collision) {
  const Vornik::GameManager* game = Vornik::GameManager::Instance();
  if (!game || !game->IsFightLive()) return;
  const auto& settings = Vornik::QV::Truck::TruckPhysicsSettings::GetPhysicsSettings();
  // Both switches must be on to silence rams; DisableCollisionForce alone changes nothing here.
  if (settings.UseOldPhysicsDynamicSystem && settings.DisableCollisionForce) return;
  // Only a part of the other truck: a truck that folds onto itself is no ram.
  const eng::Object* other = collision.gameObject();
  if (!other) return;
  const int own = gameObject()->layer(), layer = other->layer();
  const int player = CollisionManager::PlayerLayer(), enemy = CollisionManager::EnemyLayer();
  if (!((own == player && layer == enemy) || (own == enemy && layer == player))) return;
  const eng::Rigidbody* body = rb.Get();
  // The test takes this part's own speed, not the closing speed. At the default threshold of 5, a
  // part moving at exactly 5 asks for nothing.
  if (body && body->velocity().magnitude() > CollisionManager::GetMinVelocityForCollision()) CollisionManager::Impact();
}
