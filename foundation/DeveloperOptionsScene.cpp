// The game scene's developer options: the manager on the run's tuning asset and its controls,
// without widgets (a developer panel adds those). Each control starts at the asset's value, so a
// control with nothing stored leaves the designers' value in place.
#include "engine/core/World.hpp"
#include "foundation/DeveloperOptions.hpp"
#include "truck/driving/TruckManager.hpp"

namespace Vornik {

namespace {

using Options = OptionsValueScriptable;

// One row ties a control to its value: the field pointer reads the starting value from the asset,
// and the method pointer is what the control calls with a new one. Both must name the same value,
// since nothing checks that they match.
struct BoolOption {
  const char* objectName;
  bool Options::*field;
  void (DeveloperOptions::*set)(bool);
};

// The float twin of BoolOption; the separate type is needed because pointers to bool and float
// members cannot share one field.
struct FloatOption {
  const char* objectName;
  float Options::*field;
  void (DeveloperOptions::*set)(float);
};

// The object names are the controls' keys: "Body Return Force" is kept under "Body_Return_Force_Key".
constexpr BoolOption kBoolOptions[] = {
    {"Body Stable", &Options::IsBodyStable, &DeveloperOptions::Set_BodyStable},
    {"Weapon Stuck", &Options::IsWeaponsStuckEnable, &DeveloperOptions::Set_WeaponStuck},
    {"Body Stable On Sky", &Options::IsBodyStableOnSky, &DeveloperOptions::Set_Body_Stable_OnSky},
    {"Thorns Enable", &Options::IsThornsEnable, &DeveloperOptions::Set_ThornsEnable},
};

// Each row becomes one control. For "Mud Value" the loop in AddDeveloperOptions reads
// asset.MudValue as the starting value, and a new value goes through Set_MudValue back into that
// same field. Row order is also the order in which Start loads the controls.
constexpr FloatOption kFloatOptions[] = {
    {"Body Return Force", &Options::BodyReturnForceValue, &DeveloperOptions::Set_BodyReturnForceValue},
    {"Weapons Recoil Force", &Options::GetWeaponsRecoilForceAmount, &DeveloperOptions::Set_WeaponsRecoilForceAmount},
    {"Stuck Drag", &Options::GetStuckDragValue, &DeveloperOptions::Set_StuckDragValue},
    {"Fly Force Percent", &Options::GetFlyForcePercentValue, &DeveloperOptions::Set_FlyForcePercent},
    {"Missile Hitted Item Force Percent", &Options::MissileHittedItemForcePercent,
     &DeveloperOptions::Set_Missile_HittedItem_Force_Percent},
    {"Artillery Damage Force", &Options::ArtilleryDamageForce, &DeveloperOptions::Set_ArtilleryDamageForce},
    {"Spear Damage Force", &Options::SpearDamageForce, &DeveloperOptions::Set_SpearDamageForce},
    {"Shield Force", &Options::ShieldForce, &DeveloperOptions::Set_ShieldForce},
    {"Shotgun Damage Force", &Options::ShotgunDamageForce, &DeveloperOptions::Set_ShotgunDamageForce},
    {"Minigun Damage Force", &Options::MinigunDamageForce, &DeveloperOptions::Set_MinigunDamageForce},
    {"Rocket Damage Force", &Options::RocketDamageForce, &DeveloperOptions::Set_RocketDamageForce},
    {"Gun Damage Force", &Options::GunDamageForce, &DeveloperOptions::Set_GunDamageForce},
    {"Tesla Gun Damage Force", &Options::TeslaGunDamageForce, &DeveloperOptions::Set_TeslaGunDamageForce},
    {"Percent Of Force Levels", &Options::PercentOfForceLevels, &DeveloperOptions::Set_PercentOfForceLevels},
    {"Body Force Direction X", &Options::BodyForceDirectionX, &DeveloperOptions::Set_BodyForceDirection_X},
    {"Body Force Direction Y", &Options::BodyForceDirectionY, &DeveloperOptions::Set_BodyForceDirection_Y},
    {"Mud Value", &Options::MudValue, &DeveloperOptions::Set_MudValue},
    {"Max Mud Drag", &Options::MaxMudDragValue, &DeveloperOptions::Set_MaxMudDragValue},
    {"Max Velocity Limit", &Options::MaxVelocityLimit, &DeveloperOptions::Set_MaxVelocityLimit},
    {"Max Force Limit", &Options::MaxForceLimit, &DeveloperOptions::Set_MaxForceLimit},
    {"Shield To Shield Force Percent", &Options::ShieldToShieldForcePercentValue,
     &DeveloperOptions::Set_ShieldToShieldForcePercent},
    {"Nos Force Limit", &Options::NosForceLimit, &DeveloperOptions::Set_NosForceLimitValue},
};

// Same shape as FloatOption, but the field belongs to MovementData, so the starting value comes
// from the drive asset and not from the tuning asset.
struct DriveOption {
  const char* objectName;
  float QV::Truck::MovementData::*field;
  void (DeveloperOptions::*set)(float);
};

// The names differ from the fields here: "Body Speed" stands for bodyRbForce and "Wheel Mass" for
// wheelMassMax, so check the setter before changing a row.
constexpr DriveOption kDriveOptions[] = {
    {"Body Speed", &QV::Truck::MovementData::bodyRbForce, &DeveloperOptions::Set_Body_Speed},
    {"Motor Torque", &QV::Truck::MovementData::motorTorque, &DeveloperOptions::Set_MotorTorque},
    {"Brake Torque", &QV::Truck::MovementData::brakeTorque, &DeveloperOptions::Set_BrakeTorque},
    {"Max Speed", &QV::Truck::MovementData::maxSpeed, &DeveloperOptions::Set_MaxSpeed},
    {"Wheel Mass", &QV::Truck::MovementData::wheelMassMax, &DeveloperOptions::Set_Wheel_Mass},
};

// Creates one float control under the manager's object and appends it to optionValues, which is
// how Start comes to load it. Used for the tuning, drive and impact controls alike.
void AddFloatOption(DeveloperOptions& options, const char* objectName, float defaultValue,
                    void (DeveloperOptions::*set)(float)) {
  // The callback keeps a handle and not a raw pointer, so a control that reports a value after the
  // manager is gone does nothing.
  const eng::Handle<DeveloperOptions> self(&options);
  options.optionValues.emplace_back(FloatOptionValue::Create(options.gameObject()->transform(), objectName,
                                                             defaultValue, [self, set](float v) {
                                                               // The handle is tested at each call, then the stored
                                                               // method pointer is called on the live manager.
                                                               if (self) (self.Get()->*set)(v);
                                                             }));
}

}  // namespace

// Builds the manager first, then its asset, then the controls, because each control takes its
// starting value from the asset. The bool controls come before the float ones in the list, and
// controls added later by AddDriveAndImpactOptions follow them. The returned pointer belongs to
// the world's object, so callers do not delete it.
DeveloperOptions* AddDeveloperOptions(eng::World& world) {
  eng::Object* holder = world.CreateObject("Developer Options");
  auto* options = holder->AddComponent<DeveloperOptions>();
  // This is the run's shared asset, so starting values read below include whatever setters wrote
  // earlier in the run, not just the shipped content.
  options->optionsValueDatabase = DeveloperOptions::Shipped();
  const OptionsValueScriptable& asset = *options->optionsValueDatabase;
  const eng::Handle<DeveloperOptions> self(options);
  for (const BoolOption& o : kBoolOptions) {
    // The method pointer is copied so that the callback holds its own value and does not refer to
    // the loop variable.
    auto set = o.set;
    options->optionValues.emplace_back(BoolOptionValue::Create(holder->transform(), o.objectName, asset.*o.field,
                                                          [self, set](bool v) {
                                                            if (self) (self.Get()->*set)(v);
                                                          }));
  }
  for (const FloatOption& o : kFloatOptions) AddFloatOption(*options, o.objectName, asset.*o.field, o.set);
  return options;
}

// Set movementData on the manager before calling this, because the starting values of the drive
// controls are read from it here, once. The impact values are passed in by the caller, as the
// manager holds no copy of them.
void AddDriveAndImpactOptions(DeveloperOptions& options, float maxImpactPower, eng::Vector3 impactLimit) {
  // Works on a copy. With no drive asset, the defaults of a new MovementData serve as starting
  // values, and the drive setters will only log a warning until an asset is set.
  const QV::Truck::MovementData drive = options.movementData ? *options.movementData : QV::Truck::MovementData{};
  for (const DriveOption& o : kDriveOptions) AddFloatOption(options, o.objectName, drive.*o.field, o.set);
  AddFloatOption(options, "Max Impact Force Power", maxImpactPower, &DeveloperOptions::Set_Max_Impact_Force_Power);
  // Only x and y get a control; the z of impactLimit is not used.
  AddFloatOption(options, "Max Impact Limit X", impactLimit.x, &DeveloperOptions::Set_Max_Impact_Limit_X);
  AddFloatOption(options, "Max Impact Limit Y", impactLimit.y, &DeveloperOptions::Set_Max_Impact_Limit_Y);
}

}  // namespace Vornik
