#pragma once
// One side's truck record: the parts that form the truck, its body, the wheel controllers that
// drive it, its drive tuning and the controller on its truck object. It makes the truck object
// with its driving components and hangs the parts under it; it refers to the parts and does not
// own them.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

#include "truck/parts/GameItem.hpp"

namespace eng {
class Rigidbody;
}

namespace Vornik::QV::Truck {

class TruckController;
class WheelController;

// A side's drive tuning (new-asset defaults); the driving reads it, the developer options write it.
struct MovementData {
  std::string name;
  float bodyRbForce = 100;    // body push of the newer driving
  float motorTorque = 1000;   // wheel motor torque of the newer driving
  float brakeTorque = 3000;   // wheel brake torque of the newer driving
  float maxSpeed = 30;        // cells/s, speed limit of the older driving's body
  float wheelMassMin = 20;    // physics-wheel mass while auto-braking at a near stop
  float wheelMassMax = 2000;  // physics-wheel mass while driving and braking otherwise
};

class TruckManager : public eng::Component {
 public:
  TruckManager() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  std::shared_ptr<MovementData> movementData;
  // The truck's live parts: the very list the truck builder hands over, so a part that leaves it
  // is gone for every reader.
  SharedGameItemList items = std::make_shared<GameItemList>();
  std::vector<eng::Handle<WheelController>> wheelControllers;
  eng::Handle<GameItem> body;
  eng::Handle<TruckController> truckController;

  const GameItemList& Items() const { return *items; }
  const SharedGameItemList& ItemsList() const { return items; }
  const std::vector<eng::Handle<WheelController>>& WheelControllers() const { return wheelControllers; }
  GameItem* GetBody() const { return body.Get(); }
  // The body part's rigid body; none without a body or its rigid body.
  eng::Rigidbody* GetBodyRb() const;
  TruckController* GetTruckController() const { return truckController.Get(); }
  const std::shared_ptr<MovementData>& GetMovementData() const { return movementData; }

  TruckManager& SetReference(GameItem* _body);
  TruckManager& SetReference(SharedGameItemList _items);
  TruckManager& SetReference(std::vector<eng::Handle<WheelController>> _wheelControllers);
  TruckManager& SetReference(TruckController* _truckController);
  TruckManager& SetMovementData(std::shared_ptr<MovementData> _movementData);

  // The one way to a side's record: the player's is held by PlayerManager, the enemy's by
  // EnemyManager (the level's opponent, or the quest's while its panel is open); none without the
  // manager or its record.
  static TruckManager* OfSide(PlayerType side);

  // Removes the first occurrence; a controller the list does not hold changes nothing.
  void RemoveWheelController(const WheelController* _wheelController);

  // A new object named _name at the world origin with a controller, an input (the enemy's
  // driving when _isAIController), a movement and a bounds component, all pointing at this
  // record; each part is hung under it where it stands. Body, items and wheels are the caller's.
  eng::Object* CreateTruck(const std::string& _name, const GameItemList& _items,
                           bool _isAIController);
  eng::Object* CreateTruck(const std::string& _name, const GameItemList& _items,
                           eng::Vector3 _instancePosition, bool _isAIController);
  eng::Object* CreateTruck(const std::string& _name, const GameItemList& _items,
                           eng::Vector3 _instancePosition, eng::Quaternion _instanceRotation, bool _isAIController);
};

}  // namespace Vornik::QV::Truck
