// The minigun part: a drum on a mount (the tier's models), and in front of it the gun: three
// barrels round a turning spindle that glow from steel to red as the gun streams, the muzzle with
// its flash and its cooling smoke, the stream's line with a scrolling dash texture, and the
// sparks where the stream strikes.
#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/Curves.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Animation.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Particles.hpp"
#include "truck/parts/PartDesign.hpp"
#include "truck/parts/WeaponRegistry.hpp"
#include "weapons/minigun/MiniGunItem.hpp"
#include "weapons/minigun/MinigunGetHot.hpp"

namespace PartTemplates {
namespace {

using namespace Vornik::QV::GameItems;
using eng::Color;
using eng::Vector3;
using P = eng::PrimitiveType;

// The gun sits in front of the drum; its barrels run along its x axis, which is the way it fires.
constexpr Vector3 kGunAt{0.05f, 0.15f, 0};
constexpr Vector3 kMuzzleAt{0.52f, 0, 0};
constexpr float kBarrelRing = 0.07f;  // barrels' distance from the spindle
constexpr float kBarrelRadius = 0.032f;
constexpr float kBarrelLength = 0.46f;
constexpr float kBarrelsMiddle = 0.28f;
constexpr float kStreamWidth = 0.07f;
// The impact's sparks face the camera, which looks along +z; the flash leaves along the barrels
// and the smoke rises.
constexpr Vector3 kFacingCamera{0, 180, 0};
constexpr Vector3 kAlongBarrels{0, 90, 0};
constexpr Vector3 kRising{-90, 0, 0};

constexpr Color kSteel{0.72f, 0.74f, 0.78f, 1};
constexpr Color kDarkSteel{0.3f, 0.3f, 0.33f, 1};
constexpr Color kRedHot{1.0f, 0.18f, 0.08f, 1};
constexpr Color kOrangeHot{0.9f, 0.35f, 0.1f, 1};

// ---- shared looks: one per look, every gun draws with them (and colours its own copies)

const std::shared_ptr<eng::Material>& BarrelPaint() {
  static const auto paint = eng::Material::Create("Standard", "Minigun Barrel", kSteel);
  return paint;
}
const std::shared_ptr<eng::Material>& CollarPaint() {
  static const auto paint = eng::Material::Create("Standard", "Minigun Collar", kDarkSteel);
  return paint;
}

// Bright dashes with clear gaps: one dash a unit of stream once the gun tiles it by its length.
std::shared_ptr<eng::Texture2D> DashTexture() {
  constexpr int kWidth = 16, kDash = 10;
  auto texture = std::make_shared<eng::Texture2D>(kWidth, 2);
  texture->name = "Minigun Stream Dashes";
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < 2; ++y) texture->SetPixel(x, y, x < kDash ? Color(1, 0.95f, 0.65f, 1) : Color(1, 0.8f, 0.3f, 0));
  texture->SetWrapMode(eng::TextureWrapMode::Repeat);
  texture->Apply();
  return texture;
}
const std::shared_ptr<eng::Material>& StreamPaint() {
  static const auto paint = [] {
    auto m = eng::Material::Create("Unlit/Transparent", "Minigun Stream");
    m->SetMainTexture(DashTexture());
    return m;
  }();
  return paint;
}

// Three barrels round the x axis (sub-mesh 0) and the two collars that hold them (sub-mesh 1).
const std::shared_ptr<eng::Mesh>& BarrelsMesh() {
  static const auto mesh = [] {
    std::vector<Vector3> vertices, normals;
    std::vector<eng::Vector2> uv;
    std::vector<int> barrels, collars;
    const eng::Quaternion alongX = eng::Quaternion::Euler(kAlongX);
    auto add = [&](const eng::Mesh& piece, Vector3 at, std::vector<int>& into) {
      const int base = static_cast<int>(vertices.size());
      for (int i = 0; i < piece.vertexCount(); ++i) {
        vertices.push_back(alongX * piece.vertices()[i] + at);
        normals.push_back(i < static_cast<int>(piece.normals().size()) ? alongX * piece.normals()[i] : Vector3());
        uv.push_back(i < static_cast<int>(piece.uv().size()) ? piece.uv()[i] : eng::Vector2());
      }
      for (int index : piece.GetTriangles(0)) into.push_back(base + index);
    };
    const auto barrel = eng::Mesh::Cylinder(kBarrelRadius, kBarrelLength, 12);
    for (int i = 0; i < 3; ++i) {
      const float a = (90.0f + 120.0f * static_cast<float>(i)) * eng::Mathf::Deg2Rad;
      add(*barrel, {kBarrelsMiddle, kBarrelRing * std::sin(a), kBarrelRing * std::cos(a)}, barrels);
    }
    const auto collar = eng::Mesh::Cylinder(kBarrelRing + kBarrelRadius + 0.01f, 0.05f, 16);
    add(*collar, {kBarrelsMiddle - 0.15f, 0, 0}, collars);
    add(*collar, {kBarrelsMiddle + 0.17f, 0, 0}, collars);
    auto m = std::make_shared<eng::Mesh>();
    m->name = "Minigun Barrels";
    m->SetVertices(std::move(vertices));
    m->SetNormals(std::move(normals));
    m->SetUV(std::move(uv));
    m->SetSubMeshCount(2);
    m->SetTriangles(std::move(barrels), 0);
    m->SetTriangles(std::move(collars), 1);
    m->RecalculateBounds();
    return m;
  }();
  return mesh;
}

// The barrels' states: at rest, a short turn when the gun arms, spinning while it streams and
// slowing to a stop after each burst; they stand still for good once the part has died.
const std::shared_ptr<const eng::AnimatorController>& BarrelsController() {
  static const std::shared_ptr<const eng::AnimatorController> controller = [] {
    using Mode = eng::AnimatorCondition::Mode;
    auto turn = [](const char* name, float length, bool loop, std::vector<std::pair<float, Vector3>> keys) {
      auto clip = std::make_shared<eng::AnimationClip>(name, length, loop);
      clip->AddTrack("Spin", eng::AnimatedProperty::LocalEulerAngles, keys);
      return clip;
    };
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "Minigun Barrels";
    c->AddTrigger("Begin");
    c->AddTrigger("Idle");
    c->AddBool("Is Play");
    c->AddBool("Is Stop");
    c->AddState("Rest");
    c->AddState("Arm", turn("Minigun Arm", 0.4f, false, {{0, {}}, {0.4f, {120, 0, 0}}}));
    c->AddState("Ready");
    c->AddState("Spin", turn("Minigun Spin", 0.15f, true, {{0, {}}, {0.15f, {360, 0, 0}}}));
    c->AddState("Wind Down",
                turn("Minigun Wind Down", 0.6f, false, {{0, {}}, {0.2f, {180, 0, 0}}, {0.4f, {300, 0, 0}}, {0.6f, {360, 0, 0}}}));
    c->AddState("Stopped");
    c->AddAnyStateTransition("Stopped").When("Is Stop");
    c->AddAnyStateTransition("Spin").When("Is Play").When("Is Stop", Mode::IfNot);
    c->AddAnyStateTransition("Wind Down").When("Idle").When("Is Stop", Mode::IfNot);
    c->AddAnyStateTransition("Arm").When("Begin").When("Is Stop", Mode::IfNot);
    c->AddTransition("Spin", "Wind Down").When("Is Play", Mode::IfNot);
    c->AddTransition("Arm", "Ready").ExitTime(1);
    c->AddTransition("Wind Down", "Ready").ExitTime(1);
    return c;
  }();
  return controller;
}

// ---- effects

eng::ParticleSystem* AddEffect(eng::Object& parent, const char* name, Vector3 at, Vector3 euler) {
  eng::Object* o = AddChild(parent, name, at);
  o->transform().SetLocalEulerAngles(euler);
  o->SetActive(false);
  return o->AddComponent<eng::ParticleSystem>();
}

eng::ParticleSystem* AddImpact(eng::Object& root) {
  auto* sparks = AddEffect(root, "Minigun Impact", {}, kFacingCamera);
  sparks->main.duration = 0.5f;
  sparks->main.startLifetime = 0.2f;
  sparks->main.startSpeed = 3;
  sparks->main.startSize = 0.12f;
  sparks->main.startColor = Color(1.0f, 0.85f, 0.35f);
  sparks->main.maxParticles = 80;
  sparks->main.simulationSpace = eng::ParticleSystem::SimulationSpace::World;
  sparks->emission.rateOverTime = 120;
  sparks->shape.angle = 70;
  sparks->shape.radius = 0.05f;
  sparks->colorOverLifetime.enabled = true;
  sparks->colorOverLifetime.color.SetKeys({{Color(1.0f, 0.9f, 0.5f), 0}, {Color(0.8f, 0.25f, 0.05f), 1}},
                                          {{1, 0}, {0, 1}});
  return sparks;
}

eng::ParticleSystem* AddFlash(eng::Object& muzzle) {
  auto* flash = AddEffect(muzzle, "Muzzle Flash", {}, kAlongBarrels);
  flash->main.duration = 0.5f;
  flash->main.startLifetime = 0.06f;
  flash->main.startSpeed = 2;
  flash->main.startSize = 0.18f;
  flash->main.startColor = Color(1.0f, 0.9f, 0.45f);
  flash->main.maxParticles = 30;
  flash->emission.rateOverTime = 90;
  flash->shape.angle = 20;
  flash->shape.radius = 0.02f;
  return flash;
}

eng::ParticleSystem* AddSmoke(eng::Object& muzzle) {
  auto* smoke = AddEffect(muzzle, "Cooling Smoke", {}, kRising);
  smoke->main.loop = false;
  smoke->main.duration = 1;
  smoke->main.startLifetime = 0.8f;
  smoke->main.startSpeed = 0.5f;
  smoke->main.startSize = 0.14f;
  smoke->main.startColor = Color(0.55f, 0.55f, 0.58f, 0.7f);
  smoke->main.maxParticles = 30;
  smoke->main.simulationSpace = eng::ParticleSystem::SimulationSpace::World;
  smoke->emission.rateOverTime = 20;
  smoke->shape.angle = 15;
  smoke->shape.radius = 0.04f;
  smoke->colorOverLifetime.enabled = true;
  smoke->colorOverLifetime.color.SetKeys({{Color(0.6f, 0.6f, 0.62f), 0}, {Color(0.8f, 0.8f, 0.82f), 1}},
                                         {{0.7f, 0}, {0, 1}});
  return smoke;
}

eng::LineRenderer* AddStream(eng::Object& root) {
  eng::Object* o = AddChild(root, "Minigun Stream");
  auto* line = o->AddComponent<eng::LineRenderer>();
  line->useWorldSpace = false;
  line->SetPositionCount(2);
  line->SetWidth(kStreamWidth, kStreamWidth * 0.6f);
  line->colorGradient.SetKeys({{Color(1.0f, 0.95f, 0.7f), 0}, {Color(1.0f, 0.6f, 0.2f), 1}}, {{1, 0}, {1, 1}});
  line->SetSharedMaterial(StreamPaint());
  line->shadowCastingMode = eng::ShadowCastingMode::Off;
  line->receiveShadows = false;
  o->SetActive(false);  // shown while a fight runs
  return line;
}

// ---- the gun

void AddMinigun(eng::Object& root, GameItem& part, eng::BoxCollider&) {
  auto& minigun = static_cast<Minigun&>(part);
  eng::Object* gunObject = AddChild(root, "Minigun", kGunAt);
  auto* gun = gunObject->AddComponent<MiniGunItem>();
  gun->Item.Reset(&part);
  // Every frame of a burst is a hit tick: the gun deals its damage per second of streaming.
  gun->missileInstance_Interval = 0;

  eng::Object* spin = AddChild(*gunObject, "Spin");
  auto* barrels = spin->AddComponent<eng::MeshRenderer>(BarrelsMesh());
  barrels->SetSharedMaterials({BarrelPaint(), CollarPaint()});
  auto* glow = gunObject->AddComponent<MinigunGetHot>();
  glow->rotatableMesh.Reset(barrels);
  glow->materialColorControllers = {{kSteel, kRedHot}, {kDarkSteel, kOrangeHot}};
  gun->minigunGetHotGraphic.Reset(glow);
  gun->anim.Reset(gunObject->AddComponent<eng::Animator>(BarrelsController()));

  eng::Object* muzzle = AddChild(*gunObject, "Muzzle", kMuzzleAt);
  gun->missileInstancePoint.Reset(muzzle);
  gun->minigunFiringFX.Reset(AddFlash(*muzzle));
  gun->coolDownFX.Reset(AddSmoke(*muzzle));
  gun->explosionFX.Reset(AddImpact(root));
  gun->missileRenderer.Reset(AddStream(root));
  minigun.miniGuns.emplace_back(gun);
}

const WeaponRegistrar registrar({
    .type = GameItemTypeEnum::MiniGun,
    .addClass = AddClass<Minigun>,
    .design = {{}, {Mount(), {P::Cylinder, {0.05f, 0.15f, 0}, {0.34f, 0.22f, 0.34f}, kAlongX, Paint::Tier}}},
    .addParts = AddMinigun,
});

}  // namespace
}  // namespace PartTemplates
