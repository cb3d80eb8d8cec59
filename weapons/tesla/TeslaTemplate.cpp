// The tesla part: a coil of steel rings on a mount (the tier's models), and over it the gun with
// its ball: a glowing sphere in a crackle of sparks while it waits and flies, and a discharge that
// breaks out of it on the struck truck.
#include <memory>

#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/ui/Particles.hpp"
#include "truck/parts/PartDesign.hpp"
#include "truck/parts/WeaponRegistry.hpp"
#include "weapons/tesla/TeslaGunItem.hpp"

namespace PartTemplates {
namespace {

using namespace Vornik::QV::GameItems;
using eng::Color;
using eng::Vector3;
using P = eng::PrimitiveType;

constexpr Vector3 kGunAt{0, 0.42f, 0};
constexpr Vector3 kBallRest{0, 0.2f, 0};  // over the coil's top, in the gun's axes
constexpr float kBallSize = 0.34f;  // any smaller and it is lost in flight on a phone
constexpr Vector3 kFacingCamera{0, 180, 0};

constexpr Color kElectricBlue{0.45f, 0.8f, 1.0f, 1};
constexpr Color kWhiteHot{0.9f, 0.97f, 1.0f, 1};

// One shared look: every ball glows with it.
const std::shared_ptr<eng::Material>& BallPaint() {
  static const auto paint = eng::Material::Create("Unlit/Color", "Tesla Ball", kElectricBlue);
  return paint;
}

eng::ParticleSystem* AddEffect(eng::Object& parent, const char* name) {
  eng::Object* o = AddChild(parent, name);
  o->transform().SetLocalEulerAngles(kFacingCamera);
  return o->AddComponent<eng::ParticleSystem>();
}

// The crackle about the ball while it waits and flies.
eng::ParticleSystem* AddGlow(eng::Object& ball) {
  auto* glow = AddEffect(ball, "Electric Ball");
  glow->main.startLifetime = 0.2f;
  glow->main.startSpeed = 1.2f;
  glow->main.startSize = 0.13f;
  glow->main.startColor = kWhiteHot;
  glow->main.maxParticles = 50;
  glow->emission.rateOverTime = 90;
  glow->shape.angle = 90;
  glow->shape.radius = 0.12f;
  glow->colorOverLifetime.enabled = true;
  glow->colorOverLifetime.color.SetKeys({{kWhiteHot, 0}, {kElectricBlue, 1}}, {{1, 0}, {0, 1}});
  return glow;
}

// The discharge over the struck truck: a wide, bright burst of sparks for the stun's length.
eng::ParticleSystem* AddDischarge(eng::Object& ball) {
  auto* discharge = AddEffect(ball, "Electric Discharge");
  discharge->main.loop = false;
  discharge->main.duration = 1.5f;
  discharge->main.startLifetime = 0.35f;
  discharge->main.startSpeed = 4;
  discharge->main.startSize = 0.16f;
  discharge->main.startColor = kWhiteHot;
  discharge->main.maxParticles = 150;
  discharge->main.simulationSpace = eng::ParticleSystem::SimulationSpace::World;
  discharge->emission.rateOverTime = 120;
  discharge->shape.angle = 90;
  discharge->shape.radius = 0.4f;
  discharge->colorOverLifetime.enabled = true;
  discharge->colorOverLifetime.color.SetKeys({{kWhiteHot, 0}, {kElectricBlue, 1}}, {{1, 0}, {0, 1}});
  discharge->gameObject()->SetActive(false);
  return discharge;
}

void AddTesla(eng::Object& root, GameItem& part, eng::BoxCollider&) {
  auto& tesla = static_cast<Teslagun&>(part);
  auto* gun = AddBehaviour(root, "Tesla Gun", kGunAt, tesla.teslaGunList);
  gun->item.Reset(&part);
  gun->thunderBeginPos = kBallRest;
  eng::Object* ball = AddChild(*gun->gameObject(), "Thunder", kBallRest);
  auto* thunder = ball->AddComponent<TeslaGunThunder>();
  AddMesh(*ball, P::Sphere, {}, {kBallSize, kBallSize, kBallSize}, {}, BallPaint());
  thunder->electricBallFX.Reset(AddGlow(*ball));
  thunder->electricFX.Reset(AddDischarge(*ball));
  ball->SetActive(false);  // shown when a strike sequence calls it
  gun->thunder.Reset(thunder);
}

const WeaponRegistrar registrar({
    .type = GameItemTypeEnum::TeslaGun,
    .addClass = AddClass<Teslagun>,
    .design = {{},
               {Mount(), {P::Cylinder, {0, 0.15f, 0}, {0.26f, 0.22f, 0.26f}, {}, Paint::Tier},
                {P::Cylinder, {0, 0.1f, 0}, {0.38f, 0.03f, 0.38f}, {}, Paint::Steel},
                {P::Cylinder, {0, 0.2f, 0}, {0.34f, 0.03f, 0.34f}, {}, Paint::Steel},
                {P::Cylinder, {0, 0.3f, 0}, {0.3f, 0.03f, 0.3f}, {}, Paint::Steel},
                {P::Sphere, {0, 0.4f, 0}, {0.16f, 0.16f, 0.16f}, {}, Paint::Steel}}},
    .addParts = AddTesla,
});

}  // namespace
}  // namespace PartTemplates
