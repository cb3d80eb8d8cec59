/*
 * Assembles the shotgun part, its pellet pack and its cartridge from primitives and wires them to
 * the behaviour that moves them. A static registrar gives the weapon registry the part's class,
 * its design and the builder functions; the pack and the cartridge go in under the same template
 * names that AddShotgun writes into the behaviour. Barrels, muzzle and cartridge slot hang under
 * one turning base, so a single rotation aims them together. The pose and kick values handed to
 * the behaviour have to agree with the pose the pieces are built in.
 */
#include "weapons/shotgun/ShotgunTemplate.hpp"

#include <memory>

#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Particles.hpp"
#include "truck/parts/PartDesign.hpp"
#include "truck/parts/WeaponRegistry.hpp"
#include "weapons/Missile.hpp"
#include "weapons/WeaponContract.hpp"
#include "weapons/shotgun/ShotgunBullets.hpp"
#include "weapons/shotgun/ShotgunItem.hpp"

namespace WeaponTemplates {

namespace {

using eng::Color;
using eng::Vector3;
using PartTemplates::AddChild;
using PartTemplates::AddMesh;
using PartTemplates::AddPiece;
using PartTemplates::kAlongX;
using PartTemplates::Paint;
using P = eng::PrimitiveType;

// The shotgun sits on the post; for a truck facing right it looks along +x, so its own right
// axis, along which it kicks and throws its cartridges, points back.
constexpr Vector3 kShotgunAt{0, 0.15f, 0};
// The half turn about y maps the shotgun's -x to the part's +x: with the base level, the muzzle at
// x -0.68 ends up at +0.68.
constexpr Vector3 kFacingRight{0, 180, 0};
// The base rests with its barrels lowered and comes level to fire (about its own z axis).
constexpr Vector3 kBaseRest{0, 0, 20};
// A turn of 20 degrees about z takes -x downwards, so the muzzle, 0.68 out, rests about 0.23 lower
// than in this level pose.
constexpr Vector3 kBaseFiring{0, 0, 0};
// The barrels, over and under, along the base's -x; a kick moves them back by kBarrelKick.
constexpr float kBarrelGap = 0.055f;
constexpr float kBarrelKick = 0.1f;
// Just past the barrels, whose front ends reach x -0.63, so the muzzle point lies in front of the
// steel.
constexpr Vector3 kMuzzleAt{-0.68f, 0, 0};
constexpr Vector3 kCartridgeSlotAt{0.08f, 0.14f, 0};
constexpr Vector3 kEmitForward{0, -90, 0};  // a cone along the base's -x, out of the barrels
constexpr Vector3 kEmitUp{-90, 0, 0};

// The pellets: quick and light; each bursts over half a cell.
constexpr int kPelletsPerPack = 5;
constexpr float kPelletSpacing = 0.03f;
// With a mass of 1 an impulse equals the launch speed: the default bulletForce of 30 N·s gives 30
// units a second.
constexpr float kPelletMass = 1;
constexpr float kPelletRadius = 0.06f;
constexpr float kPelletBlastRadius = 0.45f;
const Vector3 kPelletBurstRest{-90, 90, 0};

// The behaviour's default impulse of 20 N·s throws this mass out at 5 units a second; a heavier
// cartridge flies less far.
constexpr float kCartridgeMass = 4;
constexpr float kFlashLength = 0.12f;  // s
constexpr float kFlashSize = 0.3f;

// One shared material per look.
const std::shared_ptr<eng::Material>& PelletPaint() {
  static const auto paint = eng::Material::Create("Standard", "Pellet", Color(0.14f, 0.14f, 0.16f));
  return paint;
}
const std::shared_ptr<eng::Material>& BrassPaint() {
  static const auto paint = eng::Material::Create("Standard", "Brass", Color(0.85f, 0.65f, 0.25f));
  return paint;
}
const std::shared_ptr<eng::Material>& CartridgeRedPaint() {
  static const auto paint = eng::Material::Create("Standard", "Cartridge", Color(0.7f, 0.12f, 0.1f));
  return paint;
}

// Emits 300 particles a second over 0.08 s, about 24 in all, which stays under the cap of 30.
// Raising the rate or the duration means raising the cap too.
eng::ParticleSystem* AddSparks(eng::Object& parent, const std::string& name, Vector3 euler) {
  eng::Object* o = AddChild(parent, name);
  o->transform().SetLocalEulerAngles(euler);
  auto* fx = o->AddComponent<eng::ParticleSystem>();
  fx->main.loop = false;
  fx->main.playOnAwake = false;
  fx->main.duration = 0.08f;
  fx->main.startLifetime = 0.2f;
  fx->main.startSpeed = 5;
  fx->main.startSize = 0.12f;
  fx->main.startColor = Color(1.0f, 0.8f, 0.35f);
  fx->main.maxParticles = 30;
  // In world space the sparks stay where they were emitted instead of swinging with the turning
  // base.
  fx->main.simulationSpace = eng::ParticleSystem::SimulationSpace::World;
  fx->emission.rateOverTime = 300;
  fx->shape.angle = 20;
  fx->shape.radius = 0.03f;
  fx->colorOverLifetime.enabled = true;
  fx->colorOverLifetime.color.SetKeys({{Color(1.0f, 0.9f, 0.5f), 0}, {Color(0.8f, 0.25f, 0.05f), 1}}, {{1, 0}, {0, 1}});
  return fx;
}

eng::ParticleSystem* AddSmoke(eng::Object& parent) {
  eng::Object* o = AddChild(parent, "Cooldown Smoke");
  o->transform().SetLocalEulerAngles(kEmitUp);
  auto* fx = o->AddComponent<eng::ParticleSystem>();
  fx->main.playOnAwake = false;
  fx->main.startLifetime = 0.8f;
  fx->main.startSpeed = 0.6f;
  fx->main.startSize = 0.15f;
  fx->main.startColor = Color(0.6f, 0.6f, 0.62f, 0.6f);
  fx->main.maxParticles = 40;
  fx->main.simulationSpace = eng::ParticleSystem::SimulationSpace::World;
  // At 18 a second and 0.8 s of life about 14 puffs are alive at once, well below the cap of 40.
  fx->emission.rateOverTime = 18;
  fx->shape.angle = 10;
  fx->shape.radius = 0.04f;
  fx->colorOverLifetime.enabled = true;
  fx->colorOverLifetime.color.SetKeys({{Color(0.7f, 0.7f, 0.72f), 0}, {Color(0.5f, 0.5f, 0.52f), 1}}, {{0.6f, 0}, {0, 1}});
  return fx;
}

// The muzzle flash: a glowing ball that swells and shrinks at each "Shot".
std::shared_ptr<const eng::AnimatorController> FlashController() {
  static const auto controller = [] {
    auto clip = std::make_shared<eng::AnimationClip>("Shot", kFlashLength, false);
    // The track finds its target by name, which must match the "Flash" child AddShotgun puts under
    // the muzzle that carries the animator. The ball reaches 0.3 after 0.036 s and is back at zero
    // at 0.12 s, so nothing is left showing when the state ends.
    clip->AddTrack("Flash", eng::AnimatedProperty::LocalScale,
                   {{0, Vector3()}, {kFlashLength * 0.3f, Vector3::one() * kFlashSize}, {kFlashLength, Vector3()}});
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "Shotgun";
    c->AddTrigger(ShotgunItem::kShotTrigger);
    c->AddState("Idle");
    c->AddState("Shot", clip);
    c->SetDefaultState("Idle");
    c->AddTransition("Idle", "Shot").When(ShotgunItem::kShotTrigger);
    c->AddTransition("Shot", "Idle").ExitTime(1);
    return c;
  }();
  return controller;
}

// Makes five separate bodies in a column. The root has no body of its own, so the pack component
// reaches the pellets through its missiles list, filled here from the lowest up.
void BuildPelletPack(eng::Object& root) {
  auto* pack = root.AddComponent<ShotgunBullets>();
  for (int i = 0; i < kPelletsPerPack; ++i) {
    // Centres the column on the root: for five pellets, (i - 2) times 0.03 runs from -0.06 to
    // 0.06, so another count would still be centred on the muzzle.
    const float y = (static_cast<float>(i) - (kPelletsPerPack - 1) * 0.5f) * kPelletSpacing;
    eng::Object* o = AddChild(root, "Pellet", Vector3(0, y, 0));
    auto* rb = o->AddComponent<eng::Rigidbody>();
    rb->SetMass(kPelletMass);
    rb->SetUseGravity(false);
    rb->SetIsKinematic(true);  // until its first launch
    // Holding z keeps the pellets in one plane, and holding the rotation keeps the burst below at
    // the angle it is built with.
    rb->SetConstraints(eng::RigidbodyConstraints::FreezePositionZ | eng::RigidbodyConstraints::FreezeRotation);
    // At 30 units a second a pellet covers 0.6 in a fiftieth of a second, five times its own width
    // of 0.12; checks at the end of each step alone could miss a thin part.
    rb->SetCollisionDetectionMode(eng::CollisionDetectionMode::ContinuousDynamic);
    o->AddComponent<eng::SphereCollider>()->SetRadius(kPelletRadius);
    AddMesh(*o, P::Sphere, {}, Vector3::one() * kPelletRadius * 2, {}, PelletPaint());
    eng::Object* burst = AddChild(*o, "Pellet Burst");
    burst->transform().SetLocalEulerAngles(kPelletBurstRest);
    eng::ParticleSystem* fx = AddSparks(*burst, "Sparks", {});
    // The handle stored below leads to the Sparks child of this inactive object, so the effect can
    // show only once this object is switched on.
    burst->SetActive(false);
    auto* pellet = o->AddComponent<Missile>();
    pellet->RB.Reset(rb);
    pellet->ExplosionRadius = kPelletBlastRadius;
    pellet->PlayerMask = Vornik::QV::Weapon::PartMaskOf(PlayerType::Player);
    pellet->EnemyMask = Vornik::QV::Weapon::PartMaskOf(PlayerType::Enemy);
    pellet->IsDontDestroy = true;
    pellet->UseShotgunFX = true;
    pellet->shotgunExplosionFX.Reset(fx);
    pack->missiles.emplace_back(pellet);
  }
}

void BuildCartridge(eng::Object& root) {
  auto* rb = root.AddComponent<eng::Rigidbody>();
  rb->SetMass(kCartridgeMass);
  rb->SetConstraints(eng::RigidbodyConstraints::FreezePositionZ);
  // As long as the two cylinders end to end: the red one from -0.04 to 0.08, the brass one from
  // -0.08 to -0.04. Resize them together.
  root.AddComponent<eng::BoxCollider>()->SetSize(Vector3(0.16f, 0.07f, 0.07f));
  AddMesh(root, P::Cylinder, {0.02f, 0, 0}, {0.07f, 0.06f, 0.07f}, kAlongX, CartridgeRedPaint());
  AddMesh(root, P::Cylinder, {-0.06f, 0, 0}, {0.075f, 0.02f, 0.075f}, kAlongX, BrassPaint());
}

// The shotgun on a Shotgun part's root: its turning base with the receiver, two barrels, the
// muzzle with its flash and effects and the cartridge slot. Nothing under it is mirrored: on the
// enemy's side the part's set-up turns the whole shotgun to face the player.
void AddShotgun(eng::Object& root, GameItem& part, eng::BoxCollider&) {
  // The cast holds because the registrar pairs this builder with the Shotgun class; registered for
  // another class it would be undefined behaviour.
  auto& shotgun = static_cast<Vornik::QV::GameItems::Shotgun&>(part);
  eng::Object* gun = AddChild(root, "Shotgun", kShotgunAt);
  gun->transform().SetLocalEulerAngles(kFacingRight);
  eng::Object* base = AddChild(*gun, "Base");
  base->transform().SetLocalEulerAngles(kBaseRest);
  AddPiece(*base, {P::BevelledBox, {0.08f, 0, 0}, {0.34f, 0.24f, 0.28f}, {}, Paint::Dark});
  AddPiece(*base, {P::BevelledBox, {0.3f, -0.04f, 0}, {0.16f, 0.15f, 0.2f}, {}, Paint::Steel});

  // Added ahead of the barrels so the loop can record each one. Its handles are still empty at
  // this point, so nothing that runs on adding it can rely on them.
  auto* behaviour = gun->AddComponent<ShotgunItem>();
  for (const float y : {kBarrelGap, -kBarrelGap}) {
    eng::Object* pipe = AddChild(*base, "Barrel", Vector3(0, y, 0));
    // The rear end sits at x -0.03 and kicks back to 0.07, still inside the receiver, which
    // reaches from -0.09 to 0.25.
    AddPiece(*pipe, {P::Cylinder, {-0.33f, 0, 0}, {0.1f, 0.3f, 0.1f}, kAlongX, Paint::Steel});
    behaviour->pipes.emplace_back(pipe);
  }
  // Hung on the base and not on a barrel, so it turns with the base but stays put when the barrels
  // kick.
  eng::Object* muzzle = AddChild(*base, "Muzzle", kMuzzleAt);
  eng::Object* flash = AddChild(*muzzle, "Flash");
  flash->transform().SetLocalScale(Vector3());
  flash->AddComponent<eng::MeshRenderer>(eng::Mesh::Primitive(P::Sphere),
                                         PartTemplates::PaintMaterial(Paint::Glow, ItemLevelType::Plastic));
  eng::Object* slot = AddChild(*base, "Cartridge Slot", kCartridgeSlotAt);

  behaviour->Item.Reset(&shotgun);
  behaviour->anim.Reset(muzzle->AddComponent<eng::Animator>(FlashController()));
  behaviour->cartridgeInstanceSlot.Reset(slot);
  behaviour->cartridgePrefab = kShotgunCartridgeTemplate;
  behaviour->bulletInstancePoint.Reset(muzzle);
  behaviour->bulletPrefab = kShotgunPelletPackTemplate;
  behaviour->shotgun_base.Reset(base);
  behaviour->sparkFX.Reset(AddSparks(*muzzle, "Muzzle Sparks", kEmitForward));
  behaviour->coolDownFX.Reset(AddSmoke(*muzzle));
  // The same angle the base was built at above; a different one would make it jump when the
  // behaviour first applies it.
  behaviour->shotgun_base_startEulerRotation = kBaseRest;
  behaviour->shotgun_base_endEulerRotation = kBaseFiring;
  // Zero is the x the barrels are built at. Their y offsets of plus and minus 0.055 survive the
  // kick because only x is moved.
  behaviour->pipeStartPoint = Vector3();
  behaviour->pipeEndPoint = Vector3(kBarrelKick, 0, 0);
  behaviour->pipeStartEase = eng::Ease::InOutQuad;
  behaviour->pipeEndEase = eng::Ease::OutQuad;
  shotgun.shotgunList.emplace_back(behaviour);
}

using namespace Vornik::QV::GameItems;

// The part: a post on a mount, in the tier's colour; the shotgun turns on the post.
const WeaponRegistrar registrar({
    .type = GameItemTypeEnum::Shotgun,
    .addClass = AddClass<Shotgun>,
    .design = {{},
               {PartTemplates::Mount(), {P::Cylinder, {0, 0.08f, 0}, {0.16f, 0.05f, 0.16f}, {}, Paint::Tier}}},
    .addParts = AddShotgun,
    .templates = {{kShotgunPelletPackTemplate, BuildPelletPack}, {kShotgunCartridgeTemplate, BuildCartridge}},
});

}  // namespace

}  // namespace WeaponTemplates
