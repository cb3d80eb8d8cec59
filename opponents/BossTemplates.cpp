#include "opponents/BossTemplates.hpp"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Joint.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Animation.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Particles.hpp"
#include "foundation/PhysicsLayers.hpp"
#include "foundation/SharedTypes.hpp"
#include "opponents/Boss1.hpp"
#include "opponents/Boss2.hpp"
#include "opponents/UnderTruckForceCollider.hpp"
#include "truck/parts/GameItemConnectionCreator.hpp"
#include "truck/parts/GameItemClasses.hpp"
#include "truck/parts/PartTemplates.hpp"
#include "truck/driving/TruckBounds.hpp"
#include "truck/driving/TruckController.hpp"
#include "truck/driving/TruckInput.hpp"
#include "truck/driving/TruckMovement.hpp"

namespace BossTemplates {

namespace {

using eng::Color;
using eng::Vector3;
using P = eng::PrimitiveType;
using T = GameItemTypeEnum;
namespace Truck = Vornik::QV::Truck;

// ---- shared pieces

std::shared_ptr<eng::Material> Paint(const std::string& name, Color c) {
  return eng::Material::Create("Standard", name, c);
}

// The boss's own colours, made once per run.
struct Palette {
  std::shared_ptr<eng::Material> hull = Paint("Boss Hull", Color(0.28f, 0.3f, 0.36f));
  std::shared_ptr<eng::Material> trim = Paint("Boss Trim", Color(0.75f, 0.76f, 0.8f));
  std::shared_ptr<eng::Material> dark = Paint("Boss Dark", Color(0.1f, 0.1f, 0.12f));
  std::shared_ptr<eng::Material> gauge = Paint("Boss Battery Bar", Color(0.3f, 0.95f, 0.35f));
  std::shared_ptr<eng::Material> white = Paint("Boss Eye White", Color(0.95f, 0.95f, 0.95f));
  // The two light moods: red while attacking, orange while charging.
  std::shared_ptr<eng::Material> red = Paint("Boss Red", Color(1.0f, 0.12f, 0.08f));
  std::shared_ptr<eng::Material> redCone = Paint("Boss Red Cone", Color(1.0f, 0.3f, 0.25f, 0.35f));
  std::shared_ptr<eng::Material> redTransparent = Paint("Boss Red Glow", Color(1.0f, 0.2f, 0.15f, 0.5f));
  std::shared_ptr<eng::Material> orange = Paint("Boss Orange", Color(1.0f, 0.6f, 0.05f));
  std::shared_ptr<eng::Material> orangeCone = Paint("Boss Orange Cone", Color(1.0f, 0.7f, 0.2f, 0.35f));
  std::shared_ptr<eng::Material> orangeTransparent = Paint("Boss Orange Glow", Color(1.0f, 0.65f, 0.1f, 0.5f));
  std::shared_ptr<eng::Material> yellow = Paint("Boss Yellow", Color(1.0f, 0.92f, 0.02f));
};

const Palette& Colors() {
  static const Palette palette;
  return palette;
}

eng::Object* Child(eng::Object& parent, const std::string& name, Vector3 at = {}) {
  eng::Object* o = eng::World::Current().CreateObject(name, &parent.transform());
  o->transform().SetLocalPosition(at);
  o->SetLayer(parent.layer());
  return o;
}

eng::MeshRenderer* Piece(eng::Object& parent, const std::string& name, P mesh, Vector3 at, Vector3 scale,
                         const std::shared_ptr<eng::Material>& material, Vector3 euler = {}) {
  eng::Object* o = Child(parent, name, at);
  o->transform().SetLocalEulerAngles(euler);
  o->transform().SetLocalScale(scale);
  return o->AddComponent<eng::MeshRenderer>(eng::Mesh::Primitive(mesh), material);
}

// A real part on the boss: made from the part's template, on the enemy side, facing the player
// (who stands to the boss's left), its connectors off (the boss's parts are welded in the
// template, not by the truck builder).
GameItem* AddPart(eng::Object& parent, T type, Vector3 at, ItemLevelType tier, bool isBody) {
  eng::Object* o = eng::World::Current().Instantiate(PartTemplates::TemplateName(type), &parent.transform());
  if (!o) return nullptr;
  o->name = std::string(GameItemTypeName(type));
  o->transform().SetLocalPosition(at);
  auto* item = o->GetComponent<GameItem>();
  item->PlayerTYPE = PlayerType::Enemy;
  item->ItemLevelTYPE = tier;
  item->IsRobotBossBody = isBody;
  item->IsConnectedRobotBossBody = !isBody;
  item->GridPoint = at;
  item->BeforeGridPoint = at;
  item->InverseGraphic();
  for (const auto& connector : item->ConnectionPoints)
    if (GridItemConnector* c = connector.Get()) c->gameObject()->SetActive(false);
  return item;
}

// kg: light enough for the burst's pushes to throw them a few metres.
constexpr float kBurstPieceMass = 5;

// The head that bursts: a handful of heavy pieces where the head stands, hidden until death,
// on the layer that meets only the ground and other thrown-off debris.
eng::Object* AddBurstHead(eng::Object& parent, Vector3 at, Vector3 size, const std::shared_ptr<eng::Material>& paint) {
  eng::Object* burst = Child(parent, "Burst Head", at);
  const Vector3 half = size * 0.25f;
  for (const Vector3 corner : {Vector3(-1, -1, -1), Vector3(1, -1, -1), Vector3(-1, 1, -1), Vector3(1, 1, -1),
                               Vector3(-1, -1, 1), Vector3(1, 1, 1)}) {
    eng::Object* piece = Child(*burst, "Head Piece", Vector3(corner.x * half.x, corner.y * half.y, corner.z * half.z));
    piece->SetLayer(Vornik::PhysicsLayers::ThrownOffLayer);
    piece->transform().SetLocalScale(size * 0.45f);
    piece->AddComponent<eng::MeshRenderer>(eng::Mesh::Primitive(P::BevelledBox), paint);
    piece->AddComponent<eng::Rigidbody>()->SetMass(kBurstPieceMass);
    piece->AddComponent<eng::BoxCollider>();
  }
  burst->SetActive(false);
  return burst;
}

// Four bars in a row, the first child first.
eng::Object* AddBattery(eng::Object& parent, Vector3 at) {
  eng::Object* battery = Child(parent, "Battery", at);
  Piece(parent, "Battery Case", P::Box, at, Vector3(0.7f, 0.16f, 0.06f), Colors().dark);
  for (int i = 0; i < 4; ++i)
    Piece(*battery, "Bar " + std::to_string(i + 1), P::Box, Vector3(-0.24f + 0.16f * static_cast<float>(i), 0, -0.02f),
          Vector3(0.12f, 0.11f, 0.05f), Colors().gauge);
  return battery;
}

// The monitor's label: the boss's lines, coloured by its mood.
eng::ui::Text* AddMonitorText(eng::Object& parent) {
  eng::Object* o = Child(parent, "Monitor Text");
  auto* text = o->AddComponent<eng::ui::Text>();
  text->text = "I am BOSS!";
  text->color = Color(1, 0, 0, 1);
  return text;
}

// ---- the driving robot

// The robot's attack phases and idle charging phases, seconds: long enough to press the player
// hard, with idle breaks in which a player who keeps attacking gets real damage in.
constexpr MinMax kBoss1AttackPhase{6, 9};
constexpr MinMax kBoss1IdlePhase{3.5f, 5.5f};
constexpr ItemLevelType kBoss1Tier = ItemLevelType::Diamond;

void Weld(GameItem& part, GameItem& to) {
  if (eng::Rigidbody* other = to.GetComponent<eng::Rigidbody>())
    part.gameObject()->AddComponent<eng::FixedJoint>()->SetConnectedBody(other);
}

void SetRigidBody(GameItem& part) {
  if (auto* rb = part.GetComponent<eng::Rigidbody>()) {
    GameItemConnectionCreator::SetMass(part, *rb);
    GameItemConnectionCreator::SetConstraints(part, *rb);
    rb->SetIsKinematic(true);
  }
}

// The head: a steel block with a red visor (the eyes), a lamp at its front with a glow around it
// and a light cone in front, the battery on top. Returns the head object.
eng::Object* AddBoss1Head(eng::Object& body, Boss1& boss) {
  const Palette& c = Colors();
  eng::Object* head = Child(body, "Head", Vector3(0, 2.0f, 0));
  head->transform().SetLocalScale(Vector3(1.3f, 1.3f, 1.3f));
  boss.head.Reset(Piece(*head, "Skull", P::BevelledBox, {}, Vector3(0.85f, 0.6f, 0.8f), c.trim));
  boss.head->SetSharedMaterials({c.trim, c.red});  // the second slot carries the mood's colour
  boss.eyes.Reset(Piece(*head, "Visor", P::Box, Vector3(-0.05f, 0.06f, -0.41f), Vector3(0.62f, 0.14f, 0.04f), c.red));
  boss.headLight_In.Reset(Piece(*head, "Lamp", P::Sphere, Vector3(-0.44f, -0.05f, 0), Vector3(0.2f, 0.2f, 0.2f), c.red));
  boss.headLight_Out.Reset(
      Piece(*head, "Lamp Glow", P::Sphere, Vector3(-0.46f, -0.05f, 0), Vector3(0.34f, 0.34f, 0.34f), c.redTransparent));
  boss.lgiht_cones.emplace_back(Piece(*head, "Light Cone", P::Cylinder, Vector3(-1.05f, -0.12f, 0),
                                      Vector3(0.32f, 0.55f, 0.32f), c.redCone, Vector3(0, 0, 80)));
  Piece(*head, "Antenna", P::Cylinder, Vector3(0.25f, 0.45f, 0), Vector3(0.05f, 0.3f, 0.05f), c.dark);
  Piece(*head, "Antenna Tip", P::Sphere, Vector3(0.25f, 0.62f, 0), Vector3(0.1f, 0.1f, 0.1f), c.red);
  boss.batteryLevels.Reset(AddBattery(*head, Vector3(-0.05f, 0.38f, -0.3f)));
  return head;
}

// The chest panel on the body's face: a frame, the charge icon (shown while charging) and the
// monitor face (shown otherwise), and the monitor's label.
eng::Object* AddChestPanel(eng::Object& body, const Palette& c) {
  eng::Object* panel = Child(body, "Chest Panel", Vector3(0.05f, 0.3f, -0.46f));
  Piece(*panel, "Panel Frame", P::Box, {}, Vector3(0.5f, 0.3f, 0.02f), c.dark);
  eng::MeshRenderer* icon = Piece(*panel, "Charge Icon", P::Wedge, Vector3(0, 0, -0.02f), Vector3(0.18f, 0.24f, 0.03f), c.yellow);
  icon->gameObject()->SetActive(false);
  Piece(*panel, "Monitor Face", P::Box, Vector3(0, 0, -0.02f), Vector3(0.42f, 0.22f, 0.02f), c.red);
  return panel;
}

void BuildBoss1(eng::Object& root) {
  const Palette& c = Colors();
  auto* boss = root.AddComponent<Boss1>();
  boss->waitingSecCurrentStateChangeToIDLE = kBoss1AttackPhase;
  boss->waitingSecCurrentStateChangeToAggressiveAttack = kBoss1IdlePhase;
  boss->red = c.red;
  boss->red_Cone_Light = c.redCone;
  boss->red_Transparent = c.redTransparent;
  boss->orange = c.orange;
  boss->orange_Cone_Light = c.orangeCone;
  boss->orange_Transparent = c.orangeTransparent;

  eng::Object* truck = Child(root, "Boss Truck");
  auto* controller = truck->AddComponent<Truck::TruckController>();
  controller->SetReference(truck->AddComponent<Truck::TruckMovement>())
      .SetReference(truck->AddComponent<Truck::TruckBounds>())
      .SetReference(truck->AddComponent<Truck::TruckInputAI>());
  boss->truckController.Reset(controller);

  // A hull four cells wide on three big wheels, a saw in front under an armoured brow of blocks
  // that shields the body from the player's side, a block over the body carrying the head; the
  // cannons ride fixed on the body, behind the head.
  GameItem* body = AddPart(*truck, T::Body, Vector3(0, 1.5f, 0), kBoss1Tier, true);
  boss->bossBody.Reset(body);
  SetRigidBody(*body);
  struct Placed {
    T type;
    Vector3 at;
  };
  const Placed hull[] = {{T::Block, {-1, 1.5f, 0}},  {T::Block, {1, 1.5f, 0}},   {T::Block, {2, 1.5f, 0}},
                         {T::Block, {-1, 2.5f, 0}},  {T::Block, {0, 2.5f, 0}},   {T::Block, {-2, 2.5f, 0}},
                         {T::Wheel_2, {-1, 0.5f, 0}}, {T::Wheel_2, {1, 0.5f, 0}}, {T::Wheel_2, {2, 0.5f, 0}},
                         {T::ShortCircularSaw, {-2, 1.5f, 0}}};
  for (const Placed& p : hull) {
    GameItem* part = AddPart(*truck, p.type, p.at, kBoss1Tier, false);
    SetRigidBody(*part);
    Weld(*part, *body);
    boss->allConnectedItems->emplace_back(part);
    if (auto* wheel = dynamic_cast<Vornik::QV::GameItems::Wheel*>(part))
      boss->wheelControllers.emplace_back(wheel->GetWheelController());
  }
  for (const float x : {1.0f, 2.0f}) {
    GameItem* gun = AddPart(*body->gameObject(), T::Gun, Vector3(x, 1, 0), kBoss1Tier, false);
    SetRigidBody(*gun);
    boss->allConnectedItems->emplace_back(gun);
  }
  GameItemConnectionCreator::SetGameItemsConnectionID(*boss->allConnectedItems);
  body->ConnectionID = static_cast<int>(boss->allConnectedItems->size());

  eng::Object* head = AddBoss1Head(*body->gameObject(), *boss);
  boss->headOfBoss.Reset(head);
  boss->destructHead.Reset(AddBurstHead(*body->gameObject(), head->transform().localPosition(), Vector3(1.1f, 0.8f, 1.05f), c.trim));
  eng::Object* panel = AddChestPanel(*body->gameObject(), c);
  boss->panelBody.Reset(panel);
  boss->monitorTMP.Reset(AddMonitorText(*panel));
}

// ---- the animated robot

// The attack: the boss charges the player along the ground, stops for a charging pause at the
// player's side, rises and floats back, lands, and pauses again before the next charge.
constexpr float kAttackLength = 8;          // seconds of one attack animation
constexpr float kChargeReach = -7;          // m along x from its fight point
constexpr float kHoverHeight = 0.5f;        // m its rig floats above its fight point
constexpr float kRiseHeight = 3;            // m it rises to on its way back
constexpr float kMidPauseAt = 2;            // the charging pause at the player's side
constexpr float kEndPauseAt = 7.9f;         // the charging pause before the next charge
constexpr float kBoss2PushPower = 9000;     // N·s: a few metres a second on a light truck's body
constexpr ItemLevelType kBoss2Tier = ItemLevelType::Diamond;

std::shared_ptr<const eng::AnimationClip> AttackClip() {
  static const auto clip = [] {
    auto c = std::make_shared<eng::AnimationClip>("Boss2 Attack", kAttackLength, true);
    c->AddTrack("Rig", eng::AnimatedProperty::LocalPosition,
                {{0, {0, kHoverHeight, 0}},
                 {1.5f, {kChargeReach, kHoverHeight, 0}},
                 {kMidPauseAt, {kChargeReach, kHoverHeight, 0}},
                 {3.5f, {kChargeReach * 0.4f, kRiseHeight, 0}},
                 {5.5f, {0, kRiseHeight, 0}},
                 {7, {0, kHoverHeight, 0}},
                 {kAttackLength, {0, kHoverHeight, 0}}});
    c->AddTrack("Rig", eng::AnimatedProperty::LocalEulerAngles,
                {{0, {0, 0, 0}}, {1.2f, {0, 0, 8}}, {kMidPauseAt, {0, 0, 0}}, {5.5f, {0, 0, -6}}, {7, {0, 0, 0}},
                 {kAttackLength, {0, 0, 0}}});
    c->AddEvent(0.05f, "SetForceDirection", -1);
    c->AddEvent(kMidPauseAt, "On_Animation_ChargingState");
    c->AddEvent(5.6f, "SetForceDirection", 1);
    c->AddEvent(kEndPauseAt, "On_Animation_Completed");
    return c;
  }();
  return clip;
}

std::shared_ptr<const eng::AnimatorController> AttackController() {
  static const auto controller = [] {
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "Boss2";
    c->AddBool("Attack");
    c->AddState("Idle");
    c->AddState("Attack", AttackClip());
    c->SetDefaultState("Idle");
    c->AddTransition("Idle", "Attack").When("Attack");
    c->AddTransition("Attack", "Idle").When("Attack", eng::AnimatorCondition::Mode::IfNot);
    return c;
  }();
  return controller;
}

eng::ParticleSystem* AddRocketFire(eng::Object& parent, Vector3 at) {
  eng::Object* o = Child(parent, "Rocket Fire", at);
  o->transform().SetLocalEulerAngles(Vector3(90, 0, 0));  // down
  auto* fire = o->AddComponent<eng::ParticleSystem>();
  fire->main.startLifetime = 0.35f;
  fire->main.startSpeed = 5;
  fire->main.startSize = 0.35f;
  fire->main.startColor = Color(1.0f, 0.65f, 0.15f);
  fire->main.maxParticles = 120;
  fire->main.simulationSpace = eng::ParticleSystem::SimulationSpace::World;
  fire->emission.rateOverTime = 70;
  fire->shape.angle = 12;
  fire->shape.radius = 0.15f;
  fire->colorOverLifetime.enabled = true;
  fire->colorOverLifetime.color.SetKeys({{Color(1.0f, 0.9f, 0.4f), 0}, {Color(0.8f, 0.2f, 0.05f), 1}}, {{1, 0}, {0, 1}});
  o->SetActive(false);
  return fire;
}

// The face: eyes (normal, charging), mouth (frame, charging, normal).
void AddBoss2Face(eng::Object& head, Boss2& boss) {
  const Palette& c = Colors();
  eng::Object* eyes = Child(head, "Eyes", Vector3(-0.05f, 0.08f, -0.42f));
  eng::Object* normalEyes = Child(*eyes, "Normal Eyes");
  eng::Object* chargingEyes = Child(*eyes, "Charging Eyes");
  for (const float x : {-0.18f, 0.18f}) {
    Piece(*normalEyes, "Eye", P::Sphere, Vector3(x, 0, 0), Vector3(0.18f, 0.18f, 0.05f), c.white);
    Piece(*normalEyes, "Pupil", P::Sphere, Vector3(x - 0.03f, 0, -0.03f), Vector3(0.08f, 0.08f, 0.03f), c.red);
    Piece(*chargingEyes, "Charging Eye", P::Box, Vector3(x, 0, 0), Vector3(0.2f, 0.05f, 0.05f), c.yellow);
  }
  chargingEyes->SetActive(false);
  boss.panelEyes.Reset(eyes);

  eng::Object* mouth = Child(head, "Mouth", Vector3(-0.05f, -0.16f, -0.42f));
  Piece(*mouth, "Mouth Frame", P::Box, {}, Vector3(0.44f, 0.14f, 0.02f), c.dark);
  Piece(*mouth, "Charging Mouth", P::Box, Vector3(0, 0, -0.02f), Vector3(0.3f, 0.04f, 0.03f), c.yellow)
      ->gameObject()
      ->SetActive(false);
  Piece(*mouth, "Mouth Grin", P::Box, Vector3(0, 0, -0.02f), Vector3(0.36f, 0.08f, 0.03f), c.red);
  boss.panelMouth.Reset(mouth);
}

void BuildBoss2(eng::Object& root) {
  const Palette& c = Colors();
  auto* boss = root.AddComponent<Boss2>();
  auto* controller = root.AddComponent<Truck::TruckController>();
  controller->SetReference(root.AddComponent<Truck::TruckBounds>());
  boss->truckController.Reset(controller);
  auto* animator = root.AddComponent<eng::Animator>(AttackController());
  animator->SetEnabled(false);  // the fight's start sets it going
  boss->anim.Reset(animator);
  boss->redMat = c.red;
  boss->yellowMat = c.yellow;

  eng::Object* rig = Child(root, "Rig", Vector3(0, kHoverHeight, 0));
  GameItem* body = AddPart(*rig, T::Body, Vector3(0, 1.5f, 0), kBoss2Tier, true);
  boss->bossBody.Reset(body);
  SetRigidBody(*body);
  struct Placed {
    T type;
    Vector3 at;
  };
  // A hull on three block feet, a minigun in front under an armour block, two cannons on the
  // shoulders.
  const Placed parts[] = {{T::Block, {-1, 1.5f, 0}},  {T::Block, {1, 1.5f, 0}},   {T::Block, {0, 0.5f, 0}},
                          {T::Block, {-1, 0.5f, 0}},  {T::Block, {1, 0.5f, 0}},   {T::Block, {-2, 2.5f, 0}},
                          {T::MiniGun, {-2, 1.5f, 0}}, {T::Gun, {-1, 2.5f, 0}},    {T::Gun, {1, 2.5f, 0}}};
  for (const Placed& p : parts) {
    GameItem* part = AddPart(*rig, p.type, p.at, kBoss2Tier, false);
    SetRigidBody(*part);
    boss->allConnectedItems->emplace_back(part);
  }
  GameItemConnectionCreator::SetGameItemsConnectionID(*boss->allConnectedItems);
  body->ConnectionID = static_cast<int>(boss->allConnectedItems->size());

  eng::Object* head = Child(*rig, "Head", Vector3(0, 2.6f, 0));
  Piece(*head, "Skull", P::BevelledBox, {}, Vector3(0.9f, 0.7f, 0.8f), c.hull);
  AddBoss2Face(*head, *boss);
  boss->headOfBoss.Reset(head);
  // A quick look around while charging: left, right past the middle, back.
  boss->headRotationDataList = {{Vector3(0, 0, 25), 0.4f, eng::RotateMode::FastBeyond360, eng::Ease::OutQuad},
                                {Vector3(0, 0, -50), 0.7f, eng::RotateMode::FastBeyond360, eng::Ease::InOutQuad},
                                {Vector3(0, 0, 25), 0.4f, eng::RotateMode::FastBeyond360, eng::Ease::OutQuad}};
  boss->destructHead.Reset(AddBurstHead(*rig, head->transform().localPosition(), Vector3(0.9f, 0.7f, 0.8f), c.hull));
  boss->batteryLevels.Reset(AddBattery(*rig, Vector3(0, 3.1f, -0.2f)));
  boss->dotOnChest.Reset(Piece(*body->gameObject(), "Chest Dot", P::Sphere, Vector3(0.05f, 0.3f, -0.47f),
                               Vector3(0.16f, 0.16f, 0.05f), c.red));
  eng::Object* monitor = Child(*body->gameObject(), "Monitor", Vector3(0.05f, -0.05f, -0.47f));
  boss->monitorTMP.Reset(AddMonitorText(*monitor));

  for (const float x : {-1.0f, 1.0f}) boss->rocketFires.emplace_back(AddRocketFire(*rig, Vector3(x, 0.9f, 0)));

  // The push trigger under the front: a kinematic body of its own, so the animation carries it.
  eng::Object* push = Child(*rig, "Under Truck Force", Vector3(-1.6f, 0.4f, 0));
  push->SetLayer(Vornik::Layers::EnemyLayer);
  push->AddComponent<eng::Rigidbody>()->SetIsKinematic(true);
  auto* trigger = push->AddComponent<eng::BoxCollider>();
  trigger->SetIsTrigger(true);
  trigger->SetSize(Vector3(1.2f, 1.0f, 1.2f));
  auto* force = push->AddComponent<UnderTruckForceCollider>();
  force->forcePower = kBoss2PushPower;
  force->currentDir = -1;
  boss->forceToTruck.Reset(force);
}

}  // namespace

void RegisterAll() {
  eng::World::RegisterTemplate(kBoss1Template, BuildBoss1);
  eng::World::RegisterTemplate(kBoss2Template, BuildBoss2);
}

}  // namespace BossTemplates
