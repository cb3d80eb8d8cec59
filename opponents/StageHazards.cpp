#include "opponents/StageHazards.hpp"

#include <memory>
#include <string>

#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Particles.hpp"
#include "foundation/SharedTypes.hpp"
#include "opponents/KillPlace.hpp"
#include "opponents/StageBox.hpp"
#include "opponents/Thorn.hpp"
#include "opponents/ThornController.hpp"
#include "opponents/WallImpuls.hpp"

namespace Vornik::QV::Opponents {

namespace {

using eng::Color;
using eng::PrimitiveType;
using eng::Vector3;

// ---- thorn walls: a steel slab 1 wide from below the ground to 9 up, skulls on the face the
// cameras see (z < 0), and a comb of kill thorns inside that slides out of the inner face.
constexpr Vector3 kWallSize{1, 10, 4};
constexpr float kWallCentreY = 4;
constexpr float kWallMass = 50000;  // trucks ramming it do not shift it
// Closing speed Force x physics step: 80 x 0.02 = 1.6 units a second, so the walls meet about
// eight seconds after they set off.
constexpr float kWallForce = 80;
constexpr float kWallStopDistance = 3;
// The walls travel from 30 apart to StopDistance apart: the indicator's slide spans that trip.
constexpr float kWallTravel = (2 * kThornWallX - kWallStopDistance) / 2;
constexpr Vector3 kKillThornsSize{0.9f, 8.4f, 3.6f};
constexpr float kKillThornsY = -0.5f;  // below the wall's centre: the comb reaches the ground
constexpr float kKillThornsOut = 0.9f;  // the comb's centre from the wall's when open
const Color kWallColor{0.3f, 0.31f, 0.34f, 1};
const Color kStripeColor{0.95f, 0.75f, 0.15f, 1};
const Color kSpikeColor{0.82f, 0.8f, 0.74f, 1};
const Color kSkullColor{0.92f, 0.9f, 0.82f, 1};
const Color kEyeColor{0.08f, 0.06f, 0.06f, 1};

// A row of spikes: boxes turned 45 degrees under a parent stretched along x, so each reads as a
// rhombus pointing out of the wall.
void AddSpikes(eng::World& world, eng::Transform& thorns) {
  auto paint = eng::Material::Create("Standard", "Kill Thorn", kSpikeColor);
  int n = 0;
  for (float y = -kKillThornsSize.y / 2 + 0.45f; y < kKillThornsSize.y / 2; y += 0.85f) {
    for (const float z : {-1.25f, 0.0f, 1.25f}) {
      eng::Object* spike = world.CreateObject("Spike " + std::to_string(n++), &thorns);
      spike->transform().SetLocalPosition(Vector3(0, y, z));
      spike->transform().SetLocalScale(Vector3(0.8f, 0.42f, 0.5f));  // tips 0.4 either side
      eng::Object* model = world.CreateObject("Spike Model", &spike->transform());
      model->transform().SetLocalEulerAngles(Vector3(0, 0, 45));
      model->transform().SetLocalScale(Vector3(0.707f, 0.707f, 1));
      auto* renderer = model->AddComponent<eng::MeshRenderer>(eng::Mesh::Primitive(PrimitiveType::Box), paint);
      renderer->shadowCastingMode = eng::ShadowCastingMode::Off;
    }
  }
}

// A skull on the wall's face; its head is the renderer that turns red.
eng::MeshRenderer* AddSkull(eng::World& world, eng::Transform& wall, float y) {
  const float face = -kWallSize.z / 2 - 0.15f;
  eng::MeshRenderer* head = AddStageModel(world, wall, "Skull", {PrimitiveType::Sphere, Vector3(0, y, face),
                                                                 Vector3(0.8f, 0.85f, 0.3f), kSkullColor, {}});
  AddStageModel(world, wall, "Skull Jaw",
                {PrimitiveType::Box, Vector3(0, y - 0.4f, face), Vector3(0.45f, 0.25f, 0.25f), kSkullColor, {}});
  for (const float x : {-0.17f, 0.17f})
    AddStageModel(world, wall, "Skull Eye",
                  {PrimitiveType::Sphere, Vector3(x, y + 0.05f, face - 0.14f), Vector3(0.2f, 0.22f, 0.08f), kEyeColor, {}});
  return head;
}

// ---- the kill zone: from 4 under the ground down, far beyond both ends of the slab.
constexpr Vector3 kKillZoneCentre{0, -24, 0};
constexpr Vector3 kKillZoneSize{400, 20, 80};

// ---- the arena walls: in front of the thorn walls, a little lower, throwing back and up.
constexpr float kArenaWallX = 14.1f;
constexpr Vector3 kArenaWallSize{0.8f, 8, 4};
// Impulse per part: a truck of n parts weighs roughly n x 1000, so each part's share gives the
// truck a throw of a few units a second.
constexpr float kArenaWallPower = 2500;
const Color kArenaWallColor{0.62f, 0.16f, 0.16f, 1};

// ---- tilt roads: low humps a truck drives over, between the start places and the walls, where
// a truck that is pushed back climbs one.
struct Hump {
  const char* name;
  float x, bottom, top, height;
};
constexpr Hump kHumps[] = {{"Tilt Road Left", -12, 4.4f, 1.4f, 0.4f},
                           {"Tilt Road Right", 12, 4.4f, 1.4f, 0.4f},
                           {"Tilt Road Right Low", 12.2f, 4, 2, 0.25f}};
constexpr Hump kDeveloperRamp{"Developer Tilt Road", 0, 8, 2, 0.6f};
constexpr float kRoadDepth = 4;
const Color kRoadColor{0.46f, 0.4f, 0.33f, 1};

eng::Object* AddHump(eng::World& world, eng::Transform& parent, const Hump& hump) {
  eng::Object* road = world.CreateObject(hump.name, &parent);
  road->SetTag(Tags::GroundTag);
  road->SetLayer(Layers::GroundLayer);
  road->transform().SetPosition(Vector3(hump.x, 0, 0));
  std::vector<Vector3> hull;
  for (const float z : {-kRoadDepth / 2, kRoadDepth / 2}) {
    hull.emplace_back(-hump.bottom / 2, 0, z);
    hull.emplace_back(hump.bottom / 2, 0, z);
    hull.emplace_back(-hump.top / 2, hump.height, z);
    hull.emplace_back(hump.top / 2, hump.height, z);
  }
  // Below the ground's top the hull merges with the slab, so no wheel catches its foot.
  for (const float z : {-kRoadDepth / 2, kRoadDepth / 2}) {
    hull.emplace_back(-hump.bottom / 2, -0.2f, z);
    hull.emplace_back(hump.bottom / 2, -0.2f, z);
  }
  road->AddComponent<eng::MeshCollider>()->SetVertices(std::move(hull));

  const float slope = (hump.bottom - hump.top) / 2;
  AddStageModel(world, road->transform(), "Top",
                {PrimitiveType::Box, Vector3(0, hump.height / 2, 0), Vector3(hump.top, hump.height, kRoadDepth),
                 kRoadColor, {}});
  // The wedge mesh falls towards +x; turned half about y it rises.
  for (const float side : {-1.0f, 1.0f})
    AddStageModel(world, road->transform(), side < 0 ? "Rise" : "Fall",
                  {PrimitiveType::Wedge, Vector3(side * (hump.top + slope) / 2, hump.height / 2, 0),
                   Vector3(slope, hump.height, kRoadDepth), kRoadColor, Vector3(0, side < 0 ? 180.0f : 0.0f, 0)});
  road->SetActive(false);
  return road;
}

void BuildArenaWallHit(eng::Object& root) {
  eng::Object* burst = eng::World::Current().CreateObject("Burst", &root.transform());
  burst->transform().SetLocalEulerAngles(Vector3(0, 180, 0));
  auto* sparks = burst->AddComponent<eng::ParticleSystem>();
  sparks->main.loop = false;
  sparks->main.duration = 0.1f;
  sparks->main.startLifetime = 0.4f;
  sparks->main.startSpeed = 5;
  sparks->main.startSize = 0.25f;
  sparks->main.startColor = Color(0.7f, 0.85f, 1);
  sparks->main.maxParticles = 40;
  sparks->main.simulationSpace = eng::ParticleSystem::SimulationSpace::World;
  sparks->emission.rateOverTime = 300;
  sparks->shape.angle = 70;
  sparks->shape.radius = 0.1f;
}

}  // namespace

ThornController* AddThornWall(eng::World& world, eng::Transform& parent, float side) {
  eng::Object* wall = world.CreateObject(side < 0 ? "Thorn Wall Left" : "Thorn Wall Right", &parent);
  wall->SetTag(Tags::ThornTag);
  wall->SetLayer(Layers::GroundLayer);
  wall->transform().SetPosition(Vector3(side * kThornWallX, kWallCentreY, 0));
  auto* rb = wall->AddComponent<eng::Rigidbody>();
  rb->SetMass(kWallMass);
  rb->SetUseGravity(false);
  rb->SetIsKinematic(true);
  // It only ever slides along the stage.
  rb->SetConstraints(eng::RigidbodyConstraints::FreezePositionY | eng::RigidbodyConstraints::FreezePositionZ |
                     eng::RigidbodyConstraints::FreezeRotation);
  wall->AddComponent<eng::BoxCollider>()->SetSize(kWallSize);
  AddStageModel(world, wall->transform(), "Thorn Wall Model", {PrimitiveType::Box, {}, kWallSize, kWallColor, {}});
  for (const float y : {kWallSize.y / 2 - 0.6f, -kWallCentreY + 1.4f})
    AddStageModel(world, wall->transform(), "Stripe",
                  {PrimitiveType::Box, Vector3(0, y, -kWallSize.z / 2 - 0.02f), Vector3(1.02f, 0.45f, 0.05f),
                   kStripeColor, {}});

  auto* controller = wall->AddComponent<ThornController>();
  controller->RB.Reset(rb);
  controller->Direction = Vector3(-side, 0, 0);
  controller->Force = kWallForce;
  controller->StopDistance = kWallStopDistance;
  controller->thornPerDistance = kWallTravel;
  for (const float y : {2.6f, -0.6f}) controller->skullRenderers.emplace_back(AddSkull(world, wall->transform(), y));

  eng::Object* thorns = world.CreateObject("Kill Thorns", &wall->transform());
  thorns->SetTag(Tags::ThornTag);
  thorns->SetLayer(Layers::GroundLayer);
  controller->ClosePosition = Vector3(0, kKillThornsY, 0);
  controller->OpenPosition = Vector3(-side * kKillThornsOut, kKillThornsY, 0);
  thorns->transform().SetLocalPosition(controller->ClosePosition);
  auto* trigger = thorns->AddComponent<eng::BoxCollider>();
  trigger->SetSize(kKillThornsSize);
  trigger->SetIsTrigger(true);
  trigger->SetEnabled(false);
  thorns->AddComponent<Thorn>();
  AddSpikes(world, thorns->transform());
  controller->KillThornTransform.Reset(thorns);
  controller->KillThornCollider.Reset(trigger);
  return controller;
}

void PairThornWalls(ThornController& left, ThornController& right) {
  left.PartnerThorn.Reset(right.gameObject());
  right.PartnerThorn.Reset(left.gameObject());
  left.ThisThornIsTimer = true;
}

eng::Object* AddKillZone(eng::World& world, eng::Transform& parent) {
  eng::Object* zone = world.CreateObject("Kill Zone", &parent);
  zone->SetLayer(Layers::GroundLayer);
  zone->transform().SetPosition(kKillZoneCentre);
  auto* box = zone->AddComponent<eng::BoxCollider>();
  box->SetSize(kKillZoneSize);
  box->SetIsTrigger(true);
  zone->AddComponent<KillPlace>();
  return zone;
}

void AddArenaWalls(eng::World& world, eng::Transform& arena) {
  for (const float side : {-1.0f, 1.0f}) {
    eng::Object* wall = AddStageBox(world, side < 0 ? "Arena Wall Left" : "Arena Wall Right",
                                    Vector3(side * kArenaWallX, kArenaWallSize.y / 2 - 1, 0), kArenaWallSize,
                                    kArenaWallColor);
    wall->transform().SetParent(&arena);
    for (int k = 0; k < 3; ++k)
      AddStageModel(world, wall->transform(), "Bumper",
                    {PrimitiveType::Cylinder, Vector3(-side * 0.45f, -2 + static_cast<float>(k) * 2, 0),
                     Vector3(0.5f, 1.8f, 0.5f), kStripeColor, Vector3(90, 0, 0)});
    auto* impulse = wall->AddComponent<WallImpuls>();
    impulse->direction = Vector3(-side, 0.25f, 0).normalized();
    impulse->power = kArenaWallPower;
    impulse->hitFXPrefab = kArenaWallHitTemplate;
  }
}

std::vector<eng::Object*> AddTiltRoads(eng::World& world, eng::Transform& parent) {
  std::vector<eng::Object*> roads;
  for (const Hump& hump : kHumps) roads.push_back(AddHump(world, parent, hump));
  return roads;
}

eng::Object* AddDeveloperTiltRoad(eng::World& world, eng::Transform& parent) {
  return AddHump(world, parent, kDeveloperRamp);
}

void RegisterStageTemplates() { eng::World::RegisterTemplate(kArenaWallHitTemplate, BuildArenaWallHit); }

}  // namespace Vornik::QV::Opponents
