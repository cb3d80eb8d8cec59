#pragma once
// The part classes, one per kind of part; several part types share a class (Wheel and Wheel_2,
// Shield and Shield_2). The wheels, the track and the cannon set themselves up for the fight; the
// other classes' own set-ups and switches come with their weapons and helpers, and until then they
// behave as the part base.
#include <vector>

#include "engine/core/Handle.hpp"
#include "truck/GameItem.hpp"
#include "truck/TruckStabilizator.hpp"
#include "truck/WheelController.hpp"

class GunItem;

namespace Vornik::QV::GameItems {

// The body with its pilot.
class Seat : public GameItem {
 public:
  eng::Handle<Truck::TruckStabilizator> truckStabilizator;  // the truck's upright stabiliser
  Truck::TruckStabilizator* GetTruckStabilizator() const { return truckStabilizator.Get(); }
  // Throws the pilot out of the dying body as a ragdoll. No pilot figure rides in the seat yet, so
  // there is nobody to throw.
  void ForceToStickmanRagdoll() {}
};
// The bonus level's target body.
class BonusBox : public Seat {};
class Block : public GameItem {};
// Both switch their physics wheels on for the fight, on their side's wheel layer, the enemy's
// turned to drive towards -x as its truck faces left.
class Wheel : public GameItem {
 public:
  eng::Handle<Truck::WheelController> wheelController;  // the wheel's drive and ground contact
  Truck::WheelController* GetWheelController() const { return wheelController.Get(); }
  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
};
class Track : public GameItem {
 public:
  eng::Handle<Truck::WheelController> wheelController;
  Truck::WheelController* GetWheelController() const { return wheelController.Get(); }
  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
};
class Excavator : public GameItem {};
class Nos : public GameItem {};
class Shield : public GameItem {};

class Artillerygun : public GameItem {};
class Blazer : public GameItem {};
class CircularSaw : public GameItem {};
class LongCircularSaw : public CircularSaw {};
class Firegun : public GameItem {};
// The cannon: hands its damage and its switches to its cannon behaviours.
class Gun : public GameItem {
 public:
  static constexpr float kEnemyAimCorrectionY = -80;
  static constexpr float kFireStartDelay = 1;  // seconds after Setup

  std::vector<eng::Handle<GunItem>> guns;
  float damageValue = 0;

  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
  void SetActivate(bool _isActive) override;
  void DisableDamage() override;
  void EnableDamage() override;

 protected:
  void ExplosionToHIGH(bool& isPropCreated) override;
};
class Hammer : public GameItem {};
class Harpoon : public GameItem {};
class Laser : public GameItem {};
class Minigun : public GameItem {};
class Rocket : public GameItem {};
class Shotgun : public GameItem {};
class Spear : public GameItem {};
class Teslagun : public GameItem {};

// Adds the class of a part type to an object and gives it that type.
GameItem* AddGameItemOfType(eng::Object& object, GameItemTypeEnum type);

}  // namespace Vornik::QV::GameItems
