#include "weapons/artillery/ArtilleryTemplate.hpp"

#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Particles.hpp"
#include "foundation/SharedTypes.hpp"
#include "truck/parts/PartDesign.hpp"
#include "truck/parts/WeaponRegistry.hpp"
#include "weapons/Missile.hpp"
#include "weapons/WeaponContract.hpp"
#include "weapons/artillery/ArtilleryGunItem.hpp"
#include "weapons/cannon/CannonTemplate.hpp"

namespace WeaponTemplates {
namespace {

using eng::Vector3;
using PartTemplates::AddChild;
using PartTemplates::Paint;
using P = eng::PrimitiveType;
using namespace Vornik::QV::GameItems;

// A blast of the cannon's size: a shell that lands among the opponent's parts strikes the few it
// falls on, not the whole truck.
constexpr float kShellBlastRadius = 0.9f;
constexpr float kShellRadius = 0.13f;
// Launch speed of the shells and of their preview. With the barrel's tilt growing 3 degrees a unit
// of distance, shells at this speed under the world's gravity land about as far away as the
// opponent's body stands, out to the aimed reach of 10 units.
constexpr float kFirePower = 10.5f;
// The gun sits on the housing; set up for a truck facing right, so a positive tilt leans its
// barrel towards +x.
constexpr Vector3 kGunAt{0, 0.2f, 0};
constexpr Vector3 kFacingRight{0, 180, 0};
constexpr Vector3 kBarrelPivotAt{0, 0.05f, 0};  // on the inner piece
constexpr Vector3 kMuzzleAt{0, 0.5f, 0};        // the barrel's end, in the barrel's own axes
constexpr Vector3 kMuzzleAlongBarrel{0, 0, 90}; // the muzzle's right axis, along which shells leave, up the barrel

void AddMesh(eng::Object& parent, P mesh, Vector3 at, Vector3 scale, Paint paint) {
  PartTemplates::AddMesh(parent, mesh, at, scale, {}, PartTemplates::PaintMaterial(paint, ItemLevelType::Plastic));
}

void BuildShell(eng::Object& root) {
  auto* rb = root.AddComponent<eng::Rigidbody>();
  rb->SetMass(5);
  rb->SetUseGravity(true);
  rb->SetConstraints(eng::RigidbodyConstraints::FreezePositionZ | eng::RigidbodyConstraints::FreezeRotation);
  rb->SetCollisionDetectionMode(eng::CollisionDetectionMode::ContinuousDynamic);
  root.AddComponent<eng::SphereCollider>()->SetRadius(kShellRadius);
  AddMesh(root, P::Sphere, {}, {0.26f, 0.26f, 0.26f}, Paint::Dark);
  // Smoke left in the air behind the shell; it stays to thin out when the shell bursts.
  eng::Object* trail = AddChild(root, "Trail");
  auto* smoke = trail->AddComponent<eng::ParticleSystem>();
  smoke->main.startLifetime = 0.45f;
  smoke->main.startSpeed = 0.2f;
  smoke->main.startSize = 0.16f;
  smoke->main.startColor = eng::Color(0.75f, 0.72f, 0.68f, 0.8f);
  smoke->main.maxParticles = 80;
  smoke->main.simulationSpace = eng::ParticleSystem::SimulationSpace::World;
  smoke->emission.rateOverTime = 70;
  smoke->shape.angle = 10;
  smoke->shape.radius = 0.04f;
  smoke->colorOverLifetime.enabled = true;
  smoke->colorOverLifetime.color.SetKeys({{eng::Color(0.85f, 0.8f, 0.7f), 0}, {eng::Color(0.45f, 0.45f, 0.45f), 1}},
                                         {{0.8f, 0}, {0, 1}});
  auto* missile = root.AddComponent<Missile>();
  missile->RB.Reset(rb);
  missile->BackFireFX.Reset(smoke);
  missile->ExplosionFXPrefab = kCannonExplosionTemplate;
  missile->ExplosionRadius = kShellBlastRadius;
  missile->PlayerMask = Vornik::QV::Weapon::PartMaskOf(PlayerType::Player);
  missile->EnemyMask = Vornik::QV::Weapon::PartMaskOf(PlayerType::Enemy);
}

// The gun on an ArtilleryGun part's root: an inner piece that rises out of the housing, carrying
// the barrel, which tilts, with the muzzle at its end. Its pieces turn with it, so the enemy's
// gun, turned to face the player at set-up, needs no mirrored model.
void AddArtillery(eng::Object& root, GameItem& part, eng::BoxCollider&) {
  auto& artillery = static_cast<Artillerygun&>(part);
  eng::Object* gun = AddChild(root, "Artillery", kGunAt);
  gun->transform().SetLocalEulerAngles(kFacingRight);
  auto* behaviour = gun->AddComponent<ArtilleryGunItem>();

  eng::Object* inside = AddChild(*gun, "Inner Piece", behaviour->inside_piece_begin_Pos);
  AddMesh(*inside, P::Cylinder, {0, 0.02f, 0}, {0.34f, 0.08f, 0.34f}, Paint::Steel);
  eng::Object* barrel = AddChild(*inside, "Barrel", kBarrelPivotAt);
  AddMesh(*barrel, P::Cylinder, {0, 0.25f, 0}, {0.18f, 0.25f, 0.18f}, Paint::Steel);
  AddMesh(*barrel, P::Cylinder, {0, 0.46f, 0}, {0.24f, 0.04f, 0.24f}, Paint::Dark);
  eng::Object* muzzle = AddChild(*barrel, "Muzzle", kMuzzleAt);
  muzzle->transform().SetLocalEulerAngles(kMuzzleAlongBarrel);

  behaviour->item.Reset(&artillery);
  behaviour->inside_piece.Reset(inside);
  behaviour->rotatable_piece.Reset(barrel);
  behaviour->missile_instance_point.Reset(muzzle);
  behaviour->missilePrefab = kArtilleryShellTemplate;
  behaviour->missile_explosionRadius = kShellBlastRadius;
  behaviour->firePower = kFirePower;
  behaviour->hitMask = (1 << Vornik::Layers::GroundLayer) | Vornik::QV::Weapon::PartMaskOf(PlayerType::Player) |
                       Vornik::QV::Weapon::PartMaskOf(PlayerType::Enemy);
  artillery.artilleryGunsList.emplace_back(behaviour);
}

// The part: a squat housing with a dark collar on a mount; the gun rises out of it.
const Vornik::QV::GameItems::WeaponRegistrar registrar({
    .type = GameItemTypeEnum::ArtilleryGun,
    .addClass = AddClass<Artillerygun>,
    .design = {{},
               {PartTemplates::Mount(),
                {P::BevelledBox, {0, 0.08f, 0}, {0.6f, 0.34f, 0.6f}, {}, Paint::Tier},
                {P::Cylinder, {0, 0.26f, 0}, {0.44f, 0.04f, 0.44f}, {}, Paint::Dark}}},
    .addParts = AddArtillery,
    .templates = {{kArtilleryShellTemplate, BuildShell}},
});

}  // namespace
}  // namespace WeaponTemplates
