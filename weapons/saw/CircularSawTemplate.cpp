// The saw parts: the short saw's blade on its mount, and the long saw's on the end of an arm.
#include "weapons/saw/CircularSawItem.hpp"

#include "engine/physics/Collider.hpp"
#include "truck/parts/PartDesign.hpp"
#include "truck/parts/WeaponRegistry.hpp"

namespace PartTemplates {
namespace {

using namespace Vornik::QV::GameItems;
using P = eng::PrimitiveType;

// A saw's cutting disc: a trigger the size of the blade, with the blade's spin as its first child.
// Its mount keeps a solid collider of its own in the fight, listed before the grid's box, which
// the set-up switches off as the last one listed.
struct SawShape {
  eng::Vector3 at;
  float radius;
  eng::Vector3 mountCenter, mountSize;
};

WeaponEntry::AddPartsFn AddSaw(SawShape shape) {
  return [shape](eng::Object& root, GameItem& part, eng::BoxCollider&) {
    auto& saw = static_cast<CircularSaw&>(part);
    auto* mount = root.AddComponent<eng::BoxCollider>();
    mount->SetCenter(shape.mountCenter);
    mount->SetSize(shape.mountSize);
    saw.colliders.insert(saw.colliders.begin(), eng::Handle<eng::Collider>(mount));
    eng::Object* o = AddChild(root, "Saw", shape.at);
    o->AddComponent<CircularSawItem>();
    auto* edge = o->AddComponent<eng::SphereCollider>();
    edge->SetIsTrigger(true);
    edge->SetRadius(shape.radius);
    AddChild(*o, "Blade");
    o->SetActive(false);
    saw.circulColliders.emplace_back(o);
  };
}

const WeaponRegistrar shortSaw({
    .type = GameItemTypeEnum::ShortCircularSaw,
    .addClass = AddClass<CircularSaw>,
    .design = {{},
               {Mount(), {P::Cylinder, {0.1f, 0.1f, 0}, {0.86f, 0.03f, 0.86f}, kFacingZ, Paint::Steel},
                {P::Cylinder, {0.1f, 0.1f, -0.05f}, {0.3f, 0.06f, 0.3f}, kFacingZ, Paint::Tier}}},
    .addParts = AddSaw({{0.1f, 0.1f, 0}, 0.43f, {0, -0.2f, 0}, {0.8f, 0.5f, 0.8f}}),
});

const WeaponRegistrar longSaw({
    .type = GameItemTypeEnum::LongCircularSaw,
    .addClass = AddClass<LongCircularSaw>,
    .design = {{{1, 0, 0}},
               {Mount(), {P::BevelledBox, {0.5f, 0, 0}, {1.0f, 0.2f, 0.3f}, {}, Paint::Tier},
                {P::Cylinder, {1.1f, 0, 0}, {0.8f, 0.03f, 0.8f}, kFacingZ, Paint::Steel},
                {P::Cylinder, {1.1f, 0, -0.05f}, {0.26f, 0.06f, 0.26f}, kFacingZ, Paint::Tier}},
               {1.9f, 0.9f, 0.9f}},
    .addParts = AddSaw({{1.1f, 0, 0}, 0.4f, {0.3f, -0.1f, 0}, {1.2f, 0.5f, 0.8f}}),
});

}  // namespace
}  // namespace PartTemplates
