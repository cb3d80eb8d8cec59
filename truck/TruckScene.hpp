#pragma once
// The truck subsystem's part of the scenes: its object templates, and in the "Game" scene the
// inventory manager, the build grid and the player's body standing on it.
#include "engine/core/Math.hpp"

namespace Vornik::QV::Truck {

// Where the body stands on a new game's grid: the anchor point of cell (2, 2).
inline constexpr eng::Vector3 kBodyStartPoint{2.5f, 2.5f, 0};
// The build camera's framing of the regular grid.
inline constexpr eng::Vector3 kBuildCameraPosition{3, 0.3f, -10};
inline constexpr float kBuildCameraOrthographicSize = 10;
// The regular size of the build grid.
inline constexpr int kRegularGridWidth = 6;
inline constexpr int kRegularGridHeight = 6;
// The largest grid a build stands on (the regular one grown by its upgrade, and the battle
// quest's): no truck holds more parts than it has cells.
inline constexpr int kLargestGridWidth = 10;
inline constexpr int kLargestGridHeight = 8;

// Registers the templates and adds the "Game" scene's truck builder; called once by the game setup
// (calling it again replaces both).
void AddTruckBuilders();

}  // namespace Vornik::QV::Truck
