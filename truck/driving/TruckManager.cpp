/*
 * Keeps the references that describe one side's truck and builds the truck object around parts
 * that already exist. CreateTruck adds the driving components, points them at this record and
 * links them to the controller, then hangs the parts under the new object. The setters fill in the
 * rest and return the record, so calls can be chained. Driving code finds a side's record through
 * OfSide and reads the body and wheels from it.
 */
#include "truck/driving/TruckManager.hpp"

#include <algorithm>

#include "engine/core/World.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "opponents/EnemyManager.hpp"
#include "truck/driving/PlayerManager.hpp"
#include "truck/driving/TruckController.hpp"
#include "truck/driving/WheelController.hpp"

namespace Vornik::QV::Truck {

eng::Rigidbody* TruckManager::GetBodyRb() const {
  const GameItem* part = body.Get();
  return part ? part->Rb.Get() : nullptr;
}

TruckManager* TruckManager::OfSide(PlayerType side) {
  if (side == PlayerType::Enemy) {
    const auto* enemy = Manager::EnemyManager::Instance();
    return enemy ? enemy->_TruckManager.Get() : nullptr;
  }
  const auto* player = Manager::PlayerManager::Instance();
  return player ? player->_TruckManager.Get() : nullptr;
}

TruckManager& TruckManager::SetReference(GameItem* _body) {
  body.Reset(_body);
  return *this;
}

TruckManager& TruckManager::SetReference(SharedGameItemList _items) {
  // A null list becomes a new empty one, because Items() dereferences the pointer without a check.
  // The list itself is shared, not copied.
  items = _items ? std::move(_items) : std::make_shared<GameItemList>();
  return *this;
}

TruckManager& TruckManager::SetReference(std::vector<eng::Handle<WheelController>> _wheelControllers) {
  wheelControllers = std::move(_wheelControllers);
  return *this;
}

TruckManager& TruckManager::SetReference(TruckController* _truckController) {
  truckController.Reset(_truckController);
  return *this;
}

TruckManager& TruckManager::SetMovementData(std::shared_ptr<MovementData> _movementData) {
  movementData = std::move(_movementData);
  return *this;
}

void TruckManager::RemoveWheelController(const WheelController* _wheelController) {
  // Handles are compared by the object they point at now; erasing keeps the order of the remaining
  // wheels.
  auto it = std::find_if(wheelControllers.begin(), wheelControllers.end(),
                         [_wheelController](const auto& h) { return h.Get() == _wheelController; });
  if (it != wheelControllers.end()) wheelControllers.erase(it);
}

eng::Object* TruckManager::CreateTruck(const std::string& _name, const GameItemList& _items, bool _isAIController) {
  eng::Object* truck = eng::World::Current().CreateObject(_name);
  auto* controller = truck->AddComponent<TruckController>();
  truckController.Reset(controller);
  TruckInput* input = _isAIController ? truck->AddComponent<TruckInputAI>() : truck->AddComponent<TruckInput>();
  auto* movement = truck->AddComponent<TruckMovement>();
  auto* bounds = truck->AddComponent<TruckBounds>();
  movement->truckManager.Reset(this);
  bounds->truckManager.Reset(this);
  controller->truckManager.Reset(this);
  controller->input.Reset(input);
  controller->movement.Reset(movement);
  controller->boundsShape.Reset(bounds);
  for (const auto& part : _items)
    if (GameItem* item = part.Get()) item->transform()->SetParent(&truck->transform(), true);
  return truck;
}

eng::Object* TruckManager::CreateTruck(const std::string& _name, const GameItemList& _items,
                                       eng::Vector3 _instancePosition, bool _isAIController) {
  eng::Object* truck = CreateTruck(_name, _items, _isAIController);
  // The parts are already children here and move along: one standing at (2, 1, 0) ends at (12, 1,
  // 0) for an _instancePosition of (10, 0, 0).
  truck->transform().SetPosition(_instancePosition);
  return truck;
}

eng::Object* TruckManager::CreateTruck(const std::string& _name, const GameItemList& _items,
                                       eng::Vector3 _instancePosition, eng::Quaternion _instanceRotation,
                                       bool _isAIController) {
  eng::Object* truck = CreateTruck(_name, _items, _instancePosition, _isAIController);
  // Turning comes after placing and goes about the truck's own origin, so the parts swing around
  // _instancePosition.
  truck->transform().SetRotation(_instanceRotation);
  return truck;
}

}  // namespace Vornik::QV::Truck
