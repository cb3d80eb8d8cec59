// The laser part: a tube on a mount (the tier's models) and at its mouth the laser: the orb that
// glows up before each beam, the beam's line with a wave texture that stretches with its length,
// the smoke it cools with, and the marker that burns where the beam strikes.
#include <cmath>
#include <memory>

#include "engine/physics/Collider.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Particles.hpp"
#include "truck/parts/PartDesign.hpp"
#include "truck/parts/WeaponRegistry.hpp"
#include "weapons/laser/LaserBeam.hpp"

namespace PartTemplates {
namespace {

using namespace Vornik::QV::GameItems;
using eng::Color;
using eng::Vector3;
using P = eng::PrimitiveType;

// The beam leaves the tube's mouth along the laser's x axis, which is the way it fires.
constexpr Vector3 kLaserAt{0.42f, 0.15f, 0};
constexpr float kBeamWidth = 0.16f;
constexpr float kWavesPerUnit = 0.8f;
constexpr float kOrbSize = 0.36f;  // the size of the tube's mouth and more, so the charge reads
constexpr float kMarkerRadius = 0.2f;
constexpr float kBurnSize = 0.3f;
// Sparks face the camera, which looks along +z; the smoke rises.
constexpr Vector3 kFacingCamera{0, 180, 0};
constexpr Vector3 kRising{-90, 0, 0};

constexpr Color kBeamRed{1.0f, 0.22f, 0.16f, 1};
constexpr Color kBeamHot{1.0f, 0.7f, 0.45f, 1};

// ---- shared looks: one per look, every laser draws with them (and tiles its own beam copy)

// A white-hot wave on a softer red band, one wave across the texture's width.
std::shared_ptr<eng::Texture2D> WaveTexture() {
  constexpr int kWidth = 32, kHeight = 8;
  auto texture = std::make_shared<eng::Texture2D>(kWidth, kHeight);
  texture->name = "Laser Beam Wave";
  for (int x = 0; x < kWidth; ++x) {
    const float middle = (kHeight - 1) * 0.5f * (1 + 0.7f * std::sin(2 * 3.14159265f * static_cast<float>(x) / kWidth));
    for (int y = 0; y < kHeight; ++y) {
      const float off = std::abs(static_cast<float>(y) - middle);
      texture->SetPixel(x, y, off < 1.2f ? Color(1, 1, 1, 1) : Color(1, 0.75f, 0.7f, 0.6f));
    }
  }
  texture->SetWrapMode(eng::TextureWrapMode::Repeat);
  texture->Apply();
  return texture;
}
const std::shared_ptr<eng::Material>& BeamPaint() {
  static const auto paint = [] {
    auto m = eng::Material::Create("Unlit/Transparent", "Laser Beam");
    m->SetMainTexture(WaveTexture());
    return m;
  }();
  return paint;
}
const std::shared_ptr<eng::Material>& GlowPaint() {
  static const auto paint = eng::Material::Create("Unlit/Color", "Laser Glow", Color(1.0f, 0.35f, 0.3f));
  return paint;
}
// The burning spot is white-hot: in the beam's red it vanished on a red enemy part.
const std::shared_ptr<eng::Material>& BurnPaint() {
  static const auto paint = eng::Material::Create("Unlit/Color", "Laser Burn", Color(1.0f, 0.92f, 0.7f));
  return paint;
}

// ---- effects

eng::ParticleSystem* AddEffect(eng::Object& parent, const char* name, Vector3 at, Vector3 euler) {
  eng::Object* o = AddChild(parent, name, at);
  o->transform().SetLocalEulerAngles(euler);
  o->SetActive(false);
  return o->AddComponent<eng::ParticleSystem>();
}

// The orb: a glowing ball with sparks about it, out of sight until the laser charges.
eng::ParticleSystem* AddOrb(eng::Object& laser) {
  auto* orb = AddEffect(laser, "Powerup Glow", {}, kFacingCamera);
  orb->main.startLifetime = 0.3f;
  orb->main.startSpeed = 0.6f;
  orb->main.startSize = 0.12f;
  orb->main.startColor = kBeamHot;
  orb->main.maxParticles = 40;
  orb->emission.rateOverTime = 60;
  orb->shape.angle = 80;
  orb->shape.radius = 0.08f;
  AddMesh(*orb->gameObject(), P::Sphere, {}, {kOrbSize, kOrbSize, kOrbSize}, {}, GlowPaint());
  orb->transform()->SetLocalScale(Vector3::zero());
  return orb;
}

eng::ParticleSystem* AddSmoke(eng::Object& laser) {
  auto* smoke = AddEffect(laser, "Cooling Smoke", {}, kRising);
  smoke->main.loop = false;
  smoke->main.duration = 1;
  smoke->main.startLifetime = 0.9f;
  smoke->main.startSpeed = 0.5f;
  smoke->main.startSize = 0.16f;
  smoke->main.startColor = Color(0.55f, 0.55f, 0.58f, 0.7f);
  smoke->main.maxParticles = 30;
  smoke->main.simulationSpace = eng::ParticleSystem::SimulationSpace::World;
  smoke->emission.rateOverTime = 24;
  smoke->shape.angle = 15;
  smoke->shape.radius = 0.05f;
  smoke->colorOverLifetime.enabled = true;
  smoke->colorOverLifetime.color.SetKeys({{Color(0.6f, 0.6f, 0.62f), 0}, {Color(0.85f, 0.85f, 0.87f), 1}},
                                         {{0.7f, 0}, {0, 1}});
  return smoke;
}

eng::LineRenderer* AddBeam(eng::Object& laser) {
  eng::Object* o = AddChild(laser, "Laser Line");
  auto* line = o->AddComponent<eng::LineRenderer>();
  line->useWorldSpace = false;
  line->SetPositionCount(2);
  line->SetWidth(kBeamWidth, kBeamWidth);
  line->colorGradient.SetKeys({{kBeamHot, 0}, {kBeamRed, 1}}, {{1, 0}, {1, 1}});
  line->SetSharedMaterial(BeamPaint());
  line->shadowCastingMode = eng::ShadowCastingMode::Off;
  line->receiveShadows = false;
  o->SetActive(false);  // shown while a beam burns
  return line;
}

// The marker where the beam strikes: a burning spot with sparks; its sphere is switched off by the
// marker itself, so nothing meets it. It waits at the tube's mouth, where a beam shows it while
// reaching out for the first time.
void AddMarker(eng::Object& root) {
  eng::Object* o = AddChild(root, "Laser Hit", kLaserAt);
  auto* sphere = o->AddComponent<eng::SphereCollider>();
  sphere->SetRadius(kMarkerRadius);
  sphere->SetIsTrigger(true);
  o->AddComponent<LaserDamager>();
  AddMesh(*o, P::Sphere, {}, {kBurnSize, kBurnSize, kBurnSize}, {}, BurnPaint());
  auto* sparks = AddEffect(*o, "Burn Sparks", {}, kFacingCamera);
  sparks->gameObject()->SetActive(true);
  sparks->main.startLifetime = 0.25f;
  sparks->main.startSpeed = 2.5f;
  sparks->main.startSize = 0.14f;
  sparks->main.startColor = kBeamHot;
  sparks->main.maxParticles = 60;
  sparks->main.simulationSpace = eng::ParticleSystem::SimulationSpace::World;
  sparks->emission.rateOverTime = 90;
  sparks->shape.angle = 70;
  sparks->shape.radius = 0.05f;
  sparks->colorOverLifetime.enabled = true;
  sparks->colorOverLifetime.color.SetKeys({{Color(1.0f, 0.9f, 0.6f), 0}, {Color(0.9f, 0.2f, 0.1f), 1}},
                                          {{1, 0}, {0, 1}});
  o->SetActive(false);  // shown while a beam burns
}

// ---- the laser

void AddLaser(eng::Object& root, GameItem& part, eng::BoxCollider&) {
  auto& laser = static_cast<Laser&>(part);
  AddMarker(root);
  auto* beam = AddBehaviour(root, "Laser Beam", kLaserAt, laser.laserBeams);
  beam->Item.Reset(&part);
  beam->laserRenderer.Reset(AddBeam(*beam->gameObject()));
  beam->lineWidth = kBeamWidth;
  beam->updateLineMaterialTiling = true;
  beam->lineMatTilingValue = kWavesPerUnit;
  beam->powerupGlowFX.Reset(AddOrb(*beam->gameObject()));
  beam->coolDownFX.Reset(AddSmoke(*beam->gameObject()));
}

const WeaponRegistrar registrar({
    .type = GameItemTypeEnum::Laser,
    .addClass = AddClass<Laser>,
    .design = {{},
               {Mount(), {P::Cylinder, {0.1f, 0.15f, 0}, {0.3f, 0.3f, 0.3f}, kAlongX, Paint::Tier},
                {P::Cylinder, {0.2f, 0.15f, 0}, {0.36f, 0.05f, 0.36f}, kAlongX, Paint::Steel},
                {P::Cylinder, {0.36f, 0.15f, 0}, {0.16f, 0.04f, 0.16f}, kAlongX, Paint::Glass}}},
    .addParts = AddLaser,
});

}  // namespace
}  // namespace PartTemplates
