// The saw parts: the short saw's blade on its mount, and the long saw's at the end of an arm.
//
// A blade is a trigger tagged "Circul" on an object of its own, hidden on the build grid and shown
// by the part's set-up; its sparks are its first child and its dust is the "Saw Dust" template.
// What shows is the blade's graphic beside it, a toothed steel disc that the part's animators
// spin from the fight's first second. The long saw's blade and graphic ride on its arm, whose
// pivot sits on the mount; the arm stands still.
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

namespace PartTemplates {
namespace {

using namespace Vornik::QV::GameItems;
using eng::Vector3;
using P = eng::PrimitiveType;

constexpr const char* kSawDustTemplate = "Saw Dust";
constexpr float kSpinPeriod = 0.4f;  // seconds a blade takes for one turn
constexpr int kTeeth = 8;
constexpr float kDiscThickness = 0.03f;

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
  eng::Object* spin = AddChild(parent, "Blade Spin");
  AddMesh(*spin, P::Cylinder, {}, {2 * radius * 0.92f, kDiscThickness, 2 * radius * 0.92f}, kFacingZ, Paint::Steel);
  for (int i = 0; i < kTeeth; ++i) {
    const float degrees = 360.0f * static_cast<float>(i) / kTeeth;
    const Vector3 at = eng::Quaternion::Euler(0, 0, degrees) * Vector3(radius * 0.9f, 0, 0);
    AddMesh(*spin, P::Box, at, {0.16f, 0.1f, kDiscThickness * 1.5f}, {0, 0, degrees + 30}, Paint::Dark);
  }
  auto* animator = spin->AddComponent<eng::Animator>(SpinController());
  animator->SetEnabled(false);
  part.anims.emplace_back(animator);
  return spin;
}

// What tells the blade's two effects apart; both throw world-space particles from a cone.
struct Grit {
  bool loop;
  float duration, lifetime, speed, size, gravity;
  int maxParticles;
  float rate, coneAngle, coneRadius;
  eng::Color from, to;  // over each particle's life, fading out
};

constexpr Grit kSparks{true, 1, 0.25f, 3.5f, 0.07f, 0.5f, 60, 90, 35, 0.05f,
                       eng::Color(1.0f, 0.95f, 0.6f), eng::Color(0.9f, 0.3f, 0.05f)};
constexpr Grit kDust{false, 0.6f, 0.45f, 1.6f, 0.22f, 0.3f, 40, 50, 55, 0.15f,
                     eng::Color(0.6f, 0.52f, 0.42f), eng::Color(0.45f, 0.4f, 0.35f)};

eng::ParticleSystem* AddGrit(eng::Object& o, const Grit& g) {
  auto* p = o.AddComponent<eng::ParticleSystem>();
  p->main.loop = g.loop;
  p->main.playOnAwake = !g.loop;  // the sparks wait for a bite; the dust puffs as it is made
  p->main.duration = g.duration;
  p->main.startLifetime = g.lifetime;
  p->main.startSpeed = g.speed;
  p->main.startSize = g.size;
  p->main.startColor = g.from;
  p->main.gravityModifier = g.gravity;
  p->main.maxParticles = g.maxParticles;
  p->main.simulationSpace = eng::ParticleSystem::SimulationSpace::World;
  p->emission.rateOverTime = g.rate;
  p->shape.angle = g.coneAngle;
  p->shape.radius = g.coneRadius;
  p->colorOverLifetime.enabled = true;
  p->colorOverLifetime.color.SetKeys({{g.from, 0}, {g.to, 1}}, {{1, 0}, {0, 1}});
  return p;
}

// Sparks thrown from the blade's front edge while it bites: hidden until then.
eng::Object* AddSparks(eng::Object& blade, float radius) {
  eng::Object* o = AddChild(blade, "Sparks", Vector3(radius, 0, 0));
  o->transform().SetLocalEulerAngles(Vector3(-60, 90, 0));  // up and forward, out of the cut
  AddGrit(*o, kSparks);
  o->SetActive(false);
  return o;
}

// The cutting edge: a trigger the size of the blade, on its own object, hidden until the set-up.
eng::Object* AddBlade(eng::Object& parent, CircularSaw& saw, Vector3 at, float radius) {
  eng::Object* o = AddChild(parent, "Saw Blade", at);
  o->SetTag(Vornik::Tags::CirculTag);
  auto* edge = o->AddComponent<eng::SphereCollider>();
  edge->SetIsTrigger(true);
  edge->SetRadius(radius);
  auto* blade = o->AddComponent<CircularSawItem>();
  blade->FX.Reset(AddSparks(*o, radius));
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
}

// A puff of grit where a blade meets or leaves the ground, thrown up over the road.
void BuildSawDust(eng::Object& root) {
  eng::Object* puff = AddChild(root, "Dust");
  puff->transform().SetLocalEulerAngles(Vector3(-90, 0, 0));  // up
  AddGrit(*puff, kDust);
}

const WeaponRegistrar shortSaw({
    .type = GameItemTypeEnum::ShortCircularSaw,
    .addClass = AddClass<CircularSaw>,
    .design = {{},
               {Mount(), {P::Cylinder, {kShortBladeAt.x, kShortBladeAt.y, 0}, {0.3f, 0.12f, 0.3f}, kFacingZ, Paint::Tier}}},
    .addParts = AddShortSaw,
    .templates = {{kSawDustTemplate, BuildSawDust}},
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
