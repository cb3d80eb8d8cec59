#pragma once
// The working pieces of the fight stage: the two thorn walls that close it, the kill zone under
// it, the arena's throwing walls and the tilt-road humps. Each is built from the engine's meshes
// on the ground layer, so trucks, wheels and shells meet it.
#include <vector>

#include "engine/core/Object.hpp"

class ThornController;

namespace eng {
class World;
}

namespace Vornik::QV::Opponents {

// The thorn walls' centres stand this far either side: their inner faces leave the fight the
// 29 units it has always had.
inline constexpr float kThornWallX = 15;
inline constexpr const char* kArenaWallHitTemplate = "Arena Wall Hit";

// One thorn wall, at the left end (side -1) or the right (side 1), closing in towards the centre.
ThornController* AddThornWall(eng::World& world, eng::Transform& parent, float side);
// Walls that run towards each other and stop when they nearly meet.
void PairThornWalls(ThornController& left, ThornController& right);
// The trigger under and beside the stage that kills every part falling into it.
eng::Object* AddKillZone(eng::World& world, eng::Transform& parent);
// The arena's two walls in front of the thorn walls, throwing trucks back inwards.
void AddArenaWalls(eng::World& world, eng::Transform& arena);
// The tilt-road humps, hidden; a fight may open one.
std::vector<eng::Object*> AddTiltRoads(eng::World& world, eng::Transform& parent);
// A longer ramp the developer buttons switch, hidden.
eng::Object* AddDeveloperTiltRoad(eng::World& world, eng::Transform& parent);
// The arena wall's hit effect.
void RegisterStageTemplates();

}  // namespace Vornik::QV::Opponents
