#include "opponents/TrapTemplates.hpp"

#include <memory>

#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Particles.hpp"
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

// ---- ice and mud zones

// The trigger over a zone's slab reaches up past the bottom of the wheels' fight boxes however
// the suspension sits, and no higher than the middle of a truck's bottom row, so the zone hears
// its tyres and few other parts. It stands a little into the slab so a tyre pressed down stays in.
constexpr float kZoneTriggerBottom = -0.1f;
constexpr float kZoneTriggerTop = 0.6f;
constexpr float kZoneTriggerDepth = 3.0f;  // across the road: wider than any truck
constexpr int kZoneSprays = 4;             // the tyres it sprays under at once, of both trucks
// Where a spray sits on our wheels: at the tyre's foot, in front of its face so it is seen.
constexpr Vector3 kSprayUnderWheel{0, -0.42f, -0.3f};
constexpr Vector3 kSprayUnderWheel2{0, -0.46f, -0.4f};

// One kind of spray: what flies off a tyre's foot, thrown up and back at the frame's rate.
struct Spray {
  float speed, lifetime, size, gravity, coneAngle;
  Color from, to;
};
const Spray kIceFlakes{3.5f, 0.5f, 0.1f, 0.3f, 20, Color(0.86f, 0.95f, 1.0f, 1), Color(0.7f, 0.88f, 1.0f, 0)};
const Spray kMudClods{3.5f, 0.6f, 0.16f, 0.6f, 25, Color(0.46f, 0.31f, 0.16f, 1), Color(0.33f, 0.22f, 0.11f, 0.7f)};

// The zone's trigger and its hidden pool of sprays; returns the pool.
std::vector<eng::Handle<eng::ParticleSystem>> ZoneParts(eng::Object& root, Ice& zone, float length,
                                                        const Spray& spray) {
  auto* trigger = root.AddComponent<eng::BoxCollider>();
  trigger->SetIsTrigger(true);
  trigger->SetSize(Vector3(length, kZoneTriggerTop - kZoneTriggerBottom, kZoneTriggerDepth));
  trigger->SetCenter(Vector3(0, (kZoneTriggerTop + kZoneTriggerBottom) / 2, 0));
  zone.tire1 = kSprayUnderWheel;
  zone.tire2 = kSprayUnderWheel2;
  std::vector<eng::Handle<eng::ParticleSystem>> pool;
  for (int i = 0; i < kZoneSprays; ++i) {
    eng::Object* o = eng::World::Current().CreateObject("Spray", &root.transform());
    auto* p = o->AddComponent<eng::ParticleSystem>();
    p->main.loop = true;
    p->main.playOnAwake = true;  // shown under a tyre, it sprays
    p->main.startSpeed = spray.speed;
    p->main.startLifetime = spray.lifetime;
    p->main.startSize = spray.size;
    p->main.startColor = spray.from;
    p->main.gravityModifier = spray.gravity;
    p->main.maxParticles = 60;
    p->main.simulationSpace = eng::ParticleSystem::SimulationSpace::World;  // the spray trails behind
    p->emission.rateOverTime = 0;
    p->shape.angle = spray.coneAngle;
    p->shape.radius = 0.12f;
    p->colorOverLifetime.enabled = true;
    p->colorOverLifetime.color.SetKeys({{spray.from, 0}, {spray.to, 1}}, {{spray.from.a, 0}, {spray.to.a, 1}});
    o->SetActive(false);
    pool.emplace_back(p);
  }
  return pool;
}

void BuildIce(eng::Object& root, int id) {
  const float length = kIceLengths[id];
  Ice* zone = AddTrap<Ice>(root, TrapEnumType::Ice, id);
  zone->iceFXs = ZoneParts(root, *zone, length, kIceFlakes);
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
  Mud* zone = AddTrap<Mud>(root, TrapEnumType::Mud, id);
  zone->mudFXs = ZoneParts(root, *zone, length, kMudClods);
  static const auto mud = Paint("Mud", kMudColor);
  static const auto lump = Paint("Mud Lump", kMudLumpColor);
  Slab(root, length, mud);
  for (int i = 0; i < 3; ++i) {
    const float x = length * (-0.3f + 0.3f * static_cast<float>(i));
    Piece(root, PrimitiveType::Sphere, Vector3(x, kZoneTop, -1.5f + 0.9f * static_cast<float>(i % 2)),
          Vector3(0.6f, 0.12f, 0.45f), lump);
  }
}

void BuildSpike(eng::Object& root, int id) {
  AddTrap<Spike>(root, TrapEnumType::Spike, id);
  static const auto pit = Paint("Spike Pit", kPitColor);
  static const auto spike = Paint("Spike", kSpikeColor);
  static const auto circle = Paint("Spike Circle", kArmedColor);
  Slab(root, kSpikePitLength, pit);
  // The tips showing at the pit's front edge; the spikes themselves rest below the road.
  constexpr int kTips = 6;
  for (int i = 0; i < kTips; ++i) {
    const float x = kSpikePitLength * ((static_cast<float>(i) + 0.5f) / kTips - 0.5f);
    Piece(root, PrimitiveType::Wedge, Vector3(x, kZoneTop + 0.06f, -1.7f), Vector3(0.14f, 0.12f, 0.14f), spike,
          Vector3(0, 0, -135));
  }
  // The armed circles at both ends of the pit.
  for (const float side : {-1.0f, 1.0f})
    Piece(root, PrimitiveType::Cylinder, Vector3(side * (kSpikePitLength / 2 - 0.2f), kZoneTop + 0.01f, -1.7f),
          Vector3(0.3f, 0.02f, 0.3f), circle);
}

void BuildSpring(eng::Object& root, int id) {
  AddTrap<Spring>(root, TrapEnumType::Spring, id);
  static const auto base = Paint("Spring Base", kSpringBaseColor);
  static const auto pad = Paint("Spring Pad", kSpringPassiveColor);
  Slab(root, kSpringPadLength + 0.3f, base);
  Piece(root, PrimitiveType::BevelledBox, Vector3(0, kZoneTop + 0.06f, 0), Vector3(kSpringPadLength, 0.12f, 2.4f), pad);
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
