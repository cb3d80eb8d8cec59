// The rocket launcher part: a box on a mount carrying a tilting rack of two tubes; one rocket at a
// time rests on the rack, growing, until it leaves. Its object templates: the rocket ("Rocket
// Missile", a red body with a steel nose and fins), its trail ("Rocket Trail", a stream of fading
// smoke) and its blast ("Rocket Explosion", a burst of sparks).
#include <memory>

#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Particles.hpp"
#include "truck/parts/PartDesign.hpp"
#include "truck/parts/WeaponRegistry.hpp"
#include "weapons/WeaponBlast.hpp"
#include "weapons/rocket/RocketItem.hpp"
#include "weapons/rocket/RocketMissile.hpp"

namespace PartTemplates {
namespace {

using namespace Vornik::QV::GameItems;
using eng::Vector3;
using P = eng::PrimitiveType;

constexpr const char* kRocketTemplate = "Rocket Missile";
constexpr const char* kTrailTemplate = "Rocket Trail";
constexpr const char* kExplosionTemplate = "Rocket Explosion";

// The launcher sits on the box; for a truck facing right it looks along +x, so a rocket's nose
// (minus its right axis) points forward and the rack's tilt about its own z raises it.
constexpr Vector3 kLauncherAt{0, 0.32f, 0};
constexpr Vector3 kFacingRight{0, 180, 0};
constexpr Vector3 kRocketRestAt{0, 0.14f, 0};  // on the rack, in the rack's own axes
constexpr float kRocketRadius = 0.1f;
constexpr float kRocketMass = 1;

// One shared material per look: every rocket and rack draws with the same ones.
const std::shared_ptr<eng::Material>& RocketPaint() {
  static const auto paint = eng::Material::Create("Standard", "Rocket", eng::Color(0.82f, 0.18f, 0.12f));
  return paint;
}
const std::shared_ptr<eng::Material>& RackPaint() {
  static const auto paint = eng::Material::Create("Standard", "Rocket Rack", eng::Color(0.72f, 0.74f, 0.78f));
  return paint;
}
const std::shared_ptr<eng::Material>& DarkPaint() {
  static const auto paint = eng::Material::Create("Standard", "Rocket Fins", eng::Color(0.16f, 0.16f, 0.18f));
  return paint;
}

// The launcher on a Rocket part's root: the rack that tilts, its two tubes, the rest the rockets
// wait on, and the behaviour. Only the part's tier models are mirrored on the enemy's side; the
// part's set-up turns the launcher to face the player.
void AddLauncher(eng::Object& root, GameItem& part, eng::BoxCollider&) {
  auto& rocketPart = static_cast<Rocket&>(part);
  eng::Object* launcher = AddChild(root, "Launcher", kLauncherAt);
  launcher->transform().SetLocalEulerAngles(kFacingRight);
  eng::Object* rack = AddChild(*launcher, "Rack");
  for (float z : {-0.14f, 0.14f})
    AddMesh(*rack, P::Cylinder, {0.02f, 0, z}, {0.2f, 0.3f, 0.2f}, kAlongX, RackPaint());
  AddMesh(*rack, P::Box, {0.02f, -0.04f, 0}, {0.6f, 0.08f, 0.46f}, {}, DarkPaint());
  eng::Object* rest = AddChild(*rack, "Rocket Rest", kRocketRestAt);

  auto* behaviour = launcher->AddComponent<RocketItem>();
  behaviour->Item.Reset(&part);
  behaviour->rotatable.Reset(rack);
  behaviour->missileInstancePoint.Reset(rest);
  behaviour->prefab = kRocketTemplate;
  rocketPart.rockets.emplace_back(behaviour);
}

// The rocket: nose along minus its right axis, a body, and fins at the tail where the trail comes
// out. Kinematic while it rests; gravity never pulls it, its flight sets its speed.
void BuildRocket(eng::Object& root) {
  auto* rb = root.AddComponent<eng::Rigidbody>();
  rb->SetMass(kRocketMass);
  rb->SetUseGravity(false);
  rb->SetIsKinematic(true);
  rb->SetConstraints(eng::RigidbodyConstraints::FreezePositionZ | eng::RigidbodyConstraints::FreezeRotation);
  rb->SetCollisionDetectionMode(eng::CollisionDetectionMode::ContinuousDynamic);
  root.AddComponent<eng::SphereCollider>()->SetRadius(kRocketRadius);
  AddMesh(root, P::Cylinder, {0.03f, 0, 0}, {0.14f, 0.22f, 0.14f}, kAlongX, RocketPaint());
  AddMesh(root, P::Sphere, {-0.19f, 0, 0}, {0.14f, 0.14f, 0.14f}, {}, RackPaint());
  AddMesh(root, P::Wedge, {0.22f, 0, 0}, {0.12f, 0.24f, 0.24f}, {0, 0, 90}, DarkPaint());
  auto* rocket = root.AddComponent<RocketMissile>();
  rocket->Rb.Reset(rb);
  rocket->FXPrefab = kExplosionTemplate;
  rocket->BackFireFXPrefab = kTrailTemplate;
}

void BuildTrail(eng::Object& root) {
  auto* smoke = root.AddComponent<eng::ParticleSystem>();
  smoke->main.loop = true;
  smoke->main.playOnAwake = false;
  smoke->main.duration = 1;
  smoke->main.startLifetime = 0.45f;
  smoke->main.startSpeed = 0.6f;
  smoke->main.startSize = 0.16f;
  smoke->main.startColor = eng::Color(1.0f, 0.75f, 0.35f);
  smoke->main.maxParticles = 80;
  smoke->main.simulationSpace = eng::ParticleSystem::SimulationSpace::World;
  smoke->emission.rateOverTime = 90;
  smoke->shape.angle = 12;
  smoke->shape.radius = 0.03f;
  smoke->colorOverLifetime.enabled = true;
  smoke->colorOverLifetime.color.SetKeys({{eng::Color(1.0f, 0.8f, 0.4f), 0}, {eng::Color(0.45f, 0.45f, 0.48f), 1}},
                                         {{0.9f, 0}, {0, 1}});
}

void BuildExplosion(eng::Object& root) {
  Vornik::QV::Weapon::AddBlast(root, {.seconds = 0.15f,
                                      .lifetime = 0.5f,
                                      .speed = 5,
                                      .size = 0.4f,
                                      .color = eng::Color(1.0f, 0.55f, 0.2f),
                                      .maxParticles = 90,
                                      .rate = 500,
                                      .radius = 0.15f,
                                      .hot = eng::Color(1.0f, 0.9f, 0.5f),
                                      .cold = eng::Color(0.5f, 0.12f, 0.05f)});
}

const WeaponRegistrar registrar({
    .type = GameItemTypeEnum::Rocket,
    .addClass = AddClass<Rocket>,
    .design = {{},
               {Mount(), {P::BevelledBox, {0, 0.08f, 0}, {0.6f, 0.32f, 0.6f}, {}, Paint::Tier}}},
    .addParts = AddLauncher,
    .templates = {{kRocketTemplate, BuildRocket}, {kTrailTemplate, BuildTrail}, {kExplosionTemplate, BuildExplosion}},
});

}  // namespace
}  // namespace PartTemplates
