// The flamethrower part: a tank on a mount with a nozzle, and the flame it throws.
#include "weapons/flamethrower/FireGunItem.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"
#include "truck/parts/PartDesign.hpp"
#include "truck/parts/WeaponRegistry.hpp"

namespace PartTemplates {
namespace {

using namespace Vornik::QV::GameItems;
using P = eng::PrimitiveType;

// The flame: a trigger reaching forward from the nozzle and a plume, both off until it fires.
void AddFlame(eng::Object& root, GameItem& part, eng::BoxCollider&) {
  eng::Object* o = AddChild(root, "Flame", eng::Vector3(0.46f, 0.15f, 0));
  auto* fire = o->AddComponent<FireGunItem>();
  auto* reach = o->AddComponent<eng::BoxCollider>();
  reach->SetIsTrigger(true);
  reach->SetCenter(eng::Vector3(0.6f, 0, 0));
  reach->SetSize(eng::Vector3(1.2f, 0.4f, 0.6f));
  reach->SetEnabled(false);
  fire->fireCollider.Reset(reach);
  eng::Object* plume = AddChild(*o, "Flame Plume", eng::Vector3(0.6f, 0, 0));
  plume->transform().SetLocalScale(eng::Vector3(1.0f, 0.25f, 0.25f));
  plume->AddComponent<eng::MeshRenderer>(eng::Mesh::Primitive(P::Sphere),
                                         PaintMaterial(Paint::Glow, ItemLevelType::Plastic));
  plume->SetActive(false);
  fire->flame.Reset(plume);
  o->SetActive(false);
  static_cast<Firegun&>(part).firegunColliders.emplace_back(o);
}

const WeaponRegistrar registrar({
    .type = GameItemTypeEnum::FireGun,
    .addClass = AddClass<Firegun>,
    .design = {{},
               {Mount(), {P::Cylinder, {-0.05f, 0.12f, 0}, {0.36f, 0.22f, 0.36f}, {}, Paint::Tier},
                {P::Cylinder, {0.3f, 0.15f, 0}, {0.14f, 0.2f, 0.14f}, kAlongX, Paint::Steel},
                {P::Sphere, {0.46f, 0.15f, 0}, {0.12f, 0.12f, 0.12f}, {}, Paint::Glow}}},
    .addParts = AddFlame,
});

}  // namespace
}  // namespace PartTemplates
