#pragma once
// The designers' tuning values, one asset for the whole run reached by every reader through
// DeveloperOptions::Value, and the setters the developer options' controls are bound to. At its
// first frame the manager loads its controls in list order, so every override stored by the
// developer panel is written again into the asset, the drive asset or the impact limits.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "foundation/OptionValues.hpp"
#include "foundation/OptionsValueScriptable.hpp"
#include "foundation/Singleton.hpp"

namespace Vornik::QV::Truck {
struct MovementData;
}

namespace Vornik {

class DeveloperOptions : public Singleton<DeveloperOptions> {
 public:
  static constexpr const char* kOptionsValuePath = "Options/OptionsValue";

  DeveloperOptions() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  std::shared_ptr<QV::Truck::MovementData> movementData;  // the drive asset some setters write
  std::vector<eng::Handle<BaseOptionValue>> optionValues;  // loaded at the first frame, in order
  std::shared_ptr<OptionsValueScriptable> optionsValueDatabase;

  // The registered manager's asset; a new asset (every option off), logged, when there is none.
  static const OptionsValueScriptable& Value();
  static float GetMissile_HittedItemPercent();  // MissileHittedItemForcePercent as a fraction
  // The physics gravity's y becomes yValue, x and z kept; nothing while the truck physics
  // settings still use the older part dynamics.
  static void UpdatePhysicsGravity(float yValue);

  // A fresh read of the content; a new asset, logged, when it is missing or unreadable.
  static std::shared_ptr<OptionsValueScriptable> Load(std::string_view path = kOptionsValuePath);
  // The run's asset: read at its first use and then changed only by the setters, so what they
  // wrote lasts across scene reloads until the app ends.
  static std::shared_ptr<OptionsValueScriptable> Shipped();
  // Forgets the run's asset, as a new run of the app would.
  static void ResetForTests();

  void Set_BodyReturnForceValue(float v);
  void Set_WeaponsRecoilForceAmount(float v);
  void Set_StuckDragValue(float v);
  void Set_BodyStable(bool v);
  void Set_WeaponStuck(bool v);
  void Set_Body_Speed(float v);
  void Set_MotorTorque(float v);
  void Set_BrakeTorque(float v);
  void Set_MaxSpeed(float v);
  void Set_Wheel_Mass(float v);
  void Set_FlyForcePercent(float v);
  void Set_Max_Impact_Force_Power(float v);
  void Set_Max_Impact_Limit_X(float v);
  void Set_Max_Impact_Limit_Y(float v);
  void Set_Missile_HittedItem_Force_Percent(float v);
  void Set_ArtilleryDamageForce(float v);
  void Set_SpearDamageForce(float v);
  void Set_ShieldForce(float v);
  void Set_ShotgunDamageForce(float v);
  void Set_MinigunDamageForce(float v);
  void Set_RocketDamageForce(float v);
  void Set_GunDamageForce(float v);
  void Set_TeslaGunDamageForce(float v);
  void Set_PercentOfForceLevels(float v);
  void Set_Body_Stable_OnSky(bool v);
  void Set_BodyForceDirection_X(float v);
  void Set_BodyForceDirection_Y(float v);
  void Set_MudValue(float v);
  void Set_MaxMudDragValue(float v);
  void Set_MaxForceLimit(float v);
  void Set_MaxVelocityLimit(float v);
  void Set_ShieldToShieldForcePercent(float v);
  void Set_ThornsEnable(bool v);
  void Set_NosForceLimitValue(float v);

  void Start() override;

 private:
  OptionsValueScriptable* Asset();
  QV::Truck::MovementData* Movement(std::string_view setter);
};

// The game scene's "Developer Options" object: the manager on the run's asset and one control
// per asset field, each starting at the asset's value and bound to its setter.
DeveloperOptions* AddDeveloperOptions(eng::World& world);
// The controls of the drive asset the manager tunes (body force, motor and brake torque, top speed,
// wheel mass) and of the truck-impact push (its power and its x and y limits), each starting at
// the value the scene gave, so a control with nothing stored changes nothing.
void AddDriveAndImpactOptions(DeveloperOptions& options, float maxImpactPower, eng::Vector3 impactLimit);

}  // namespace Vornik
