#pragma once
// The truck's own part classes: the body, the bonus box, the block, the wheels (Wheel and Wheel_2
// share a class) and the track. Each set-up scales the part's health and readies the part's own
// colliders for its side. The weapon and helper parts' classes live with their weapons and come in
// through the weapon registry (WeaponRegistry.hpp).
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"
#include "truck/parts/GameItem.hpp"
#include "truck/driving/TruckStabilizator.hpp"
#include "truck/driving/WheelController.hpp"

class TrackWheelController;
class StickmanController;

namespace Vornik::QV::GameItems {

// The body with its pilot. Its set-up makes it the body of its side that weapons aim at.
class Seat : public GameItem {
 public:
  // The tutorial's fight (enemy record 0): both bodies get this health.
  static constexpr float kTutorialBodyHealth = 50;

  eng::Handle<Truck::TruckStabilizator> truckStabilizator;  // the truck's upright stabiliser
  std::vector<eng::Handle<StickmanController>> StickmanRagdollControllers;  // pilot figures; the shown one rides
  float RagdollForce = 100;  // upward impulse of an ejected pilot
  eng::Handle<eng::Object> pilotSeat;  // holds the figures; turned round on the enemy's body

  Truck::TruckStabilizator* GetTruckStabilizator() const { return truckStabilizator.Get(); }
  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
  // Throws the shown pilot out of the dying body as a ragdoll.
  void ForceToStickmanRagdoll();

 protected:
  // The enemy's pilots face its way: the enemy's models are mirrored, and a ragdoll is never.
  void Start() override;
  // Makes this part its side's body.
  void RegisterBody(int _layer);
};

// The bonus level's target body: fixed health, no scaling.
class BonusBox : public Seat {
 public:
  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
};

class Block : public GameItem {
 public:
  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
};

// Wheel and Wheel_2: the grid collider gives way to the round fight collider, the physics wheels
// come on with the side's wheel layer, and the hit collider shows.
class Wheel : public GameItem {
 public:
  eng::Handle<Truck::WheelController> wheelController;  // the wheel's drive and ground contact
  eng::Handle<eng::Collider> gridItemCollider;
  eng::Handle<eng::Collider> gameItemCollider;
  eng::Handle<eng::Object> wheel_hit_Collider;
  eng::Event<int> OnLayerChangedCallback;  // with the side's layer, at the end of set-up

  Truck::WheelController* GetWheelController() const { return wheelController.Get(); }
  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
};

class Track : public GameItem {
 public:
  eng::Handle<Truck::WheelController> wheelController;
  eng::Handle<eng::Collider> gridItemCollider;
  eng::Handle<eng::Collider> gameItemCollider;
  std::vector<eng::Handle<TrackWheelController>> trackWheelControllerList;  // tread animation and dust
  eng::Handle<eng::Object> trackTireObjs;  // the tread graphics, shown at set-up

  Truck::WheelController* GetWheelController() const { return wheelController.Get(); }
  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
};

// Adds the class of a part type to an object and gives it that type: a registered weapon's class,
// else the truck's own; none, with an error line, for a type nothing registered.
GameItem* AddGameItemOfType(eng::Object& object, GameItemTypeEnum type);

}  // namespace Vornik::QV::GameItems
