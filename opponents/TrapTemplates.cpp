#include "opponents/TrapTemplates.hpp"

#include <memory>

#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Particles.hpp"
#include "foundation/SharedTypes.hpp"
#include "opponents/Ramp.hpp"
#include "opponents/TrapKinds.hpp"
#include "weapons/WeaponBlast.hpp"
#include "weapons/WeaponContract.hpp"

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
// Big enough to read on a phone at the crawl a tyre keeps on ice or in mud, where few fly.
const Spray kIceFlakes{4, 0.55f, 0.2f, 0.3f, 20, Color(0.95f, 0.99f, 1.0f, 1), Color(0.75f, 0.9f, 1.0f, 0)};
const Spray kMudClods{4, 0.6f, 0.26f, 0.6f, 25, Color(0.58f, 0.39f, 0.19f, 1), Color(0.44f, 0.29f, 0.14f, 0.7f)};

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
// Wide enough that their grey still reads on the dark pit while it rests.
constexpr float kSpikeCircleSize = 0.55f;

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
    eng::Object* circle = Piece(root, PrimitiveType::Cylinder, Vector3(side * (kSpikePitLength / 2 - 0.35f), kZoneTop + 0.01f, -1.55f),
                                Vector3(kSpikeCircleSize, 0.02f, kSpikeCircleSize), Paint("Spike Circle", kArmedColor));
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
// The push goes to the body alone, and every body weighs 2 t whatever the truck: a 40-part truck
// of 27.5 t hops about 0.4 up, a twelve-part one 2, a three-part one of 6 t 6, still within the
// fight's closest view over the road. Much more and a light truck spins onto its roof in the air.
constexpr float kSpringPower = 1600;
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

// ---- the sky rocket

constexpr const char* kRocketBlastTemplate = "Trap Rocket Blast";
const Color kRocketBodyColor{0.86f, 0.88f, 0.9f, 1};
const Color kRocketNoseColor{0.85f, 0.16f, 0.12f, 1};
const Color kRocketFinColor{0.2f, 0.2f, 0.24f, 1};
const Color kRocketBandColor{0.95f, 0.78f, 0.1f, 1};
const Color kRocketSignColor{1.0f, 0.84f, 0.1f, 1};
const Color kRocketMarkColor{0.9f, 0.08f, 0.05f, 1};
// Particle effects face forward; turned so, they face up.
constexpr Vector3 kFacingUp{-90, 0, 0};
// The blast's force per live part. Its impulse meets the body alone, welded to a truck several
// times its mass: at 10 a 40-part truck would fly 30 units up and off the stage. At 2 it rises
// about its own height and rolls a few units away, a six-part one hops half a unit.
constexpr float kRocketForcePerPart = 2;
constexpr float kRocketTriggerRadius = 0.45f;
// It hangs in sight over the stage, below the fight screen's top bar, the seconds before it falls.
constexpr float kRocketSkyHeight = 6;

eng::Object* Child(eng::Object& parent, const char* name, Vector3 position, Vector3 euler = {}) {
  eng::Object* o = eng::World::Current().CreateObject(name, &parent.transform());
  o->transform().SetLocalPosition(position);
  o->transform().SetLocalEulerAngles(euler);
  return o;
}

// The rocket nose down, its tip at the root: a red nose, a white body with a yellow band, fins.
eng::Object* RocketModel(eng::Object& root) {
  static const auto body = Paint("Rocket Body", kRocketBodyColor);
  static const auto nose = Paint("Rocket Nose", kRocketNoseColor);
  static const auto fin = Paint("Rocket Fins", kRocketFinColor);
  static const auto band = Paint("Rocket Band", kRocketBandColor);
  eng::Object* model = Child(root, "Model", Vector3());
  Piece(*model, PrimitiveType::Sphere, Vector3(0, 0.35f, 0), Vector3(0.5f, 0.7f, 0.5f), nose);
  Piece(*model, PrimitiveType::Cylinder, Vector3(0, 0.9f, 0), Vector3(0.5f, 0.55f, 0.5f), body);
  Piece(*model, PrimitiveType::Cylinder, Vector3(0, 0.75f, 0), Vector3(0.52f, 0.05f, 0.52f), band);
  Piece(*model, PrimitiveType::Box, Vector3(0, 1.35f, 0), Vector3(0.95f, 0.4f, 0.06f), fin);
  Piece(*model, PrimitiveType::Box, Vector3(0, 1.35f, 0), Vector3(0.06f, 0.4f, 0.95f), fin);
  model->SetActive(false);  // seen only from its first appearance on
  return model;
}

eng::ParticleSystem* RocketTrail(eng::Object& root) {
  auto* smoke = Child(root, "Trail", Vector3(0, 1.5f, 0), kFacingUp)->AddComponent<eng::ParticleSystem>();
  smoke->main.loop = true;
  smoke->main.playOnAwake = false;
  smoke->main.duration = 1;
  smoke->main.startLifetime = 0.5f;
  smoke->main.startSpeed = 2;
  smoke->main.startSize = 0.35f;
  smoke->main.startColor = Color(1.0f, 0.7f, 0.3f);
  smoke->main.maxParticles = 120;
  smoke->main.simulationSpace = eng::ParticleSystem::SimulationSpace::World;
  smoke->emission.rateOverTime = 100;
  smoke->shape.angle = 10;
  smoke->shape.radius = 0.12f;
  smoke->colorOverLifetime.enabled = true;
  smoke->colorOverLifetime.color.SetKeys({{Color(1.0f, 0.85f, 0.4f), 0}, {Color(0.5f, 0.5f, 0.52f), 1}},
                                         {{0.9f, 0}, {0, 1}});
  return smoke;
}

