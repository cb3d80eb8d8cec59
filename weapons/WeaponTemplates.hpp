#pragma once
// The weapons' object templates: the cannon's missile ("Cannon Missile", a small dark shell) and
// its blast ("Cannon Explosion", a short burst of sparks), and the cannon a Gun part carries.
namespace Vornik::QV::GameItems {
class Gun;
}
namespace eng {
class Object;
}

namespace WeaponTemplates {

inline constexpr const char* kCannonMissileTemplate = "Cannon Missile";
inline constexpr const char* kCannonExplosionTemplate = "Cannon Explosion";

// Registers the templates with the World; calling it again replaces them.
void RegisterAll();

// The cannon on a Gun part's root: the turning barrel (mirrored with the part's models), the
// muzzle and the behaviour, switched off until the part's set-up switches it on.
void AddCannon(eng::Object& root, Vornik::QV::GameItems::Gun& gun);

}  // namespace WeaponTemplates
