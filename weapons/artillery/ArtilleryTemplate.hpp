#pragma once
// The artillery's object template: its shell ("Artillery Shell", a dark ball trailing smoke, which
// falls under the world's gravity as its preview does). Its blast is the cannon's. The part itself,
// "Part ArtilleryGun", is built from the artillery's entry in the weapon registry: a housing on a
// mount, and the gun with its inner piece, tilting barrel and muzzle.
namespace WeaponTemplates {

inline constexpr const char* kArtilleryShellTemplate = "Artillery Shell";

}  // namespace WeaponTemplates
