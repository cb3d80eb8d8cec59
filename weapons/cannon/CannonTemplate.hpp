#pragma once
// The cannon's object templates: its missile ("Cannon Missile", a small dark shell) and its blast
// ("Cannon Explosion", a short burst of sparks). The part itself, "Part Gun", is built from the
// cannon's entry in the weapon registry: a turret on a mount, and the cannon with its turning
// barrel and muzzle, switched off until the part's set-up switches it on.
namespace WeaponTemplates {

inline constexpr const char* kCannonMissileTemplate = "Cannon Missile";
inline constexpr const char* kCannonExplosionTemplate = "Cannon Explosion";

}  // namespace WeaponTemplates
