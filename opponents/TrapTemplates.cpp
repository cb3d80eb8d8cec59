#include "opponents/TrapTemplates.hpp"

#include <memory>

#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Animator.hpp"
#include "foundation/SharedTypes.hpp"
#include "opponents/Ramp.hpp"
#include "opponents/TrapKinds.hpp"

namespace TrapTemplates {

namespace {

using eng::Color;
using eng::PrimitiveType;
using eng::Vector3;

// The stage's ground is 4 deep (z -2 to 2) with its top at y = 0; the camera looks along +z. A
// zone is a slab sunk into the ground whose front stands a little proud of the ground's front
// face, so it reads as a coloured stretch of the road from the side as well as from above.
constexpr float kZoneTop = 0.05f;     // above the ground: a film, not a step
constexpr float kZoneDepth = 0.35f;   // into the ground, the strip seen on its front face
constexpr float kZoneFront = -2.03f;  // just in front of the ground's front face
constexpr float kZoneBack = 1.6f;
constexpr float kRampDepth = 3.0f;    // wider than any truck (parts and wheels stand within z ±0.5)

// A ramp: a slope up, a flat top (maybe none) and a slope down, so trucks from either side drive
// over it. Lengths and heights in world units.
struct RampDesign {
  float length;
  float height;
  float top;
};
// 0 a low bump, 1 a long flat-topped hill, 2 a tall peaked kicker, 3 a short table. The parts of
// a truck's bottom row ride as low as its wheels, so every slope stays under 19 degrees, up which
// a block between two wheels still slides rather than stalls.
constexpr RampDesign kRamps[] = {{2.4f, 0.25f, 0.0f}, {3.0f, 0.35f, 0.8f}, {3.0f, 0.5f, 0.0f}, {2.6f, 0.3f, 0.6f}};
constexpr float kIceLengths[] = {3.0f, 4.0f};
constexpr float kMudLengths[] = {2.4f, 3.2f, 4.0f};
constexpr float kSpikePitLength = 2.4f;
constexpr float kSpringPadLength = 1.4f;
constexpr float kRocketMarkLength = 1.6f;

const Color kRampColor{0.58f, 0.47f, 0.34f, 1};
const Color kRampEdgeColor{0.95f, 0.75f, 0.15f, 1};
const Color kIceColor{0.72f, 0.9f, 1.0f, 1};
const Color kIceShineColor{0.93f, 0.98f, 1.0f, 1};
const Color kMudColor{0.24f, 0.16f, 0.09f, 1};
const Color kMudLumpColor{0.32f, 0.22f, 0.12f, 1};
const Color kPitColor{0.16f, 0.16f, 0.18f, 1};
const Color kSpikeColor{0.7f, 0.72f, 0.76f, 1};
const Color kArmedColor{1, 0, 0, 1};           // the pit's circles while armed
const Color kSpringPassiveColor{0.5f, 0.5f, 0.5f, 1};  // the pad before it has charged
const Color kSpringBaseColor{0.2f, 0.2f, 0.22f, 1};
const Color kWarningColor{0.95f, 0.2f, 0.15f, 1};
const Color kWarningLightColor{1, 0.85f, 0.2f, 1};

std::shared_ptr<eng::Material> Paint(const char* name, Color color) {
  return eng::Material::Create("Standard", name, color);
}

eng::Object* Piece(eng::Object& root, PrimitiveType mesh, Vector3 position, Vector3 scale,
                   const std::shared_ptr<eng::Material>& material, Vector3 euler = {}) {
  eng::Object* o = eng::World::Current().CreateObject("Piece", &root.transform());
  o->SetLayer(root.layer());
  o->transform().SetLocalPosition(position);
  o->transform().SetLocalEulerAngles(euler);
  o->transform().SetLocalScale(scale);
  o->AddComponent<eng::MeshRenderer>(eng::Mesh::Primitive(mesh), material);
  return o;
}

// A zone's slab from x -length/2 to +length/2.
void Slab(eng::Object& root, float length, const std::shared_ptr<eng::Material>& material) {
  const float height = kZoneTop + kZoneDepth;
  Piece(root, PrimitiveType::Box, Vector3(0, kZoneTop - height / 2, (kZoneFront + kZoneBack) / 2),
        Vector3(length, height, kZoneBack - kZoneFront), material);
}

template <class T>
T* AddTrap(eng::Object& root, TrapEnumType type, int id) {
  T* trap = root.AddComponent<T>();
  trap->TrapType = type;
  trap->ID = id;
  return trap;
}

void BuildRamp(eng::Object& root, int id) {
  const RampDesign& d = kRamps[id];
  AddTrap<Ramp>(root, TrapEnumType::Ramp, id);
  root.SetTag(Vornik::Tags::GroundTag);
  root.SetLayer(Vornik::Layers::GroundLayer);

  const float slope = (d.length - d.top) / 2;
  const float hz = kRampDepth / 2;
  std::vector<Vector3> hull;
  for (const float z : {-hz, hz}) {
    hull.emplace_back(-d.length / 2, 0, z);
    hull.emplace_back(d.length / 2, 0, z);
    hull.emplace_back(-d.top / 2, d.height, z);
    if (d.top > 0) hull.emplace_back(d.top / 2, d.height, z);
  }
  auto* collider = root.AddComponent<eng::MeshCollider>();
  collider->SetVertices(std::move(hull));

  // The wedge mesh rises to the left; turned half round it rises to the right.
  static const auto body = Paint("Ramp", kRampColor);
  static const auto edge = Paint("Ramp Edge", kRampEdgeColor);
  const float slopeCentre = (d.top + slope) / 2;
  Piece(root, PrimitiveType::Wedge, Vector3(-slopeCentre, d.height / 2, 0), Vector3(slope, d.height, kRampDepth), body,
        Vector3(0, 180, 0));
  Piece(root, PrimitiveType::Wedge, Vector3(slopeCentre, d.height / 2, 0), Vector3(slope, d.height, kRampDepth), body);
  if (d.top > 0)
    Piece(root, PrimitiveType::Box, Vector3(0, d.height / 2, 0), Vector3(d.top, d.height, kRampDepth), body);
  // A yellow band along the foot of the front face marks the ramp out against the road.
  Piece(root, PrimitiveType::Box, Vector3(0, 0.04f, -hz - 0.01f), Vector3(d.length, 0.08f, 0.02f), edge);
}

void BuildIce(eng::Object& root, int id) {
  const float length = kIceLengths[id];
  AddTrap<Ice>(root, TrapEnumType::Ice, id);
  static const auto ice = Paint("Ice", kIceColor);
  static const auto shine = Paint("Ice Shine", kIceShineColor);
  Slab(root, length, ice);
  // Light streaks across the top, as on polished ice.
  for (const float x : {-length / 4, length / 5})
    Piece(root, PrimitiveType::Box, Vector3(x, kZoneTop + 0.005f, -0.6f), Vector3(length / 5, 0.01f, 1.4f), shine,
          Vector3(0, 30, 0));
}

void BuildMud(eng::Object& root, int id) {
  const float length = kMudLengths[id];
  AddTrap<Mud>(root, TrapEnumType::Mud, id);
  static const auto mud = Paint("Mud", kMudColor);
  static const auto lump = Paint("Mud Lump", kMudLumpColor);
  Slab(root, length, mud);
  for (int i = 0; i < 3; ++i) {
    const float x = length * (-0.3f + 0.3f * static_cast<float>(i));
    Piece(root, PrimitiveType::Sphere, Vector3(x, kZoneTop, -1.5f + 0.9f * static_cast<float>(i % 2)),
          Vector3(0.6f, 0.12f, 0.45f), lump);
  }
}

// ---- the spike pit

// The spikes move along their local y between the pit's three heights (hidden, peeking, raised).
// They hang under a holder scaled so that those heights put the tips just below the road, just
// above it, and up through a wheel of a truck standing on the pit.
constexpr float kSpikeRowScale = 0.58f;
constexpr float kSpikeRowLift = 0.034f;    // the holder's height over the road
constexpr float kSpikeTip = 4.7f;          // the tips' local y in the spikes' frame
constexpr float kSpikeLength = 2.1f;       // raised, the spikes stand on the road
constexpr float kSpikeWidth = 0.3f / kSpikeRowScale;
constexpr float kSpikeDepth = 0.6f / kSpikeRowScale;
constexpr int kSpikeCount = 6;
// The trigger over the pit: up to the trucks' bottom row, as deep as any truck.
constexpr float kSpikeTriggerHeight = 0.8f;
constexpr float kSpikeTriggerDepth = 2.0f;
// The pinned trucks turn about a line at the height of their wheels' hubs.
constexpr float kSpikeAnchorHeight = 0.5f;
constexpr float kSpikeWaveSeconds = 0.6f;
constexpr float kSpikeWaveDegrees = 7;

std::shared_ptr<const eng::AnimatorController> SpikeWaveController() {
  static const auto controller = [] {
    auto wave = std::make_shared<eng::AnimationClip>("Spike Wave", kSpikeWaveSeconds, true);
    auto still = std::make_shared<eng::AnimationClip>("Spike Still", 0.1f, false);
    for (int i = 0; i < kSpikeCount; ++i) {
      const std::string path = "Spike " + std::to_string(i);
      const float lean = (i % 2 == 0 ? 1.0f : -1.0f) * kSpikeWaveDegrees;
      wave->AddTrack(path, eng::AnimatedProperty::LocalEulerAngles,
                     {{0, {0, 0, 0}}, {kSpikeWaveSeconds / 4, {0, 0, lean}}, {kSpikeWaveSeconds * 3 / 4, {0, 0, -lean}},
                      {kSpikeWaveSeconds, {0, 0, 0}}});
      still->AddTrack(path, eng::AnimatedProperty::LocalEulerAngles, {{0, {0, 0, 0}}});
    }
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "Spike";
    c->AddBool(Spike::kWaveBool);
    c->AddState("Still", still);
    c->AddState("Wave", wave);
    c->AddTransition("Still", "Wave").When(Spike::kWaveBool);
    c->AddTransition("Wave", "Still").When(Spike::kWaveBool, eng::AnimatorCondition::Mode::IfNot);
    return c;
  }();
  return controller;
}

// One spike: two wedges back to back, the tip up.
void AddSpikeModel(eng::Object& row, int index, float x, const std::shared_ptr<eng::Material>& metal) {
  eng::Object* spike = eng::World::Current().CreateObject("Spike " + std::to_string(index), &row.transform());
  spike->SetLayer(row.layer());
  spike->transform().SetLocalPosition(Vector3(x, kSpikeTip - kSpikeLength, 0));
  const Vector3 half(kSpikeWidth / 2, kSpikeLength, kSpikeDepth);
  Piece(*spike, PrimitiveType::Wedge, Vector3(kSpikeWidth / 4, kSpikeLength / 2, 0), half, metal);
  Piece(*spike, PrimitiveType::Wedge, Vector3(-kSpikeWidth / 4, kSpikeLength / 2, 0), half, metal, Vector3(0, 180, 0));
}

void BuildSpike(eng::Object& root, int id) {
  auto* spike = AddTrap<Spike>(root, TrapEnumType::Spike, id);
  static const auto pit = Paint("Spike Pit", kPitColor);
  static const auto metal = Paint("Spike", kSpikeColor);
  Slab(root, kSpikePitLength, pit);

  auto* trigger = root.AddComponent<eng::BoxCollider>();
  trigger->SetIsTrigger(true);
  trigger->SetCenter(Vector3(0, kSpikeTriggerHeight / 2 - 0.05f, 0));
  trigger->SetSize(Vector3(kSpikePitLength - 0.2f, kSpikeTriggerHeight, kSpikeTriggerDepth));
  spike->col.Reset(trigger);

  eng::Object* holder = eng::World::Current().CreateObject("Spike Holder", &root.transform());
  holder->transform().SetLocalPosition(Vector3(0, kSpikeRowLift, 0));
  holder->transform().SetLocalScale(Vector3::one() * kSpikeRowScale);
  eng::Object* row = eng::World::Current().CreateObject("Spikes", &holder->transform());
  row->transform().SetLocalPosition(Vector3(0, spike->minHeight, 0));
  const float rowLength = (kSpikePitLength - 0.3f) / kSpikeRowScale;
  for (int i = 0; i < kSpikeCount; ++i)
    AddSpikeModel(*row, i, rowLength * ((static_cast<float>(i) + 0.5f) / kSpikeCount - 0.5f), metal);
  spike->spikeGraphic.Reset(row);
  spike->spikeGraphicAnim.Reset(row->AddComponent<eng::Animator>(SpikeWaveController()));

  // The joints' own body stands still; turned so that the hinges' axis (its local x) runs along z,
  // across the stage, and a pinned truck rocks in the stage's plane only.
  eng::Object* mover = eng::World::Current().CreateObject("Spike Joint Mover", &root.transform());
  mover->transform().SetLocalPosition(Vector3(0, kSpikeAnchorHeight, 0));
  mover->transform().SetLocalEulerAngles(Vector3(0, 90, 0));
  auto* anchor = mover->AddComponent<eng::Rigidbody>();
  anchor->SetIsKinematic(true);
  anchor->SetUseGravity(false);
  spike->spikeJointMover.Reset(mover);

  // The circles at both ends of the pit, each on a material of its own: they turn grey and red.
  for (const float side : {-1.0f, 1.0f}) {
    eng::Object* circle = Piece(root, PrimitiveType::Cylinder, Vector3(side * (kSpikePitLength / 2 - 0.2f), kZoneTop + 0.01f, -1.7f),
                                Vector3(0.3f, 0.02f, 0.3f), Paint("Spike Circle", kArmedColor));
    spike->circles.emplace_back(circle->GetComponent<eng::MeshRenderer>());
  }
}

// ---- the spring

constexpr float kSpringPadTop = 0.14f;      // the pad's hull: a low table trucks drive over
constexpr float kSpringPadFoot = 0.9f;      // longer at its foot than at its top, on both sides
constexpr float kSpringPadDepth = 2.4f;
constexpr float kSpringPlateHeight = 0.06f;
constexpr float kSpringTriggerHeight = 0.8f;  // up to the trucks' bottom row
constexpr float kSpringTriggerDepth = 2.0f;
// A 40-part truck weighs about 28 t, 2 t of it its body: one step of this push per unit of the
// body's mass throws it about half a metre up; a six-part truck of 7.5 t goes a few metres.
constexpr float kSpringPower = 2400;
constexpr float kSpringLaunchSeconds = 0.6f;
constexpr float kSpringLaunchRise = 0.55f;
constexpr Vector3 kSpringCoilRest{1, kSpringPadTop - kSpringPlateHeight - kZoneTop, 1};  // from the base to the plate

std::shared_ptr<const eng::AnimatorController> SpringController() {
  static const auto controller = [] {
    auto launch = std::make_shared<eng::AnimationClip>("Spring Launch", kSpringLaunchSeconds, false);
    const float rest = kSpringPadTop - kSpringPlateHeight / 2;
    launch->AddTrack("Plate", eng::AnimatedProperty::LocalPosition,
                     {{0, {0, rest, 0}}, {0.08f, {0, rest + kSpringLaunchRise, 0}}, {0.25f, {0, rest + kSpringLaunchRise, 0}},
                      {kSpringLaunchSeconds, {0, rest, 0}}});
    const Vector3 stretched(0.8f, kSpringCoilRest.y + kSpringLaunchRise, 0.8f);
    launch->AddTrack("Coil", eng::AnimatedProperty::LocalScale,
                     {{0, kSpringCoilRest}, {0.08f, stretched}, {0.25f, stretched}, {kSpringLaunchSeconds, kSpringCoilRest}});
    launch->AddEvent(kSpringLaunchSeconds, Spring::kLaunchEndEvent);
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "Spring";
    c->AddTrigger(Spring::kLaunchTrigger);
    c->AddState("Idle");
    c->AddState("Launch", launch);
    c->AddTransition("Idle", "Launch").When(Spring::kLaunchTrigger);
    c->AddTransition("Launch", "Idle").ExitTime(1);
    return c;
  }();
  return controller;
}

void BuildSpring(eng::Object& root, int id) {
  auto* spring = AddTrap<Spring>(root, TrapEnumType::Spring, id);
  spring->springPower = kSpringPower;
  root.SetTag(Vornik::Tags::GroundTag);
  root.SetLayer(Vornik::Layers::GroundLayer);
  static const auto base = Paint("Spring Base", kSpringBaseColor);
  static const auto coil = Paint("Spring Coil", kSpikeColor);
  Slab(root, kSpringPadLength + kSpringPadFoot, base);

  std::vector<Vector3> hull;
  const float hz = kSpringPadDepth / 2;
  for (const float z : {-hz, hz})
    for (const float x : {-1.0f, 1.0f}) {
      hull.emplace_back(x * (kSpringPadLength + kSpringPadFoot) / 2, 0, z);
      hull.emplace_back(x * kSpringPadLength / 2, kSpringPadTop, z);
    }
  root.AddComponent<eng::MeshCollider>()->SetVertices(std::move(hull));
  auto* trigger = root.AddComponent<eng::BoxCollider>();
  trigger->SetIsTrigger(true);
  trigger->SetCenter(Vector3(0, kSpringTriggerHeight / 2, 0));
  trigger->SetSize(Vector3(kSpringPadLength, kSpringTriggerHeight, kSpringTriggerDepth));

  eng::Object* graphic = eng::World::Current().CreateObject("Spring Graphic", &root.transform());
  graphic->SetLayer(root.layer());
  // The coil stands on its foot, so stretching it up lifts only its top.
  eng::Object* coilFoot = eng::World::Current().CreateObject("Coil", &graphic->transform());
  coilFoot->SetLayer(root.layer());
  coilFoot->transform().SetLocalPosition(Vector3(0, kZoneTop, 0));
  coilFoot->transform().SetLocalScale(kSpringCoilRest);
  Piece(*coilFoot, PrimitiveType::Cylinder, Vector3(0, 0.5f, 0), Vector3(0.7f, 1, 0.7f), coil);
  // The pad on a material of its own: it turns green and grey.
  eng::Object* plate = Piece(*graphic, PrimitiveType::BevelledBox, Vector3(0, kSpringPadTop - kSpringPlateHeight / 2, 0),
                             Vector3(kSpringPadLength, kSpringPlateHeight, kSpringPadDepth), Paint("Spring Pad", kSpringPassiveColor));
  plate->name = "Plate";
  spring->animGraphM_Renderer.Reset(plate->GetComponent<eng::MeshRenderer>());
  spring->anim.Reset(graphic->AddComponent<eng::Animator>(SpringController()));
}

void BuildRocket(eng::Object& root, int id) {
  AddTrap<NuclearRocket>(root, TrapEnumType::Rocket, id);
  static const auto warning = Paint("Rocket Mark", kWarningColor);
  static const auto light = Paint("Rocket Mark Light", kWarningLightColor);
  // Where the rocket comes down: a red patch with yellow chevrons across it.
  Slab(root, kRocketMarkLength, warning);
  for (const float x : {-0.45f, 0.0f, 0.45f})
    Piece(root, PrimitiveType::Box, Vector3(x, kZoneTop - kZoneDepth / 2, kZoneFront - 0.01f),
          Vector3(0.18f, kZoneDepth, 0.02f), light, Vector3(0, 0, 30));
}

void Build(eng::Object& root, TrapEnumType type, int id) {
  switch (type) {
    case TrapEnumType::Ramp: BuildRamp(root, id); break;
    case TrapEnumType::Rocket: BuildRocket(root, id); break;
    case TrapEnumType::Spring: BuildSpring(root, id); break;
    case TrapEnumType::Spike: BuildSpike(root, id); break;
    case TrapEnumType::Ice: BuildIce(root, id); break;
    case TrapEnumType::Mud: BuildMud(root, id); break;
  }
}

std::vector<TrapPrefab> MakeList() {
  std::vector<TrapPrefab> list;
  auto add = [&list](TrapEnumType type, int variants) {
    for (int id = 0; id < variants; ++id) list.push_back({TemplateName(type, id), type, id});
  };
  add(TrapEnumType::Ramp, static_cast<int>(std::size(kRamps)));
  add(TrapEnumType::Rocket, 1);
  add(TrapEnumType::Spring, 1);
  add(TrapEnumType::Spike, 1);
  add(TrapEnumType::Ice, static_cast<int>(std::size(kIceLengths)));
  add(TrapEnumType::Mud, static_cast<int>(std::size(kMudLengths)));
  return list;
}

}  // namespace

std::string TemplateName(TrapEnumType type, int id) {
  return std::string("Trap ") + TrapEnumTypeName(type) + " " + std::to_string(id);
}

const std::vector<TrapPrefab>& All() {
  static const std::vector<TrapPrefab> list = MakeList();
  return list;
}

void RegisterAll() {
  for (const TrapPrefab& prefab : All()) {
    const TrapEnumType type = prefab.TrapType;
    const int id = prefab.ID;
    eng::World::RegisterTemplate(prefab.TemplateName, [type, id](eng::Object& root) { Build(root, type, id); });
  }
}

}  // namespace TrapTemplates
