#pragma once
// The two robot-boss templates the enemy records of the boss levels name: "Boss1", the robot that
// drives on its wheels with fixed cannons and a spinning head, and "Boss2", the animated one that
// hovers on rocket exhausts, charges at the player and throws the truck aside. Both are made of
// the real part templates (so their weapons fire and their parts take damage like any other)
// plus the boss's own head, lights and gauges.
namespace BossTemplates {

inline constexpr const char* kBoss1Template = "Boss1";
inline constexpr const char* kBoss2Template = "Boss2";

// Registers both with the World; calling it again replaces them. Needs the part templates.
void RegisterAll();

}  // namespace BossTemplates
