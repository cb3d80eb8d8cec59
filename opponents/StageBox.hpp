#pragma once
// The stage's building blocks: a solid, visible box of the fight stage (a ground slab, a wall):
// static, on the ground layer, so trucks, wheels, shells and thrown-off parts all meet it; and a
// piece of scenery that is only seen.
#include <string>

#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/render/Mesh.hpp"

namespace eng {
class World;
class MeshRenderer;
}  // namespace eng

namespace Vornik::QV::Opponents {

// The box's centre and full size in world units; its model is a child named "<name> Model".
eng::Object* AddStageBox(eng::World& world, const std::string& name, eng::Vector3 centre, eng::Vector3 size,
                         eng::Color color);

// One look of the scenery: a primitive mesh, its local place, size (the mesh's scale), turn
// (Euler degrees) and colour.
struct Piece {
  eng::PrimitiveType mesh = eng::PrimitiveType::Box;
  eng::Vector3 at;
  eng::Vector3 size = eng::Vector3::one();
  eng::Color color = eng::Color::white();
  eng::Vector3 turn;
};

// A model under parent, without a collider and casting no shadow: scenery is drawn, never met.
eng::MeshRenderer* AddStageModel(eng::World& world, eng::Transform& parent, const std::string& name,
                                 const Piece& piece);

}  // namespace Vornik::QV::Opponents
