#pragma once
// The part classes, one per kind of part; several part types share a class (Wheel and Wheel_2,
// Shield and Shield_2). Each set-up scales the part's health (and a weapon's damage), moves the
// part's own extra colliders onto its side's layer, and hands the damage and the switches of the
// fight to the behaviours the part carries; the behaviours do the fighting. A dead part switches
// none of them on again: its SetActivate(true) and its delayed starts do nothing.
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"
#include "truck/parts/GameItem.hpp"
#include "truck/driving/TruckStabilizator.hpp"
#include "truck/driving/WheelController.hpp"

class ArtilleryGunItem;
class BlazerItem;
class HammerItem;
class HarpoonItem;
class LaserBeam;
class MiniGunItem;
class NosItem;
class RocketItem;
class ShotgunItem;
class TeslaGunItem;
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

  Truck::TruckStabilizator* GetTruckStabilizator() const { return truckStabilizator.Get(); }
  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
  // Throws the shown pilot out of the dying body as a ragdoll.
  void ForceToStickmanRagdoll();

 protected:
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

class Excavator : public GameItem {
 public:
  std::vector<eng::Handle<eng::Collider>> excavatorColliders;  // the bucket's

  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
  void SetActivate(bool _isActive) override;

 protected:
  void ExplosionToHIGH(bool& isPropCreated) override;
};

class Nos : public GameItem {
 public:
  std::vector<eng::Handle<NosItem>> nosList;

  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
  void SetActivate(bool _isActive) override;
};

class Shield : public GameItem {
 public:
  std::vector<eng::Handle<eng::Collider>> shieldColliders;  // the plate's
  eng::Event<PlayerType> OnSetupCallbackWithPlayerType;     // with the part's side, at the end of set-up

  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
};

// ---- weapons: each works its damage out once, hands it to its behaviours and arms them.

class Artillerygun : public GameItem {
 public:
  std::vector<eng::Handle<ArtilleryGunItem>> artilleryGunsList;
  float damageValue = 0;

  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
  void SetActivate(bool _isActive) override;
  void DisableDamage() override;
  void EnableDamage() override;
};

class Blazer : public GameItem {
 public:
  std::vector<eng::Handle<BlazerItem>> blazerList;
  float damageValue = 0;

  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
  void SetActivate(bool _isActive) override;
  void DisableDamage() override;
  void EnableDamage() override;
};

class CircularSaw : public GameItem {
 public:
  std::vector<eng::Handle<eng::Object>> circulColliders;  // each carries a CircularSawItem
  float damageValue = 0;

  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
  void SetActivate(bool _isActive) override;
  void DisableDamage() override;
  void EnableDamage() override;

 protected:
  void ExplosionToHIGH(bool& isPropCreated) override;
  void SetSawsDamage(float damage);
};

// The long saw's blade shows and hides with its switch.
class LongCircularSaw : public CircularSaw {
 public:
  void SetActivate(bool _isActive) override;
};

class Firegun : public GameItem {
 public:
  std::vector<eng::Handle<eng::Object>> firegunColliders;  // each carries a FireGunItem and a collider
  float damageValue = 0;

  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
  void SetActivate(bool _isActive) override;
  void DisableDamage() override;
  void EnableDamage() override;

 protected:
  void ExplosionToHIGH(bool& isPropCreated) override;
};

// A stun does not stop a hammer: it keeps the base SetActivate.
class Hammer : public GameItem {
 public:
  std::vector<eng::Handle<HammerItem>> hammerList;
  float damageValue = 0;

  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
  void DisableDamage() override;
  void EnableDamage() override;
};

class Harpoon : public GameItem {
 public:
  std::vector<eng::Handle<HarpoonItem>> harpoonList;
  float damageValue = 0;

  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
  void SetActivate(bool _isActive) override;
  void DisableDamage() override;
  void EnableDamage() override;
};

class Laser : public GameItem {
 public:
  std::vector<eng::Handle<LaserBeam>> laserBeams;
  float damageValue = 0;

  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
  void SetActivate(bool _isActive) override;
  void DisableDamage() override;
  void EnableDamage() override;
};

class Minigun : public GameItem {
 public:
  std::vector<eng::Handle<MiniGunItem>> miniGuns;
  float damageValue = 0;

  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
  void SetActivate(bool _isActive) override;
  void DisableDamage() override;
  void EnableDamage() override;
};

class Rocket : public GameItem {
 public:
  std::vector<eng::Handle<RocketItem>> rockets;
  float damageValue = 0;

  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
  void SetActivate(bool _isActive) override;
  void DisableDamage() override;
  void EnableDamage() override;
};

class Shotgun : public GameItem {
 public:
  std::vector<eng::Handle<ShotgunItem>> shotgunList;
  float damageValue = 0;

  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
  void SetActivate(bool _isActive) override;
  void DisableDamage() override;
  void EnableDamage() override;
};

// The spear's trigger and shaft animation hang on these events (bound in its template).
class Spear : public GameItem {
 public:
  eng::Event<int> OnLayerSetup;
  eng::Event<float> OnDamageAmountSetup;
  eng::Event<> OnActivate;
  eng::Event<> OnDeactivate;
  float damageValue = 0;

  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
  void SetActivate(bool _isActive) override;
  void DisableDamage() override;
  void EnableDamage() override;
};

class Teslagun : public GameItem {
 public:
  std::vector<eng::Handle<TeslaGunItem>> teslaGunList;
  float damageValue = 0;

  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
  void SetActivate(bool _isActive) override;
  void DisableDamage() override;
  void EnableDamage() override;
};

// Adds the class of a part type to an object and gives it that type: a registered weapon's class,
// else the truck's own; none, with an error line, for a type nothing registered.
GameItem* AddGameItemOfType(eng::Object& object, GameItemTypeEnum type);

}  // namespace Vornik::QV::GameItems