// The landing mark: red sparks over the blast's reach on the road, livelier as the rocket comes
// down, and the warning sign over them (a yellow diamond with a red mark), hidden until the fall.
eng::ParticleSystem* RocketCircle(eng::Object& root, float reach, eng::Object*& sign) {
  eng::Object* mark = Child(root, "Landing Circle", Vector3(), kFacingUp);
  auto* sparks = mark->AddComponent<eng::ParticleSystem>();
  sparks->main.loop = true;
  sparks->main.playOnAwake = false;
  sparks->main.duration = 1;
  sparks->main.startLifetime = 0.6f;
  sparks->main.startSpeed = 0.5f;
  sparks->main.startSize = 0.25f;
  sparks->main.startColor = kRocketMarkColor;
  sparks->main.maxParticles = 150;
  sparks->main.simulationSpace = eng::ParticleSystem::SimulationSpace::World;
  sparks->emission.rateOverTime = 70;
  sparks->shape.angle = 0;
  sparks->shape.radius = reach;
  sparks->colorOverLifetime.enabled = true;
  sparks->colorOverLifetime.color.SetKeys({{Color(1.0f, 0.35f, 0.2f), 0}, {kRocketMarkColor, 1}}, {{1, 0}, {0, 1}});

  static const auto panel = Paint("Rocket Sign", kRocketSignColor);
  static const auto mark_ = Paint("Rocket Sign Mark", kRocketMarkColor);
  // The mark is turned to face up: its z is the world's up, and the sign is turned back upright.
  sign = Child(*mark, "Warning Sign", Vector3(0, 0, 2.4f), Vector3(90, 0, 0));
  Piece(*sign, PrimitiveType::Box, Vector3(0, 0, 0), Vector3(0.8f, 0.8f, 0.08f), panel, Vector3(0, 0, 45));
  Piece(*sign, PrimitiveType::Box, Vector3(0, 0.08f, -0.06f), Vector3(0.14f, 0.42f, 0.04f), mark_);
  Piece(*sign, PrimitiveType::Box, Vector3(0, -0.27f, -0.06f), Vector3(0.14f, 0.12f, 0.04f), mark_);
  sign->SetActive(false);
  return sparks;
}

void BuildRocketBlast(eng::Object& root) {
  // The root emits nothing: its duration is the effect's life, over which its children burn out.
  auto* life = root.AddComponent<eng::ParticleSystem>();
  life->main.loop = false;
  life->main.duration = 1.3f;
  life->emission.enabled = false;
  Vornik::QV::Weapon::AddBlast(root, {.seconds = 0.2f,
                                      .lifetime = 0.6f,
                                      .speed = 7,
                                      .size = 0.8f,
                                      .color = Color(1.0f, 0.6f, 0.2f),
                                      .maxParticles = 160,
                                      .rate = 800,
                                      .radius = 0.5f,
                                      .hot = Color(1.0f, 0.95f, 0.6f),
                                      .cold = Color(0.45f, 0.1f, 0.04f)});
  auto* smoke = Child(root, "Smoke", Vector3(), kFacingUp)->AddComponent<eng::ParticleSystem>();
  smoke->main.loop = false;
  smoke->main.duration = 0.3f;
  smoke->main.startLifetime = 1.0f;
  smoke->main.startSpeed = 2.5f;
  smoke->main.startSize = 1.1f;
  smoke->main.startColor = Color(0.35f, 0.33f, 0.32f);
  smoke->main.maxParticles = 60;
  smoke->main.simulationSpace = eng::ParticleSystem::SimulationSpace::World;
  smoke->emission.rateOverTime = 200;
  smoke->shape.angle = 50;
  smoke->shape.radius = 0.8f;
  smoke->colorOverLifetime.enabled = true;
  smoke->colorOverLifetime.color.SetKeys({{Color(0.6f, 0.55f, 0.5f), 0}, {Color(0.2f, 0.2f, 0.2f), 1}},
                                         {{0.9f, 0}, {0, 1}});
}

void BuildRocket(eng::Object& root, int id) {
  auto* rocket = AddTrap<NuclearRocket>(root, TrapEnumType::Rocket, id);
  rocket->fbxModel.Reset(RocketModel(root));
  rocket->rocketTrailFX.Reset(RocketTrail(root));
  eng::Object* sign = nullptr;
  rocket->bomBomCircleFX.Reset(RocketCircle(root, rocket->explosionDiametr / 2, sign));
  rocket->exclamation.Reset(sign);
  rocket->explosionFX = kRocketBlastTemplate;
  auto* trigger = root.AddComponent<eng::SphereCollider>();
  trigger->SetCenter(Vector3(0, kRocketTriggerRadius, 0));
  trigger->SetRadius(kRocketTriggerRadius);
  trigger->SetIsTrigger(true);
  trigger->SetEnabled(false);
  rocket->coll.Reset(trigger);
  rocket->hitLayerMask = 1 << Vornik::Layers::GroundLayer;
  rocket->playerMask = Vornik::QV::Weapon::PartMaskOf(PlayerType::Player);
  rocket->enemyMask = Vornik::QV::Weapon::PartMaskOf(PlayerType::Enemy);
  rocket->easeType = eng::Ease::InQuad;  // it gathers speed as it falls
  rocket->explosionForceForOneItem = kRocketForcePerPart;
  rocket->skyPositionY = kRocketSkyHeight;
}

void RegisterRocketEffects() { eng::World::RegisterTemplate(kRocketBlastTemplate, BuildRocketBlast); }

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
  RegisterRocketEffects();
  for (const TrapPrefab& prefab : All()) {
    const TrapEnumType type = prefab.TrapType;
    const int id = prefab.ID;
    eng::World::RegisterTemplate(prefab.TemplateName, [type, id](eng::Object& root) { Build(root, type, id); });
  }
}

}  // namespace TrapTemplates
