// The hammer part: a hub on a mount, and an arm that stands up from it with the head at its end.
//
// For a truck facing right the swing turns half round about the vertical, so its quarter turn
// about z brings the head down forward onto what stands in front; the enemy's is turned back to
// face the player. A swing lasts its waits: 1 s before each down swing, as long as the up swing
// before it, and 0.5 s to the up swing, as long as the down swing, so every swing runs its whole
// way, a hit and a return, in 1.5 s.
#include <memory>

#include "engine/physics/Collider.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/ui/Particles.hpp"
#include "truck/parts/PartDesign.hpp"
#include "truck/parts/WeaponRegistry.hpp"
#include "weapons/hammer/HammerItem.hpp"

namespace PartTemplates {
namespace {

using namespace Vornik::QV::GameItems;
using eng::Vector3;
using P = eng::PrimitiveType;

constexpr const char* kHitTemplate = "Hammer Hit";
constexpr Vector3 kPivotAt{0.1f, 0.1f, 0};
constexpr float kArmLength = 0.95f;
constexpr Vector3 kHeadSize{0.45f, 0.3f, 0.6f};
constexpr float kDownSwing = 0.5f, kUpSwing = 1;  // seconds
constexpr float kPush = 9000;                     // impulse up, and away times the direction's x
constexpr float kSpin = 20;                       // times 90, the spin impulse about +z

void AddHammer(eng::Object& root, GameItem& part, eng::BoxCollider&) {
  auto& hammer = static_cast<Hammer&>(part);
  eng::Object* swing = AddChild(root, "Hammer", kPivotAt);
  swing->transform().SetLocalEulerAngles(Vector3(0, 180, 0));  // facing right
  eng::Object* pivot = AddChild(*swing, "Hammer Pivot");
  AddMesh(*pivot, P::BevelledBox, {0, kArmLength * 0.5f, 0}, {0.12f, kArmLength, 0.12f}, {},
          PaintMaterial(Paint::Dark, ItemLevelType::Plastic));
  eng::Object* head = AddChild(*pivot, "Hammer Head", Vector3(0, kArmLength, 0));
  AddMesh(*head, P::BevelledBox, {}, kHeadSize * 0.95f, {}, PaintMaterial(Paint::Steel, ItemLevelType::Plastic));
  auto* reach = head->AddComponent<eng::BoxCollider>();
  reach->SetIsTrigger(true);
  reach->SetSize(kHeadSize);
  reach->SetEnabled(false);  // on the build grid the head touches nothing
  auto* trigger = head->AddComponent<HammerTrigger>();

  auto* item = swing->AddComponent<HammerItem>();
  item->item.Reset(&hammer);
  item->hammer_rotatable_piece.Reset(pivot);
  item->hammer_trigger.Reset(trigger);
  item->fxPrefab = kHitTemplate;
  item->hammer_Rotate_Down_Duration = kDownSwing;
  item->hammer_Rotate_Up_Duration = kUpSwing;
  item->hammer_RotateToDown_WaitDuration = kUpSwing;
  item->hammer_RotateToUp_WaitDuration = kDownSwing;
  item->rotateDownEaseType = eng::Ease::InQuad;  // gathering speed into the blow
  item->rotateUpEaseType = eng::Ease::InOutSine;
  item->forceToTarget = kPush;
  item->torqueToTarget = kSpin;
  hammer.hammerList.emplace_back(item);
  hammer.hammerPieces.emplace_back(swing);
}

// A burst of sparks and grit where the head lands.
void BuildHit(eng::Object& root) {
  eng::Object* sparks = AddChild(root, "Sparks");
  sparks->transform().SetLocalEulerAngles(Vector3(-90, 0, 0));  // up, out of the blow
  auto* p = sparks->AddComponent<eng::ParticleSystem>();
  p->main.loop = false;
  p->main.playOnAwake = true;
  p->main.duration = 0.15f;
  p->main.startLifetime = 0.4f;
  p->main.startSpeed = 3.5f;
  p->main.startSize = 0.12f;
  p->main.gravityModifier = 0.8f;
  p->main.maxParticles = 40;
  p->main.simulationSpace = eng::ParticleSystem::SimulationSpace::World;
  p->emission.rateOverTime = 240;
  p->shape.angle = 80;
  p->shape.radius = 0.1f;
  p->colorOverLifetime.enabled = true;
  p->colorOverLifetime.color.SetKeys({{eng::Color(1.0f, 0.95f, 0.75f), 0}, {eng::Color(0.55f, 0.5f, 0.45f), 1}},
                                     {{1, 0}, {0, 1}});
}

const WeaponRegistrar registrar({
    .type = GameItemTypeEnum::Hammer,
    .addClass = AddClass<Hammer>,
    .design = {{}, {Mount(), {P::Cylinder, kPivotAt, {0.26f, 0.14f, 0.26f}, kFacingZ, Paint::Tier}}},
    .addParts = AddHammer,
    .templates = {{kHitTemplate, BuildHit}},
});

}  // namespace
}  // namespace PartTemplates
