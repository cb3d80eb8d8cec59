#pragma once
// The object templates of the stage's traps: every type and variant the level database's trap sets
// name (ramps 0 to 3, ice zones 0 and 1, mud zones 0 to 2, one rocket, spring and spike trap).
// Ramps are solid slopes on the ground layer and the spring a low pad on it, both driven over; ice
// and mud zones, the spike pit and the sky rocket act through triggers, which never block a truck.
#include <string>
#include <vector>

#include "opponents/TrapBase.hpp"

namespace TrapTemplates {

// "Trap Ramp 2", "Trap Ice 0"...
std::string TemplateName(TrapEnumType type, int id);
// Every trap template, as the trap manager lists them.
const std::vector<TrapPrefab>& All();
void RegisterAll();

}  // namespace TrapTemplates
