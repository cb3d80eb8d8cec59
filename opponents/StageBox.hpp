#pragma once
// A solid, visible box of the fight stage (a ground slab, a wall): static, on the ground layer,
// so trucks, wheels, shells and thrown-off parts all meet it.
#include <string>

#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace eng {
class World;
}

namespace Vornik::QV::Opponents {

// The box's centre and full size in world units; its model is a child named "<name> Model".
eng::Object* AddStageBox(eng::World& world, const std::string& name, eng::Vector3 centre, eng::Vector3 size,
                         eng::Color color);

}  // namespace Vornik::QV::Opponents
