/*
 * Builds a trigger object per side, then in the physics step of a live fight passes each truck's
 * current bounds to that side's shape. The create calls fill the two handles that the static
 * getters and FixedUpdate read, so before them the getters return null and fitting does nothing.
 */
#include "truck/driving/TruckShapeManager.hpp"

#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/SharedTypes.hpp"
#include "truck/driving/TruckController.hpp"
#include "truck/driving/TruckManager.hpp"

// The body is kinematic and has no gravity, so the shape stays where UpdateBounds puts it; as a
// trigger, the box reports the ground without pushing against it.
TruckShape* TruckShapeManager::MakeShape(const char* name) {
  eng::Object* o = eng::World::Current().CreateObject(name);
  o->SetLayer(Vornik::Layers::CollideWithJustGroundLayer);
  auto* body = o->AddComponent<eng::Rigidbody>();
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  auto* box = o->AddComponent<eng::BoxCollider>();
  box->SetIsTrigger(true);
  auto* shape = o->AddComponent<TruckShape>();
  shape->boxColl.Reset(box);
  return shape;
}

void TruckShapeManager::CreateTruckShapeForPlayer() { playerTruckShape_.Reset(MakeShape(kPlayerShapeName)); }

void TruckShapeManager::CreateTruckShapeForEnemy() {
  const auto* enemy = Vornik::QV::Truck::TruckManager::OfSide(PlayerType::Enemy);
  if (!enemy || !enemy->GetTruckController()) return;
  enemyTruckShape_.Reset(MakeShape(kEnemyShapeName));
}

TruckShape* TruckShapeManager::GetPlayerTruckShape() {
  const TruckShapeManager* self = Instance();
  return self ? self->playerTruckShape_.Get() : nullptr;
}

TruckShape* TruckShapeManager::GetEnemyTruckShape() {
  const TruckShapeManager* self = Instance();
  return self ? self->enemyTruckShape_.Get() : nullptr;
}

namespace {
// Any missing link, from record to controller to bounds to shape, skips the fit and leaves the
// shape with its last position and size.
void Fit(TruckShape* shape, const Vornik::QV::Truck::TruckManager* record) {
  const auto* controller = record ? record->GetTruckController() : nullptr;
  const auto* bounds = controller ? controller->GetBounds() : nullptr;
  if (shape && bounds) shape->UpdateBounds(bounds->Shape());
}
}  // namespace

void TruckShapeManager::FixedUpdate() {
  const Vornik::GameManager* game = Vornik::GameManager::Instance();
  if (!game || !game->IsFightLive()) return;
  Fit(playerTruckShape_.Get(), Vornik::QV::Truck::TruckManager::OfSide(PlayerType::Player));
  Fit(enemyTruckShape_.Get(), Vornik::QV::Truck::TruckManager::OfSide(PlayerType::Enemy));
}
