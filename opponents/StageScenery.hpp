#pragma once
// The look of the fight stage: the eight chapter backgrounds, the arena's stands and the sea.
// Scenery is only seen (no colliders, no shadows); it stands behind the stage (z > 4), where the
// side-on cameras look.
#include <memory>

#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace eng {
class World;
class Material;
}  // namespace eng

namespace Vornik::QV::Opponents {

inline constexpr int kChapterBackgroundCount = 8;

// The scenery of one chapter (0 to 7) under parent, hidden until the stage is chosen.
eng::Object* AddChapterBackground(eng::World& world, eng::Transform& parent, int chapter);
// The arena's stands and lights under arena.
void AddArenaStands(eng::World& world, eng::Transform& arena);
// The sea around the stage; its material is the one that turns blue at fight start. Made new with
// every stage, so each level begins in the sea's first colour.
std::shared_ptr<eng::Material> AddSea(eng::World& world, eng::Transform& parent, eng::Color color);

}  // namespace Vornik::QV::Opponents
