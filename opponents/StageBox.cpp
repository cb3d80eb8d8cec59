/*
 * Builds stage pieces from primitive meshes, either a solid ground box with a collider and a
 * separate model, or a bare model placed under a parent for show.
 */
#include "opponents/StageBox.hpp"

#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"
#include "foundation/SharedTypes.hpp"

namespace Vornik::QV::Opponents {

eng::Object* AddStageBox(eng::World& world, const std::string& name, eng::Vector3 centre, eng::Vector3 size,
                         eng::Color color) {
  eng::Object* box = world.CreateObject(name);
  box->SetTag(Tags::GroundTag);
  box->SetLayer(Layers::GroundLayer);
  box->transform().SetPosition(centre);
  box->AddComponent<eng::BoxCollider>()->SetSize(size);

  // The scale goes on this child and not on the box, so whatever else is put under the returned
  // object is not stretched by the size.
  eng::Object* model = world.CreateObject(name + " Model", &box->transform());
  model->SetLayer(Layers::GroundLayer);
  model->transform().SetLocalScale(size);
  model->AddComponent<eng::MeshRenderer>(eng::Mesh::Primitive(eng::PrimitiveType::Box),
                                         eng::Material::Create("Standard", name, color));
  return box;
}

eng::MeshRenderer* AddStageModel(eng::World& world, eng::Transform& parent, const std::string& name,
                                 const Piece& piece) {
  eng::Object* model = world.CreateObject(name, &parent);
  // Place, turn and size are relative to the parent, and no collider is added, so the piece gives
  // trucks nothing to hit.
  model->transform().SetLocalPosition(piece.at);
  model->transform().SetLocalEulerAngles(piece.turn);
  model->transform().SetLocalScale(piece.size);
  auto* renderer = model->AddComponent<eng::MeshRenderer>(eng::Mesh::Primitive(piece.mesh),
                                                          eng::Material::Create("Standard", name, piece.color));
  renderer->shadowCastingMode = eng::ShadowCastingMode::Off;
  return renderer;
}

}  // namespace Vornik::QV::Opponents
