/*
 * Gives readers the tuning values and carries changes from the option controls to the place each
 * value lives. Value reads through the registered manager, while the setters write to one of three
 * targets: the tuning asset through Asset, the drive asset through Movement, or the impact limits
 * in CollisionManager. Start loads the controls, so the assets they write to should be in place on
 * the manager by then. The asset is shared by pointer, so a setter's write is seen by whoever
 * holds the same one.
 */
#include "foundation/DeveloperOptions.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/physics/Physics.hpp"
#include "foundation/RunAsset.hpp"
#include "truck/driving/CollisionManager.hpp"
#include "truck/driving/TruckManager.hpp"
#include "truck/driving/TruckPhysicsSettings.hpp"

namespace Vornik {

namespace {
// The one holder behind Load, Shipped and ResetForTests, built at its first use with the path and
// the words for its messages.
RunAsset<OptionsValueScriptable>& Tuning() {
  static RunAsset<OptionsValueScriptable> asset(DeveloperOptions::kOptionsValuePath, "tuning options",
                                                "every option reads off");
  return asset;
}
}  // namespace

const OptionsValueScriptable& DeveloperOptions::Value() {
  // Static, because Value returns a reference that must outlive the call.
  static const OptionsValueScriptable none;
  const DeveloperOptions* self = Instance();
  // Both the manager and its asset are needed; if either is absent the reader gets the shared
  // empty options and a warning at each call.
  if (self && self->optionsValueDatabase) return *self->optionsValueDatabase;
  eng::Log::Warning("VORN| No tuning options in the scene; every option reads off");
  return none;
}

// The asset stores a whole percent: 50 there reads as 0.5 here.
float DeveloperOptions::GetMissile_HittedItemPercent() { return Value().MissileHittedItemForcePercent * 0.01f; }

void DeveloperOptions::UpdatePhysicsGravity(float yValue) {
  if (QV::Truck::TruckPhysicsSettings::GetPhysicsSettings().UseOldPhysicsDynamicSystem) return;
  // The whole vector is read first and written back with one component changed, which is what
  // keeps x and z as they were.
  eng::Vector3 gravity = eng::Physics::gravity();
  gravity.y = yValue;
  eng::Physics::SetGravity(gravity);
}

std::shared_ptr<OptionsValueScriptable> DeveloperOptions::Load(std::string_view path) { return Tuning().Load(path); }

std::shared_ptr<OptionsValueScriptable> DeveloperOptions::Shipped() { return Tuning().Shipped(); }

void DeveloperOptions::ResetForTests() { Tuning().Reset(); }

// Controls go in list order, and a handle whose control no longer exists is skipped.
void DeveloperOptions::Start() {
  for (const eng::Handle<BaseOptionValue>& option : optionValues)
    if (BaseOptionValue* o = option.Get()) o->Load();
}

// Creates an asset when the manager has none, so the setters can use the result without a null
// check. Such an asset belongs to this manager and is not the one Shipped hands out.
OptionsValueScriptable* DeveloperOptions::Asset() {
  if (!optionsValueDatabase) optionsValueDatabase = std::make_shared<OptionsValueScriptable>();
  return optionsValueDatabase.get();
}

// Unlike Asset, this creates nothing: without a drive asset it returns null, and the setter's name
// in the warning shows which control had no effect. Callers must test the result before writing.
QV::Truck::MovementData* DeveloperOptions::Movement(std::string_view setter) {
  if (!movementData) eng::Log::Warning("VORN| " + std::string(setter) + ": no drive asset in the scene; nothing changes");
  return movementData.get();
}

// Values are stored as given, with no clamping here or in the other setters that write through
// Asset.
void DeveloperOptions::Set_BodyReturnForceValue(float v) { Asset()->BodyReturnForceValue = v; }
void DeveloperOptions::Set_WeaponsRecoilForceAmount(float v) { Asset()->GetWeaponsRecoilForceAmount = v; }
void DeveloperOptions::Set_StuckDragValue(float v) { Asset()->GetStuckDragValue = v; }
void DeveloperOptions::Set_BodyStable(bool v) { Asset()->IsBodyStable = v; }
void DeveloperOptions::Set_WeaponStuck(bool v) { Asset()->IsWeaponsStuckEnable = v; }

void DeveloperOptions::Set_Body_Speed(float v) {
  if (auto* m = Movement("Set_Body_Speed")) m->bodyRbForce = v;
}
void DeveloperOptions::Set_MotorTorque(float v) {
  if (auto* m = Movement("Set_MotorTorque")) m->motorTorque = v;
}
void DeveloperOptions::Set_BrakeTorque(float v) {
  if (auto* m = Movement("Set_BrakeTorque")) m->brakeTorque = v;
}
void DeveloperOptions::Set_MaxSpeed(float v) {
  if (auto* m = Movement("Set_MaxSpeed")) m->maxSpeed = v;
}
void DeveloperOptions::Set_Wheel_Mass(float v) {
  // This writes the upper wheel mass field, wheelMassMax, and no other.
  if (auto* m = Movement("Set_Wheel_Mass")) m->wheelMassMax = v;
}

void DeveloperOptions::Set_FlyForcePercent(float v) { Asset()->GetFlyForcePercentValue = v; }

// These three go to static functions of CollisionManager, so they work without a tuning or drive
// asset on the manager.
void DeveloperOptions::Set_Max_Impact_Force_Power(float v) { CollisionManager::SetMaxPower(v); }
void DeveloperOptions::Set_Max_Impact_Limit_X(float v) { CollisionManager::SetMaxForceLimitX(v); }
void DeveloperOptions::Set_Max_Impact_Limit_Y(float v) { CollisionManager::SetMaxForceLimitY(v); }

void DeveloperOptions::Set_Missile_HittedItem_Force_Percent(float v) { Asset()->MissileHittedItemForcePercent = v; }
void DeveloperOptions::Set_ArtilleryDamageForce(float v) { Asset()->ArtilleryDamageForce = v; }
void DeveloperOptions::Set_SpearDamageForce(float v) { Asset()->SpearDamageForce = v; }
void DeveloperOptions::Set_ShieldForce(float v) { Asset()->ShieldForce = v; }
void DeveloperOptions::Set_ShotgunDamageForce(float v) { Asset()->ShotgunDamageForce = v; }
void DeveloperOptions::Set_MinigunDamageForce(float v) { Asset()->MinigunDamageForce = v; }
void DeveloperOptions::Set_RocketDamageForce(float v) { Asset()->RocketDamageForce = v; }
void DeveloperOptions::Set_GunDamageForce(float v) { Asset()->GunDamageForce = v; }
void DeveloperOptions::Set_TeslaGunDamageForce(float v) { Asset()->TeslaGunDamageForce = v; }
void DeveloperOptions::Set_PercentOfForceLevels(float v) { Asset()->PercentOfForceLevels = v; }
void DeveloperOptions::Set_Body_Stable_OnSky(bool v) { Asset()->IsBodyStableOnSky = v; }
void DeveloperOptions::Set_BodyForceDirection_X(float v) { Asset()->BodyForceDirectionX = v; }
void DeveloperOptions::Set_BodyForceDirection_Y(float v) { Asset()->BodyForceDirectionY = v; }
void DeveloperOptions::Set_MudValue(float v) { Asset()->MudValue = v; }
void DeveloperOptions::Set_MaxMudDragValue(float v) { Asset()->MaxMudDragValue = v; }
void DeveloperOptions::Set_MaxForceLimit(float v) { Asset()->MaxForceLimit = v; }
void DeveloperOptions::Set_MaxVelocityLimit(float v) { Asset()->MaxVelocityLimit = v; }
void DeveloperOptions::Set_ShieldToShieldForcePercent(float v) { Asset()->ShieldToShieldForcePercentValue = v; }
void DeveloperOptions::Set_ThornsEnable(bool v) { Asset()->IsThornsEnable = v; }
void DeveloperOptions::Set_NosForceLimitValue(float v) { Asset()->NosForceLimit = v; }

}  // namespace Vornik
