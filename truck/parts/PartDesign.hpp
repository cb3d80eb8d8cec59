#pragma once
// What a part template is made of: one model set per tier, built from pieces of the engine's
// meshes; the cells the part covers besides its anchor; the size of its box. And the helpers that
// every template builder, the truck's and the weapons', adds children, behaviours and hidden
// colliders with.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/render/Mesh.hpp"
#include "truck/parts/GameItemTypes.hpp"

namespace eng {
class Material;
}

namespace PartTemplates {

// What a model piece is painted with: the tier's colour, or a fixed material of the part.
enum class Paint { Tier, Dark, Steel, Glass, Glow, Rubber };

struct Piece {
  eng::PrimitiveType mesh;
  eng::Vector3 position;
  eng::Vector3 scale;
  eng::Vector3 euler;  // degrees
  Paint paint;
};

struct PartDesign {
  std::vector<eng::Vector3> extraCells;  // besides the anchor cell, in cell units along the part's axes
  std::vector<Piece> pieces;
  eng::Vector3 colliderSize{0.9f, 0.9f, 0.9f};
};

inline constexpr eng::Vector3 kAlongX{0, 0, 90};   // a cylinder (built along y) turned to lie along x
inline constexpr eng::Vector3 kFacingZ{90, 0, 0};  // a cylinder turned to face the camera (wheels, discs)

// A weapon's mount: a low block the working end sits on.
inline Piece Mount() { return {eng::PrimitiveType::BevelledBox, {0, -0.2f, 0}, {0.8f, 0.5f, 0.8f}, {}, Paint::Tier}; }

// One shared material per paint and tier: every part of a tier draws with the same ones.
std::shared_ptr<eng::Material> PaintMaterial(Paint paint, ItemLevelType tier);

// A child of parent at a local position, on parent's layer.
eng::Object* AddChild(eng::Object& parent, const std::string& name, eng::Vector3 localPosition = {});

// A mesh under parent at a local pose (euler in degrees), drawn with the material.
eng::Object* AddMesh(eng::Object& parent, eng::PrimitiveType mesh, eng::Vector3 at, eng::Vector3 scale,
                     eng::Vector3 euler, std::shared_ptr<eng::Material> material);
// A model piece under parent, painted as for the tier.
eng::Object* AddPiece(eng::Object& parent, const Piece& piece, ItemLevelType tier = ItemLevelType::Plastic);

// A child carrying behaviour B, listed in list.
template <class B>
B* AddBehaviour(eng::Object& root, const std::string& name, eng::Vector3 at, std::vector<eng::Handle<B>>& list) {
  eng::Object* o = AddChild(root, name, at);
  B* behaviour = o->AddComponent<B>();
  list.emplace_back(behaviour);
  return behaviour;
}

// A hidden child whose collider comes on with the part's set-up.
template <class C>
C* AddHiddenCollider(eng::Object& root, const std::string& name, eng::Vector3 at, bool trigger) {
  eng::Object* o = AddChild(root, name, at);
  auto* collider = o->AddComponent<C>();
  collider->SetIsTrigger(trigger);
  o->SetActive(false);
  return collider;
}

}  // namespace PartTemplates
