/*
 * Owns access to the settings asset that the driving reads, and routes changes to it. At the
 * scene's start the manager loads the option controls, waits until the player's level is known,
 * then turns off the older systems that level has outgrown. Those switches go through their
 * controls, whose bound setters write the asset; the remaining fields are written by the setters
 * directly. Gravity is the one field that also reaches the physics engine from here, and only
 * while the older dynamics are on.
 */
#include "truck/driving/TruckPhysicsSettings.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/physics/Physics.hpp"
#include "foundation/DebugExtensions.hpp"
#include "foundation/DeveloperOptions.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "foundation/RunAsset.hpp"
#include "foundation/VornExtensions.hpp"

namespace Vornik::QV::Truck {

namespace {
// A function-local static is built at its first use, so it does not depend on the order in which
// other files' globals are initialised.
RunAsset<QVPhysicsSettingsValuesScriptable>& Settings() {
  static RunAsset<QVPhysicsSettingsValuesScriptable> asset(TruckPhysicsSettings::kPhysicsSettingsPath,
                                                           "truck physics settings", "a new asset's values are used");
  return asset;
}

constexpr eng::Color kSwitchLogColor{0, 1, 1, 1};
}  // namespace

const QVPhysicsSettingsValuesScriptable& TruckPhysicsSettings::GetPhysicsSettings() {
  static const QVPhysicsSettingsValuesScriptable none;
  // Read by every part and every physics step: one line for the whole run is enough.
  static bool warned = false;
  const TruckPhysicsSettings* self = Instance();
  // Looked up on each call, so a setter's change is seen by the next read. Callers that keep the
  // returned reference depend on the manager still holding that asset.
  if (self && self->physicsSettings) return *self->physicsSettings;
  if (!warned) {
    warned = true;
    eng::Log::Warning("VORN| No truck physics settings in the scene; the newer systems are used");
  }
  return none;
}

std::shared_ptr<QVPhysicsSettingsValuesScriptable> TruckPhysicsSettings::Load(std::string_view path) {
  return Settings().Load(path);
}

std::shared_ptr<QVPhysicsSettingsValuesScriptable> TruckPhysicsSettings::Shipped() { return Settings().Shipped(); }

void TruckPhysicsSettings::ResetForTests() { Settings().Reset(); }

void TruckPhysicsSettings::Start() {
  // The controls load before the level check is started, so a stored "on" cannot overwrite a
  // switch-off made for the level.
  for (const eng::Handle<BaseOptionValue>& option : optionValues)
    if (BaseOptionValue* o = option.Get()) o->Load();
  // The wait can last many frames; the handle lets the callback notice that the manager is gone.
  const eng::Handle<TruckPhysicsSettings> self(this);
  auto levelKnown = eng::WaitUntil([] {
    const auto& data = JsonDataSaveLoadManager::GameData;
    return data.has_value() && data->CurrentLevelData.has_value();
  });
  VornExtensions::StartCoroutine(VornExtensions::EventRoutine(std::move(levelKnown),
                                                              [self] {
                                                                const auto& data = JsonDataSaveLoadManager::GameData;
                                                                // The level data is tested again because the
                                                                // callback runs separately from the condition that
                                                                // saw it.
                                                                if (self && data && data->CurrentLevelData)
                                                                  self->SwitchOffByLevel(data->CurrentLevelData->LevelNO);
                                                              }),
                                 this);
}

// Each system has its own limit, tested independently and inclusive. With the default limits,
// level 8 turns off the older movement (6) and suspension (8) but leaves the dynamics (10) alone.
void TruckPhysicsSettings::SwitchOffByLevel(int levelNo) {
  // Nothing switches an older system back on below its level: there the stored options decide.
  if (levelNo >= oldMovementDisableLevel) {
    SetOldMovementSystem(false);
    DebugExtensions::LogError("Old Movement Disabled!", kSwitchLogColor);
  }
  if (levelNo >= oldWheelSuspensionDisableLevel) {
    SetWheelSuspensionSystem(false);
    DebugExtensions::LogError("Old Wheel Suspension System Disabled!", kSwitchLogColor);
  }
  if (levelNo >= oldPhxDynamixDisableLevel) {
    SetPhxDynamixSystem(false);
    DebugExtensions::LogError("Old Phx Dynamix System Disabled!", kSwitchLogColor);
  }
}

// The member pointers let the three switches share one path: control names the handle to the
// option, set names the asset setter used when that handle is empty.
void TruckPhysicsSettings::SetSwitch(eng::Handle<BoolOptionValue> TruckPhysicsSettings::*control,
                                     void (TruckPhysicsSettings::*set)(bool), bool value, std::string_view what) {
  TruckPhysicsSettings* self = Instance();
  if (!self) {
    eng::Log::Warning("VORN| No truck physics settings in the scene to switch " + std::string(what));
    return;
  }
  if (BoolOptionValue* option = (self->*control).Get()) {
    // The control's callback writes the asset, so the setter is not called here as well; true
    // keeps the move silent.
    option->OnValueChanged(value, true);
  } else {
    eng::Log::Warning("VORN| The switch " + std::string(what) + " has no option control; it is not stored");
    (self->*set)(value);
  }
}

void TruckPhysicsSettings::SetOldMovementSystem(bool value) {
  SetSwitch(&TruckPhysicsSettings::oldMovementSystem, &TruckPhysicsSettings::Set_UseOldMovementSystem, value,
            "UseOldMovementSystem");
}

void TruckPhysicsSettings::SetWheelSuspensionSystem(bool value) {
  SetSwitch(&TruckPhysicsSettings::oldWheelSuspensionSystem, &TruckPhysicsSettings::Set_UseOldSuspensionSystem,
            value, "UseOldSuspensionSystem");
}

void TruckPhysicsSettings::SetPhxDynamixSystem(bool value) {
  // The switch has to move before gravity is updated below, because the gravity update depends on
  // whether the older dynamics are still on.
  SetSwitch(&TruckPhysicsSettings::oldPhxDynamixSystem, &TruckPhysicsSettings::Set_UseOldPhysicsDynamicSystem,
            value, "UseOldPhysicsDynamicSystem");
  TruckPhysicsSettings* self = Instance();
  // Without a manager SetSwitch has already logged the problem, and gravity stays as it is.
  if (!self) return;
  // The option's own value may not be loaded yet (its first frame may come later): read what it
  // stores, so gravity never becomes a new control's 0.
  FloatOptionValue* gravity = self->gravityOption.Get();
  DeveloperOptions::UpdatePhysicsGravity(gravity ? gravity->StoredValue() : GetPhysicsSettings().Gravity);
}

// Creates the asset on demand, so the setters work on a manager that was given none. When the
// manager holds the run's shared asset, a write is seen by everyone holding it.
QVPhysicsSettingsValuesScriptable* TruckPhysicsSettings::Asset() {
  if (!physicsSettings) physicsSettings = std::make_shared<QVPhysicsSettingsValuesScriptable>();
  return physicsSettings.get();
}

// This setter and the plain ones below only store the value; the physics takes it up when a reader
// next asks for the settings.
void TruckPhysicsSettings::Set_UseOldMovementSystem(bool v) { Asset()->UseOldMovementSystem = v; }
void TruckPhysicsSettings::Set_BodyReturnForce(float v) { Asset()->BodyReturnForce = v; }
void TruckPhysicsSettings::Set_BodySpeed(float v) { Asset()->BodySpeed = v; }
void TruckPhysicsSettings::Set_MotorTorque(float v) { Asset()->MotorTorque = v; }
void TruckPhysicsSettings::Set_BrakeTorque(float v) { Asset()->BrakeTorque = v; }
void TruckPhysicsSettings::Set_MaxSpeed(float v) { Asset()->MaxSpeed = v; }
void TruckPhysicsSettings::Set_DisableOnGroundCheck(bool v) { Asset()->DisableOnGroundCheck = v; }
void TruckPhysicsSettings::Set_ApplyForceToWheel(bool v) { Asset()->ApplyForceToWheel = v; }
void TruckPhysicsSettings::Set_ApplyMaxVelocityLimit(bool v) { Asset()->ApplyMaxVelocityLimit = v; }
void TruckPhysicsSettings::Set_UseOldSuspensionSystem(bool v) { Asset()->UseOldSuspensionSystem = v; }
void TruckPhysicsSettings::Set_DisableWheel_Hit_Collider(bool v) { Asset()->DisableWheel_Hit_Collider = v; }
void TruckPhysicsSettings::Set_DisableHitCollider_Trigger(bool v) { Asset()->DisableHitCollider_Trigger = v; }
void TruckPhysicsSettings::Set_WheelMass(float v) { Asset()->WheelMass = v; }
void TruckPhysicsSettings::Set_WheelSuspensionDistance(float v) { Asset()->WheelSuspensionDistance = v; }
void TruckPhysicsSettings::Set_WheelSuspensionSpring(float v) { Asset()->WheelSuspensionSpring = v; }
void TruckPhysicsSettings::Set_WheelSuspensionDamper(float v) { Asset()->WheelSuspensionDamper = v; }

void TruckPhysicsSettings::Set_UseOldPhysicsDynamicSystem(bool v) {
  Asset()->UseOldPhysicsDynamicSystem = v;
  // The flag has to be stored first, since Set_Gravity leaves the physics alone while it is off.
  // Turning the flag off does not restore the previous gravity; SetPhxDynamixSystem takes care of
  // that.
  if (v) Set_Gravity(Asset()->Gravity);
}

void TruckPhysicsSettings::Set_Gravity(float v) {
  Asset()->Gravity = v;
  // The value is kept even when it is not applied: -20 set while the older dynamics are off
  // reaches the physics once they are turned on.
  if (!Asset()->UseOldPhysicsDynamicSystem) return;
  eng::Vector3 gravity = eng::Physics::gravity();
  // Only y is replaced, so any sideways gravity survives.
  gravity.y = v;
  eng::Physics::SetGravity(gravity);
}

void TruckPhysicsSettings::Set_UseOldForceCalculation(bool v) { Asset()->UseOldForceCalculation = v; }
void TruckPhysicsSettings::Set_DisableCollisionForce(bool v) { Asset()->DisableCollisionForce = v; }
void TruckPhysicsSettings::Set_UseOldRigidbodySettings(bool v) { Asset()->UseOldRigidbodySettings = v; }

}  // namespace Vornik::QV::Truck
