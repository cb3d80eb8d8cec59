// The game scene's truck physics settings: the manager on the run's asset and one developer option
// control per field, without widgets (a developer panel adds those). Each control starts at the
// asset's value, so a control with nothing stored leaves the designers' value in place.
#include "engine/core/World.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/SceneComposer.hpp"
#include "truck/driving/TruckPhysicsSettings.hpp"

namespace Vornik::QV::Truck {

namespace {

using Settings = QVPhysicsSettingsValuesScriptable;

// One row describes one on/off control. The field gives the starting value and the setter receives
// later changes, so both must refer to the same asset field; the compiler cannot catch a mismatch,
// because all rows share the same types.
struct BoolOption {
  // Changing a name changes the storage key, so a value stored under the old name would no longer
  // be found.
  const char* objectName;
  bool Settings::*field;
  void (TruckPhysicsSettings::*set)(bool);
};

// The same for number fields; a separate type is needed because the member pointers differ in
// type.
struct FloatOption {
  const char* objectName;
  float Settings::*field;
  void (TruckPhysicsSettings::*set)(float);
};

// The object names are the controls' keys: "Use Old Movement System" is kept under
// "Use_Old_Movement_System_Key".
constexpr BoolOption kBoolOptions[] = {
    {"Use Old Movement System", &Settings::UseOldMovementSystem, &TruckPhysicsSettings::Set_UseOldMovementSystem},
    {"Disable On Ground Check", &Settings::DisableOnGroundCheck, &TruckPhysicsSettings::Set_DisableOnGroundCheck},
    {"Apply Force To Wheel", &Settings::ApplyForceToWheel, &TruckPhysicsSettings::Set_ApplyForceToWheel},
    {"Apply Max Velocity Limit", &Settings::ApplyMaxVelocityLimit, &TruckPhysicsSettings::Set_ApplyMaxVelocityLimit},
    {"Use Old Suspension System", &Settings::UseOldSuspensionSystem, &TruckPhysicsSettings::Set_UseOldSuspensionSystem},
    {"Disable Wheel Hit Collider", &Settings::DisableWheel_Hit_Collider,
     &TruckPhysicsSettings::Set_DisableWheel_Hit_Collider},
    {"Disable Hit Collider Trigger", &Settings::DisableHitCollider_Trigger,
     &TruckPhysicsSettings::Set_DisableHitCollider_Trigger},
    {"Use Old Physics Dynamic System", &Settings::UseOldPhysicsDynamicSystem,
     &TruckPhysicsSettings::Set_UseOldPhysicsDynamicSystem},
    {"Use Old Force Calculation", &Settings::UseOldForceCalculation, &TruckPhysicsSettings::Set_UseOldForceCalculation},
    {"Disable Collision Force", &Settings::DisableCollisionForce, &TruckPhysicsSettings::Set_DisableCollisionForce},
    {"Use Old Rigidbody Settings", &Settings::UseOldRigidbodySettings,
     &TruckPhysicsSettings::Set_UseOldRigidbodySettings},
};

// These controls are added after the on/off ones, and Start loads them in that order. The
// older-dynamics switch is therefore loaded before Gravity, whose setter checks that flag.
constexpr FloatOption kFloatOptions[] = {
    {"Old Body Return Force", &Settings::BodyReturnForce, &TruckPhysicsSettings::Set_BodyReturnForce},
    {"Old Body Speed", &Settings::BodySpeed, &TruckPhysicsSettings::Set_BodySpeed},
    {"Old Motor Torque", &Settings::MotorTorque, &TruckPhysicsSettings::Set_MotorTorque},
    {"Old Brake Torque", &Settings::BrakeTorque, &TruckPhysicsSettings::Set_BrakeTorque},
    {"Old Max Speed", &Settings::MaxSpeed, &TruckPhysicsSettings::Set_MaxSpeed},
    {"Wheel Mass", &Settings::WheelMass, &TruckPhysicsSettings::Set_WheelMass},
    {"Wheel Suspension Distance", &Settings::WheelSuspensionDistance,
     &TruckPhysicsSettings::Set_WheelSuspensionDistance},
    {"Wheel Suspension Spring", &Settings::WheelSuspensionSpring, &TruckPhysicsSettings::Set_WheelSuspensionSpring},
    {"Wheel Suspension Damper", &Settings::WheelSuspensionDamper, &TruckPhysicsSettings::Set_WheelSuspensionDamper},
    {"Gravity", &Settings::Gravity, &TruckPhysicsSettings::Set_Gravity},
};

// Fits the composer's callback by dropping the returned manager, which other code reaches through
// Instance().
void BuildGameScene(eng::World& world) { AddTruckPhysicsSettings(world); }

}  // namespace

TruckPhysicsSettings* AddTruckPhysicsSettings(eng::World& world) {
  eng::Object* holder = world.CreateObject("Truck Physics Settings");
  auto* manager = holder->AddComponent<TruckPhysicsSettings>();
  // The asset must be in place before the controls are made, since their starting values are read
  // from it. It is shared by the whole run, so a later game scene starts from the values left by
  // the earlier one: a movement system switched off there starts as off here.
  manager->physicsSettings = TruckPhysicsSettings::Shipped();
  const Settings& asset = *manager->physicsSettings;
  // The callbacks hold a handle instead of a raw pointer, so a control that outlives the manager
  // does nothing when it changes.
  const eng::Handle<TruckPhysicsSettings> self(manager);
  for (const BoolOption& o : kBoolOptions) {
    // Copied out of the row so that the callback carries the setter itself.
    auto set = o.set;
    BoolOptionValue* option = BoolOptionValue::Create(holder->transform(), o.objectName, asset.*o.field,
                                                      [self, set](bool v) {
                                                        if (self) (self.Get()->*set)(v);
                                                      });
    manager->optionValues.emplace_back(option);
    // The three level-bound switches are recognised by their field, not by their name, so renaming
    // a control does not break the link. SetSwitch needs these handles: with an empty one the
    // change reaches the asset but is not stored.
    if (o.field == &Settings::UseOldMovementSystem) manager->oldMovementSystem.Reset(option);
    if (o.field == &Settings::UseOldSuspensionSystem) manager->oldWheelSuspensionSystem.Reset(option);
    if (o.field == &Settings::UseOldPhysicsDynamicSystem) manager->oldPhxDynamixSystem.Reset(option);
  }
  for (const FloatOption& o : kFloatOptions) {
    auto set = o.set;
    FloatOptionValue* option = FloatOptionValue::Create(holder->transform(), o.objectName, asset.*o.field,
                                                        [self, set](float v) {
                                                          if (self) (self.Get()->*set)(v);
                                                        });
    manager->optionValues.emplace_back(option);
    // SetPhxDynamixSystem reads the stored gravity through this handle; without it, it falls back
    // to the asset's Gravity.
    if (o.field == &Settings::Gravity) manager->gravityOption.Reset(option);
  }
  return manager;
}

// Only registers the builder; the manager and its controls come into being when the composer runs
// it for the game scene.
void AddTruckPhysicsSettingsBuilders() {
  SceneComposer::Add(kGameSceneName, 200, "truck physics settings", BuildGameScene);
}

}  // namespace Vornik::QV::Truck
