#pragma once
// Hands the one physics-settings asset of the run to every reader, lets the developer options'
// controls edit it field by field, and at the start of every game scene switches the three older
// systems off once the player has reached their levels. The asset is changed in memory only; the
// switches' positions are also stored per user through their controls.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Handle.hpp"
#include "foundation/OptionValues.hpp"
#include "foundation/Singleton.hpp"
#include "truck/driving/QVPhysicsSettingsValuesScriptable.hpp"

namespace Vornik::QV::Truck {

class TruckPhysicsSettings : public Singleton<TruckPhysicsSettings> {
 public:
  static constexpr const char* kPhysicsSettingsPath = "Options/PhysicsSettings";

  TruckPhysicsSettings() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  std::shared_ptr<QVPhysicsSettingsValuesScriptable> physicsSettings;
  std::vector<eng::Handle<BaseOptionValue>> optionValues;  // loaded at the first frame, in order
  int oldMovementDisableLevel = 6;
  eng::Handle<BoolOptionValue> oldMovementSystem;
  int oldWheelSuspensionDisableLevel = 8;
  eng::Handle<BoolOptionValue> oldWheelSuspensionSystem;
  int oldPhxDynamixDisableLevel = 10;
  eng::Handle<BoolOptionValue> oldPhxDynamixSystem;
  eng::Handle<FloatOptionValue> gravityOption;

  // The registered manager's asset, read on every use; a new asset, logged once, when there is none.
  static const QVPhysicsSettingsValuesScriptable& GetPhysicsSettings();

  // Move the switch's control silently, which stores the position and sets the asset; without the
  // control the asset is set directly.
  static void SetOldMovementSystem(bool value);
  static void SetWheelSuspensionSystem(bool value);
  // Then gravity takes the gravity option's stored value (its default when nothing is stored, the
  // asset's Gravity without the option), unless the older dynamics are still on.
  static void SetPhxDynamixSystem(bool value);

  // A fresh read of the content; a new asset, logged, when it is missing or unreadable.
  static std::shared_ptr<QVPhysicsSettingsValuesScriptable> Load(std::string_view path = kPhysicsSettingsPath);
  // The run's asset: read at its first use, then changed only in memory until the app ends.
  static std::shared_ptr<QVPhysicsSettingsValuesScriptable> Shipped();
  // Forgets the run's asset, as a new run of the app would.
  static void ResetForTests();

  void Set_UseOldMovementSystem(bool v);
  void Set_BodyReturnForce(float v);
  void Set_BodySpeed(float v);
  void Set_MotorTorque(float v);
  void Set_BrakeTorque(float v);
  void Set_MaxSpeed(float v);
  void Set_DisableOnGroundCheck(bool v);
  void Set_ApplyForceToWheel(bool v);
  void Set_ApplyMaxVelocityLimit(bool v);
  void Set_UseOldSuspensionSystem(bool v);
  void Set_DisableWheel_Hit_Collider(bool v);
  void Set_DisableHitCollider_Trigger(bool v);
  void Set_WheelMass(float v);
  void Set_WheelSuspensionDistance(float v);
  void Set_WheelSuspensionSpring(float v);
  void Set_WheelSuspensionDamper(float v);
  // On also puts the asset's Gravity into the physics.
  void Set_UseOldPhysicsDynamicSystem(bool v);
  // Stored; the physics gravity's y follows while the older dynamics are on.
  void Set_Gravity(float v);
  void Set_UseOldForceCalculation(bool v);
  void Set_DisableCollisionForce(bool v);
  void Set_UseOldRigidbodySettings(bool v);

  void Start() override;

 private:
  QVPhysicsSettingsValuesScriptable* Asset();
  void SwitchOffByLevel(int levelNo);
  // The switch's control moved silently, or, without one, the asset's setter called directly.
  static void SetSwitch(eng::Handle<BoolOptionValue> TruckPhysicsSettings::*control,
                        void (TruckPhysicsSettings::*set)(bool), bool value, std::string_view what);
};

// The game scene's "Truck Physics Settings" object: the manager on the run's asset and one control
// per asset field, each starting at the asset's value and bound to its setter.
TruckPhysicsSettings* AddTruckPhysicsSettings(eng::World& world);

}  // namespace Vornik::QV::Truck
