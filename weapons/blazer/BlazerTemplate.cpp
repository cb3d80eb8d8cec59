// The blazer part: a drum on a mount, its two lids closed over an arm with a saw cutter at either
// end. Opening, the lids slide apart (each lid's "open" shape), the drum lights up from within and
// crackles, and the arm turns the cutters round twice, each leaving a glowing trail.
//
// The cutters are saw blades tagged "Circul", hidden until they turn, each throwing its own
// sparks; the arm's eased rotation player turns them a full turn a step, on the blazer's call.
#include <memory>
#include <vector>

#include "engine/physics/Collider.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Particles.hpp"
#include "foundation/SharedTypes.hpp"
#include "truck/parts/PartDesign.hpp"
#include "truck/parts/WeaponRegistry.hpp"
#include "weapons/blazer/BlazerItem.hpp"
#include "weapons/saw/CircularSawItem.hpp"
#include "weapons/saw/LongSawEasing.hpp"
#include "weapons/saw/SawPieces.hpp"

namespace PartTemplates {
namespace {

using namespace Vornik::QV::GameItems;
using eng::Color;
using eng::Vector3;
using P = eng::PrimitiveType;

constexpr Vector3 kDrumAt{0, 0.12f, 0};
constexpr Vector3 kLidSize{0.7f, 0.32f, 0.84f};  // deeper than the mount, so the lids close in front of it
constexpr float kArmZ = -0.46f;  // the cutters turn just in front of the lids
constexpr float kCutterReach = 0.45f;  // from the arm's axle to a cutter's centre
constexpr float kCutterRadius = 0.32f;
constexpr float kTurnSeconds = 1;      // one full turn of the cutters
constexpr float kLightRange = 1.8f;
constexpr Color kFlame{1.0f, 0.55f, 0.2f};
// The light's own colour, dim: at full intensity it glows the drum and the road round it warm
// without washing them out.
constexpr Color kGlow{0.4f, 0.22f, 0.08f};
constexpr Color kSpark{0.55f, 0.8f, 1.0f};

// A lid of the drum whose "open" shape slides it away from the axle (up or down) and draws it in.
std::shared_ptr<eng::Mesh> LidMesh(float slide) {
  std::shared_ptr<eng::Mesh> mesh = eng::Mesh::BevelledBox(kLidSize, 0.06f);
  std::vector<Vector3> delta;
  delta.reserve(mesh->vertices().size());
  for (const Vector3& v : mesh->vertices()) delta.emplace_back(-0.3f * v.x, slide - 0.3f * v.y, -0.3f * v.z);
  mesh->AddBlendShapeFrame("open", 100, std::move(delta));
  mesh->name = slide > 0 ? "Blazer Lid Top" : "Blazer Lid Bottom";
  return mesh;
}

const std::shared_ptr<eng::Mesh>& TopLid() {
  static const auto mesh = LidMesh(0.3f);
  return mesh;
}
const std::shared_ptr<eng::Mesh>& BottomLid() {
  static const auto mesh = LidMesh(-0.2f);
  return mesh;
}

const std::shared_ptr<eng::Material>& TrailPaint() {
  static const auto paint = eng::Material::Create("Particles/Additive", "Blazer Trail", Color::white());
  return paint;
}

eng::SkinnedMeshRenderer* AddLid(eng::Object& drum, const char* name, const std::shared_ptr<eng::Mesh>& mesh, float y) {
  eng::Object* o = AddChild(drum, name, Vector3(0, y, 0));
  return o->AddComponent<eng::SkinnedMeshRenderer>(mesh, PaintMaterial(Paint::Steel, ItemLevelType::Plastic));
}

// A cutter at one end of the arm, its front edge (local +x) outward.
CircularSawItem* AddCutter(eng::Object& arm, float side) {
  eng::Object* o = AddChild(arm, "Circul", Vector3(side * kCutterReach, 0, 0));
  if (side < 0) o->transform().SetLocalEulerAngles(Vector3(0, 0, 180));
  o->SetTag(Vornik::Tags::CirculTag);
  auto* edge = o->AddComponent<eng::SphereCollider>();
  edge->SetIsTrigger(true);
  edge->SetRadius(kCutterRadius);
  AddSawDisc(*o, kCutterRadius);
  auto* cutter = o->AddComponent<CircularSawItem>();
  eng::Object* sparks = AddSawSparks(*o, kCutterRadius);
  sparks->SetActive(true);  // a cutter's sparks play and stop; they are never hidden
  cutter->blazerFXList.emplace_back(sparks->GetComponent<eng::ParticleSystem>());
  return cutter;
}

// A fading streak behind a cutter's rim.
eng::Object* AddTrail(eng::Object& arm, float side) {
  eng::Object* o = AddChild(arm, "Trail", Vector3(side * (kCutterReach + kCutterRadius * 0.9f), 0, 0));
  auto* trail = o->AddComponent<eng::TrailRenderer>();
  trail->time = 0.25f;
  trail->minVertexDistance = 0.04f;
  trail->SetWidth(0.1f, 0);
  trail->SetStartColor(Color(kFlame.r, kFlame.g, kFlame.b, 0.9f));
  trail->SetEndColor(Color(kFlame.r, kFlame.g, 0, 0));
  trail->SetSharedMaterial(TrailPaint());
  trail->shadowCastingMode = eng::ShadowCastingMode::Off;
  return o;
}

// Crackling blue sparks round the axle, in front of the drum.
eng::ParticleSystem* AddElectric(eng::Object& drum) {
  eng::Object* o = AddChild(drum, "Electric", Vector3(0, 0, kArmZ - 0.04f));
  auto* p = o->AddComponent<eng::ParticleSystem>();
  p->main.loop = true;
  p->main.playOnAwake = false;
  p->main.duration = 1;
  p->main.startLifetime = 0.15f;
  p->main.startSpeed = 2.2f;
  p->main.startSize = 0.06f;
  p->main.startColor = kSpark;
  p->main.maxParticles = 60;
  p->emission.rateOverTime = 140;
  p->shape.angle = 80;
  p->shape.radius = 0.12f;
  p->colorOverLifetime.enabled = true;
  p->colorOverLifetime.color.SetKeys({{Color::white(), 0}, {kSpark, 1}}, {{1, 0}, {0, 1}});
  return p;
}

eng::Light* AddDrumLight(eng::Object& drum) {
  // Inside the drum, behind the cutters: in front of them it burnt their faces white.
  eng::Object* o = AddChild(drum, "Drum Light", Vector3(0, 0, -0.2f));
  auto* light = o->AddComponent<eng::Light>();
  light->type = eng::LightType::Point;
  light->color = kGlow;
  light->range = kLightRange;
  light->intensity = 0;
  light->shadows = eng::LightShadows::None;
  return light;
}

// One full turn of the cutters a step, clockwise as the camera sees it on the player's side.
LongSawEasing* AddArm(eng::Object& drum, GameItem& part) {
  eng::Object* arm = AddChild(drum, "Cutter Arm", Vector3(0, 0, kArmZ));
  AddPiece(*arm, {P::BevelledBox, {}, {2 * kCutterReach, 0.12f, 0.12f}, {}, Paint::Dark});
  auto* easing = arm->AddComponent<LongSawEasing>();
  easing->gameItem.Reset(&part);
  easing->dontPlayOnStart = true;
  LongSawEasing::RotateEaseSystem turn;
  turn.rotateDuration = kTurnSeconds;
  turn.rotateEaseType = eng::Ease::Linear;
  turn.rotateMode = eng::RotateMode::FastBeyond360;
  turn.addValue = Vector3(0, 0, -360);
  easing->rotateEaseSystems = {turn};
  return easing;
}

void AddDrum(eng::Object& root, GameItem& part, eng::BoxCollider&) {
  auto* blazer = AddBehaviour(root, "Blazer Drum", kDrumAt, static_cast<Blazer&>(part).blazerList);
  eng::Object& drum = *blazer->gameObject();
  blazer->Item.Reset(&part);
  LongSawEasing* easing = AddArm(drum, part);
  blazer->easing.Reset(easing);
  for (float side : {1.0f, -1.0f}) {
    blazer->circularCutters.emplace_back(AddCutter(*easing->gameObject(), side));
    blazer->trails.emplace_back(AddTrail(*easing->gameObject(), side));
  }
  blazer->blazerSkins.emplace_back(AddLid(drum, "Lid Top", TopLid(), kLidSize.y / 2));
  blazer->blazerSkins.emplace_back(AddLid(drum, "Lid Bottom", BottomLid(), -kLidSize.y / 2));
  blazer->electricFX.Reset(AddElectric(drum));
  blazer->pointLight.Reset(AddDrumLight(drum));
}

const WeaponRegistrar registrar({
    .type = GameItemTypeEnum::Blazer,
    .addClass = AddClass<Blazer>,
    // The tier's colour on the drum's back plate and its axle; the lids close in front.
    .design = {{},
               {Mount(), {P::Cylinder, {kDrumAt.x, kDrumAt.y, 0.24f}, {0.74f, 0.06f, 0.74f}, kFacingZ, Paint::Tier},
                {P::Cylinder, {kDrumAt.x, kDrumAt.y, 0}, {0.16f, 0.5f, 0.16f}, kFacingZ, Paint::Tier}}},
    .addParts = AddDrum,
});

}  // namespace
}  // namespace PartTemplates
