#pragma once
// The designers' tuning values for driving, weapons and traps. A new asset has every field at 0 or
// false; the shipped values are content ("Options/OptionsValue"). Lengths are grid cells, times
// seconds, masses those of the part catalog.
#include "engine/core/Json.hpp"

namespace Vornik {

struct OptionsValueScriptable {
  bool IsBodyStable = false;          // the upright stabiliser works during a fight
  bool IsWeaponsStuckEnable = false;  // saws can get stuck in what they cut
  bool IsBodyStableOnSky = false;     // the stabiliser treats a truck off the ground as on it
  bool IsThornsEnable = false;        // thorn walls close in at fight start (with the level rules there)
  float BodyReturnForceValue = 0;     // upright torque per degree of tilt, player's truck
  float GetWeaponsRecoilForceAmount = 0;  // recoil impulse per part of the firing side, per ms of frame
  float GetStuckDragValue = 0;            // drag of a stuck saw and what it cuts (1/s)
  float GetFlyForcePercentValue = 0;      // percent of the body drive force kept off the ground
  float MissileHittedItemForcePercent = 0;  // percent of a hit's push that is applied
  float ArtilleryDamageForce = 0;  // push base of an artillery hit, per struck part beyond the body
  float SpearDamageForce = 0;      // push base of a spear hit, per struck part
  float ShieldForce = 0;           // the shield's maximum push (a tenth of it below level 8)
  float ShotgunDamageForce = 0;    // push base of one shotgun pellet
  float MinigunDamageForce = 0;    // push base of a minigun hit
  float RocketDamageForce = 0;     // push base of a rocket hit
  float GunDamageForce = 0;        // push base of a cannon shot
  float TeslaGunDamageForce = 0;   // push base of a tesla strike
  float PercentOfForceLevels = 0;  // extra push per tier, percent
  float BodyForceDirectionX = 0;   // horizontal factor of the body drive acceleration (times the joystick)
  float BodyForceDirectionY = 0;   // vertical factor of the body drive acceleration
  float MudValue = 0;              // body drag added per tyre in mud (1/s)
  float MaxMudDragValue = 0;       // ceiling of the mud drag (1/s)
  float MaxVelocityLimit = 0;      // speed a shield push leaves a body at most (cells/s)
  float MaxForceLimit = 0;         // largest push impulse of spears, missiles, rockets and shields
  float ShieldToShieldForcePercentValue = 0;  // percent of a shield's push limit against another shield
  float NosForceLimit = 0;         // ceiling of the nitro's acceleration (cells/s²) and speed (cells/s)
};
QV_FIELDS(OptionsValueScriptable, IsBodyStable, IsWeaponsStuckEnable, IsBodyStableOnSky, IsThornsEnable,
          BodyReturnForceValue, GetWeaponsRecoilForceAmount, GetStuckDragValue, GetFlyForcePercentValue,
          MissileHittedItemForcePercent, ArtilleryDamageForce, SpearDamageForce, ShieldForce,
          ShotgunDamageForce, MinigunDamageForce, RocketDamageForce, GunDamageForce, TeslaGunDamageForce,
          PercentOfForceLevels, BodyForceDirectionX, BodyForceDirectionY, MudValue, MaxMudDragValue,
          MaxVelocityLimit, MaxForceLimit, ShieldToShieldForcePercentValue, NosForceLimit)

}  // namespace Vornik
