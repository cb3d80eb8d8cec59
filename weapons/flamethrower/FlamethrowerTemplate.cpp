// The flamethrower part: a tank on a mount with a nozzle, the pipe collider the other weapons hit,
// and the flame it throws.
//
// The flame turns about the nozzle's axis over the part's middle, so its animation turns it round
// to face the player on the enemy's side, where the models are mirrored about that same middle.
// It is hidden on the build grid; its trigger reaches forward from the nozzle's tip, and its
// breath throws world-space fire along it.
#include <memory>

#include "engine/physics/Collider.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/ui/Animation.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Particles.hpp"
#include "foundation/SharedTypes.hpp"
#include "truck/parts/PartDesign.hpp"
#include "truck/parts/WeaponRegistry.hpp"
#include "weapons/flamethrower/FireGunItem.hpp"

namespace PartTemplates {
namespace {

using namespace Vornik::QV::GameItems;
using eng::Vector3;
using P = eng::PrimitiveType;

constexpr float kNozzleHeight = 0.15f;
constexpr float kNozzleTip = 0.46f;   // along the flame's axis, from the part's middle
constexpr float kReach = 1.5f;        // how far the flame burns past the tip
constexpr float kWaver = 5;           // degrees the burning flame sways up and down
constexpr float kWaverPeriod = 0.8f;  // seconds of one sway
constexpr float kIgnite = 0.1f;       // seconds of the lighting pose before the flame sways
constexpr const char* kFxName = "Flame FX";
// The fire is thrown just in front of the parts' faces, towards the camera, so the part it burns
// does not hide it: the effect's depth is flipped with the enemy's turn.
constexpr float kFxDepth = -0.55f;

// The flame's poses: it lights as its animation begins, then sways; the enemy's flame is turned
// round about the vertical, its effect kept on the camera's side.
std::shared_ptr<const eng::AnimatorController> FlameController() {
  static const auto controller = [] {
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "Flame";
    c->AddBool(FireGunItem::kEnemyParameter);
    for (const auto& [side, yaw] : {std::pair{"Player", 0.0f}, std::pair{"Enemy", 180.0f}}) {
      const Vector3 fxAt(kNozzleTip, 0, yaw == 0 ? kFxDepth : -kFxDepth);
      auto ignite = std::make_shared<eng::AnimationClip>(std::string(side) + " Ignite", kIgnite, false);
      ignite->AddTrack("", eng::AnimatedProperty::LocalEulerAngles, {{0, {0, yaw, 0}}, {kIgnite, {0, yaw, 0}}});
      ignite->AddTrack(kFxName, eng::AnimatedProperty::LocalPosition, {{0, fxAt}, {kIgnite, fxAt}});
      ignite->AddEvent(0, "StartFire");
      auto burn = std::make_shared<eng::AnimationClip>(std::string(side) + " Burn", kWaverPeriod, true);
      burn->AddTrack("", eng::AnimatedProperty::LocalEulerAngles,
                     {{0, {0, yaw, 0}},
                      {kWaverPeriod * 0.25f, {0, yaw, kWaver}},
                      {kWaverPeriod * 0.75f, {0, yaw, -kWaver}},
                      {kWaverPeriod, {0, yaw, 0}}});
      burn->AddTrack(kFxName, eng::AnimatedProperty::LocalPosition, {{0, fxAt}, {kWaverPeriod, fxAt}});
      c->AddState(ignite->name, ignite);
      c->AddState(burn->name, burn);
      c->AddTransition(ignite->name, burn->name).ExitTime(1);
    }
    c->AddTransition("Player Ignite", "Enemy Ignite").When(FireGunItem::kEnemyParameter);
    return std::shared_ptr<const eng::AnimatorController>(c);
  }();
  return controller;
}

// Fire thrown along the breath's forward, from white-hot at the nozzle to smoky red.
void AddBreath(eng::Object& fx) {
  eng::Object* o = AddChild(fx, FireGunItem::kBreathName);
  o->transform().SetLocalEulerAngles(Vector3(0, 90, 0));  // forward along the flame
  auto* p = o->AddComponent<eng::ParticleSystem>();
  p->main.loop = true;
  p->main.playOnAwake = false;
  p->main.duration = 1;
  p->main.startLifetime = 0.35f;
  p->main.startSpeed = kReach / 0.35f;
  p->main.startSize = 0.34f;
  p->main.maxParticles = 80;
  p->main.simulationSpace = eng::ParticleSystem::SimulationSpace::World;
  p->emission.rateOverTime = 140;
  p->shape.angle = 12;
  p->shape.radius = 0.05f;
  p->colorOverLifetime.enabled = true;
  p->colorOverLifetime.color.SetKeys(
      {{eng::Color(1.0f, 0.95f, 0.7f), 0}, {eng::Color(1.0f, 0.55f, 0.1f), 0.4f}, {eng::Color(0.6f, 0.12f, 0.05f), 1}},
      {{1, 0}, {0.9f, 0.5f}, {0, 1}});
}

void AddFlame(eng::Object& root, GameItem& part, eng::BoxCollider&) {
  auto& gun = static_cast<Firegun&>(part);
  // What the other weapons hit in the fight, once the part's own grid collider is off.
  eng::Object* pipe = AddChild(root, "Firegun Pipe");
  pipe->SetTag(Vornik::Tags::FiregunPipeTag);
  auto* pipeBox = pipe->AddComponent<eng::BoxCollider>();
  pipeBox->SetCenter(Vector3(0.05f, -0.05f, 0));
  pipeBox->SetSize(Vector3(0.9f, 0.8f, 0.8f));

  eng::Object* o = AddChild(root, "Flame", Vector3(0, kNozzleHeight, 0));
  auto* reach = o->AddComponent<eng::BoxCollider>();
  reach->SetIsTrigger(true);
  reach->SetCenter(Vector3(kNozzleTip + kReach * 0.5f, 0, 0));
  reach->SetSize(Vector3(kReach, 0.5f, 0.8f));
  reach->SetEnabled(false);
  auto* anim = o->AddComponent<eng::Animator>(FlameController());
  anim->SetEnabled(false);
  eng::Object* fx = AddChild(*o, kFxName, Vector3(kNozzleTip, 0, kFxDepth));
  AddBreath(*fx);
  fx->SetActive(false);
  auto* fire = o->AddComponent<FireGunItem>();
  fire->FireCollider.Reset(reach);
  fire->Anim.Reset(anim);
  fire->FX.Reset(fx);
  o->SetActive(false);
  gun.firegunColliders.emplace_back(o);
}

const WeaponRegistrar registrar({
    .type = GameItemTypeEnum::FireGun,
    .addClass = AddClass<Firegun>,
    .design = {{},
               {Mount(), {P::Cylinder, {-0.05f, 0.12f, 0}, {0.36f, 0.22f, 0.36f}, {}, Paint::Tier},
                {P::Cylinder, {0.3f, kNozzleHeight, 0}, {0.14f, 0.2f, 0.14f}, kAlongX, Paint::Steel},
                {P::Sphere, {kNozzleTip, kNozzleHeight, 0}, {0.12f, 0.12f, 0.12f}, {}, Paint::Glow}}},
    .addParts = AddFlame,
});

}  // namespace
}  // namespace PartTemplates
