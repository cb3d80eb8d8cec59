// The saw parts: the short saw's blade on its mount, and the long saw's at the end of an arm.
//
// A blade is a trigger tagged "Circul" on an object of its own, hidden on the build grid and shown
// by the part's set-up; its sparks are its first child and its dust is the "Saw Dust" template.
// What shows is the blade's graphic beside it, a toothed steel disc that the part's animators
// spin from the fight's first second. The long saw's blade and graphic ride on its arm, whose
// pivot sits on the mount; once the fight is live the arm chops down a little and back, over and
// over.
#include <memory>
#include <string>

#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Animation.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Particles.hpp"
#include "foundation/SharedTypes.hpp"
#include "truck/parts/PartDesign.hpp"
#include "truck/parts/WeaponRegistry.hpp"
#include "weapons/saw/CircularSawItem.hpp"
#include "weapons/saw/LongSawEasing.hpp"
#include "weapons/saw/SawPieces.hpp"

namespace PartTemplates {
namespace {

using namespace Vornik::QV::GameItems;
using eng::Vector3;
using P = eng::PrimitiveType;

constexpr const char* kSawDustTemplate = "Saw Dust";
constexpr float kSpinPeriod = 0.4f;  // seconds a blade takes for one turn

// The short saw's blade stands a little forward and up on its mount, so its teeth reach past the
// mount's collider into what the truck meets; the long saw's reaches out from its arm's end.
constexpr Vector3 kShortBladeAt{0.12f, 0.08f, 0};
constexpr float kShortBladeRadius = 0.46f;
constexpr Vector3 kLongBladeAt{1.1f, 0, 0};
constexpr float kLongBladeRadius = 0.4f;

std::shared_ptr<const eng::AnimatorController> SpinController() {
  static const auto controller = [] {
    auto clip = std::make_shared<eng::AnimationClip>("Saw Spin", kSpinPeriod, true);
    // Seen from the camera a player's blade turns clockwise, its teeth biting down at its front.
    clip->AddTrack("", eng::AnimatedProperty::LocalEulerAngles, {{0, {0, 0, 0}}, {kSpinPeriod, {0, 0, -360}}});
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "Saw";
    c->AddState("Spin", clip);
    return std::shared_ptr<const eng::AnimatorController>(c);
  }();
  return controller;
}

void AddMesh(eng::Object& parent, P mesh, Vector3 at, Vector3 scale, Vector3 euler, Paint paint) {
  PartTemplates::AddMesh(parent, mesh, at, scale, euler, PaintMaterial(paint, ItemLevelType::Plastic));
}

// The disc with its teeth round the rim, spun by an animator of the part (off until the fight).
eng::Object* AddSpinningDisc(eng::Object& parent, GameItem& part, float radius) {
  eng::Object* spin = AddSawDisc(parent, radius);
  auto* animator = spin->AddComponent<eng::Animator>(SpinController());
  animator->SetEnabled(false);
  part.anims.emplace_back(animator);
  return spin;
}

// The cutting edge: a trigger the size of the blade, on its own object, hidden until the set-up.
eng::Object* AddBlade(eng::Object& parent, CircularSaw& saw, Vector3 at, float radius) {
  eng::Object* o = AddChild(parent, "Saw Blade", at);
  o->SetTag(Vornik::Tags::CirculTag);
  auto* edge = o->AddComponent<eng::SphereCollider>();
  edge->SetIsTrigger(true);
  edge->SetRadius(radius);
  auto* blade = o->AddComponent<CircularSawItem>();
  blade->FX.Reset(AddSawSparks(*o, radius));
  blade->GroundFXPrefab = kSawDustTemplate;
  o->SetActive(false);
  saw.circulColliders.emplace_back(o);
  return o;
}

// The mount's solid collider, which the part keeps in the fight; listed before the grid's box,
// which the set-up switches off as the last one listed.
void AddMountCollider(eng::Object& root, CircularSaw& saw, Vector3 center, Vector3 size) {
  auto* mount = root.AddComponent<eng::BoxCollider>();
  mount->SetCenter(center);
  mount->SetSize(size);
  saw.colliders.insert(saw.colliders.begin(), eng::Handle<eng::Collider>(mount));
}

void AddShortSaw(eng::Object& root, GameItem& part, eng::BoxCollider&) {
  auto& saw = static_cast<CircularSaw&>(part);
  AddMountCollider(root, saw, {0, -0.2f, 0}, {0.8f, 0.5f, 0.8f});
  saw.sawPieces.emplace_back(AddBlade(root, saw, kShortBladeAt, kShortBladeRadius));
  eng::Object* graphic = AddChild(root, "Blade Graphic", kShortBladeAt);
  AddSpinningDisc(*graphic, saw, kShortBladeRadius);
  saw.sawPieces.emplace_back(graphic);
}

// The arm's swing, degrees about the camera's axis from its rest, seconds: a short chop down
// into what the blade bites and back up to the rest.
void AddArmSwing(eng::Object& arm, GameItem& part) {
  using Step = LongSawEasing::RotateEaseSystem;
  auto* easing = arm.AddComponent<LongSawEasing>();
  easing->gameItem.Reset(&part);
  auto step = [](float from, float by, float seconds, eng::Ease ease) {
    Step s;
    s.startEuler = Vector3(0, 0, from);
    s.addValue = Vector3(0, 0, by);
    s.rotateDuration = seconds;
    s.rotateEaseType = ease;
    s.rotateMode = eng::RotateMode::FastBeyond360;
    return s;
  };
  easing->rotateEaseSystems = {step(0, -10, 0.6f, eng::Ease::InOutSine), step(-10, 10, 0.6f, eng::Ease::InOutSine)};
}

void AddLongSaw(eng::Object& root, GameItem& part, eng::BoxCollider&) {
  auto& saw = static_cast<CircularSaw&>(part);
  AddMountCollider(root, saw, {0.3f, -0.1f, 0}, {1.2f, 0.5f, 0.8f});
  eng::Object* arm = AddChild(root, "Arm");
  AddMesh(*arm, P::BevelledBox, {0.55f, 0, 0}, {1.1f, 0.2f, 0.3f}, {}, Paint::Dark);
  AddMesh(*arm, P::Cylinder, kLongBladeAt, {0.24f, 0.16f, 0.24f}, kFacingZ, Paint::Dark);  // the axle, both faces
  saw.sawPieces.emplace_back(arm);
  eng::Object* blade = AddBlade(*arm, saw, kLongBladeAt, kLongBladeRadius);
  eng::Object* graphic = AddChild(*arm, "Blade Graphic", kLongBladeAt);
  AddSpinningDisc(*graphic, saw, kLongBladeRadius);
  blade->AddComponent<CircularSawJoint>()->graphic.Reset(graphic);
  AddArmSwing(*arm, part);
}

const WeaponRegistrar shortSaw({
    .type = GameItemTypeEnum::ShortCircularSaw,
    .addClass = AddClass<CircularSaw>,
    .design = {{},
               {Mount(), {P::Cylinder, {kShortBladeAt.x, kShortBladeAt.y, 0}, {0.3f, 0.12f, 0.3f}, kFacingZ, Paint::Tier}}},
    .addParts = AddShortSaw,
    .templates = {{kSawDustTemplate, AddSawDust}},
});

const WeaponRegistrar longSaw({
    .type = GameItemTypeEnum::LongCircularSaw,
    .addClass = AddClass<LongCircularSaw>,
    .design = {{{1, 0, 0}},
               {Mount(), {P::Cylinder, {0, 0, 0}, {0.36f, 0.36f, 0.36f}, kFacingZ, Paint::Tier}},
               {1.9f, 0.9f, 0.9f}},
    .addParts = AddLongSaw,
});

}  // namespace
}  // namespace PartTemplates
