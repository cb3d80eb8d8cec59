#pragma once
// The shotgun's object templates: its pellet pack ("Shotgun Pellet Pack", five dark pellets, each
// with its own small burst) and its spent cartridge ("Shotgun Cartridge", a brass case that falls
// where it is thrown). The part itself, "Part Shotgun", is built from the shotgun's entry in the
// weapon registry: a post on a mount carrying the shotgun, whose base turns up to fire and whose
// two barrels kick back at each shot.
namespace WeaponTemplates {

inline constexpr const char* kShotgunPelletPackTemplate = "Shotgun Pellet Pack";
inline constexpr const char* kShotgunCartridgeTemplate = "Shotgun Cartridge";

}  // namespace WeaponTemplates
