/*
 * Creates a bare trigger box in the world for each side's truck and keeps a handle to it, which
 * the static getters read back through the manager's instance.
 */
#include "truck/TruckShapeManager.hpp"

#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "foundation/SharedTypes.hpp"
#include "opponents/EnemyManager.hpp"
#include "truck/TruckManager.hpp"

TruckShape* TruckShapeManager::MakeShape(const char* name) {
  eng::Object* o = eng::World::Current().CreateObject(name);
  o->SetLayer(Vornik::Layers::CollideWithJustGroundLayer);
  // Kinematic and without gravity, the body is not moved by forces or falling; its position has to
  // be set from code.
  auto* body = o->AddComponent<eng::Rigidbody>();
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  o->AddComponent<eng::BoxCollider>()->SetIsTrigger(true);
  return o->AddComponent<TruckShape>();
}

void TruckShapeManager::CreateTruckShapeForPlayer() { playerTruckShape_.Reset(MakeShape(kPlayerShapeName)); }

void TruckShapeManager::CreateTruckShapeForEnemy() {
  auto* enemy = Vornik::QV::Manager::EnemyManager::Instance();
  // Without an enemy truck controller no shape is made and the handle keeps its former value.
  if (!enemy || !enemy->_TruckManager || !enemy->_TruckManager->GetTruckController()) return;
  enemyTruckShape_.Reset(MakeShape(kEnemyShapeName));
}

// Null means either no manager or no shape held yet, so callers must check.
TruckShape* TruckShapeManager::GetPlayerTruckShape() {
  const TruckShapeManager* self = Instance();
  return self ? self->playerTruckShape_.Get() : nullptr;
}

TruckShape* TruckShapeManager::GetEnemyTruckShape() {
  const TruckShapeManager* self = Instance();
  return self ? self->enemyTruckShape_.Get() : nullptr;
}
