#include "weapons/cannon/CannonTemplate.hpp"

#include <memory>

#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Curves.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Particles.hpp"
#include "truck/parts/PartDesign.hpp"
#include "truck/parts/WeaponRegistry.hpp"
#include "weapons/WeaponBlast.hpp"
#include "weapons/Missile.hpp"
#include "weapons/cannon/GunItem.hpp"
#include "weapons/WeaponContract.hpp"

namespace WeaponTemplates {

namespace {

using eng::Vector3;
using PartTemplates::AddChild;
using PartTemplates::AddMesh;
using PartTemplates::kAlongX;

constexpr float kCannonBlastRadius = 0.9f;
// The barrel's pitch range: reaching 40 degrees off level lets a cannon find a body that has lost
// its wheels and sits on the ground below it.
constexpr float kBarrelPitchMin = -90;
constexpr float kBarrelPitchMax = -50;
constexpr float kShellRadius = 0.12f;
// The cannon sits on the turret; for a truck facing right it looks along +x, so its own right
// axis, along which it kicks, points back.
constexpr Vector3 kCannonAt{0, 0.15f, 0};
constexpr Vector3 kFacingRight{0, 180, 0};
constexpr Vector3 kMuzzleAt{-0.5f, 0, 0};  // the barrel's end, in the barrel's own axes

// One shared material per look: every shell and barrel draws with the same ones.
const std::shared_ptr<eng::Material>& ShellPaint() {
  static const auto paint = eng::Material::Create("Standard", "Shell", eng::Color(0.16f, 0.16f, 0.18f));
  return paint;
}
const std::shared_ptr<eng::Material>& BarrelPaint() {
  static const auto paint = eng::Material::Create("Standard", "Barrel", eng::Color(0.72f, 0.74f, 0.78f));
  return paint;
}

void BuildMissile(eng::Object& root) {
  auto* rb = root.AddComponent<eng::Rigidbody>();
  rb->SetMass(5);
  rb->SetUseGravity(false);
  rb->SetConstraints(eng::RigidbodyConstraints::FreezePositionZ | eng::RigidbodyConstraints::FreezeRotation);
  rb->SetCollisionDetectionMode(eng::CollisionDetectionMode::ContinuousDynamic);
  root.AddComponent<eng::SphereCollider>()->SetRadius(kShellRadius);
  AddMesh(root, eng::PrimitiveType::Cylinder, {-0.04f, 0, 0}, {0.2f, 0.1f, 0.2f}, kAlongX, ShellPaint());
  AddMesh(root, eng::PrimitiveType::Sphere, {0.06f, 0, 0}, {0.2f, 0.2f, 0.2f}, {}, ShellPaint());
  auto* missile = root.AddComponent<Missile>();
  missile->RB.Reset(rb);
  missile->ExplosionFXPrefab = kCannonExplosionTemplate;
  missile->ExplosionRadius = kCannonBlastRadius;
  missile->PlayerMask = Vornik::QV::Weapon::PartMaskOf(PlayerType::Player);
  missile->EnemyMask = Vornik::QV::Weapon::PartMaskOf(PlayerType::Enemy);
}

void BuildExplosion(eng::Object& root) { Vornik::QV::Weapon::AddBlast(root, {}); }

// The cannon on a Gun part's root: the turning barrel (mirrored with the part's models), the
// muzzle and the behaviour, switched off until the part's set-up switches it on.
void AddCannon(eng::Object& root, GameItem& part, eng::BoxCollider&) {
  auto& gun = static_cast<Vornik::QV::GameItems::Gun&>(part);
  eng::Object* cannon = AddChild(root, "Cannon", kCannonAt);
  cannon->transform().SetLocalEulerAngles(kFacingRight);
  // The barrel turns; only its model is mirrored on the enemy's side, so the muzzle and the shells
  // it lets go keep a plain scale.
  eng::Object* barrel = AddChild(*cannon, "Barrel");
  eng::Object* model = AddChild(*barrel, "Barrel Model");
  AddMesh(*model, eng::PrimitiveType::Cylinder, {-0.3f, 0, 0}, {0.2f, 0.32f, 0.2f}, kAlongX, BarrelPaint());
  // The muzzle turns with the barrel, so shells leave along the barrel's aim.
  eng::Object* muzzle = AddChild(*barrel, "Muzzle", kMuzzleAt);
  muzzle->transform().SetLocalEulerAngles(Vector3(0, 180, 0));

  auto* behaviour = cannon->AddComponent<GunItem>();
  behaviour->SetEnabled(false);
  behaviour->Item.Reset(&gun);
  behaviour->gunRotatablePiece.Reset(barrel);
  behaviour->missileInstancePoint.Reset(muzzle);
  behaviour->missilePrefab = kCannonMissileTemplate;
  behaviour->limitRotMinX = kBarrelPitchMin;
  behaviour->limitRotMaxX = kBarrelPitchMax;
  gun.guns.emplace_back(behaviour);
  gun.graphics.emplace_back(model);
}

using namespace Vornik::QV::GameItems;
using PartTemplates::Paint;

// The part: a turret on a mount; the barrel turns with the cannon.
const WeaponRegistrar registrar({
    .type = GameItemTypeEnum::Gun,
    .addClass = AddClass<Gun>,
    .design = {{},
               {PartTemplates::Mount(),
                {eng::PrimitiveType::Sphere, {0, 0.1f, 0}, {0.5f, 0.5f, 0.5f}, {}, Paint::Tier}}},
    .addParts = AddCannon,
    .templates = {{kCannonMissileTemplate, BuildMissile}, {kCannonExplosionTemplate, BuildExplosion}},
});

}  // namespace

}  // namespace WeaponTemplates
