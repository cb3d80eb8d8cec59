/*
 * Runs the shotgun as a repeating cycle fed by two pools, one of cartridges and one of pellet
 * packs. An activation waits a random moment, turns the base to its firing angle, fires a burst,
 * turns back and cools down, and the end of the cool-down activates it again. A shot takes a pack
 * and cartridges out of the pools into the world, and they come back after a delay to be used
 * again. The isShotgunFire flag keeps bursts from overlapping, and the part class at the end feeds
 * in side, damage and the on-off state.
 */
#include "weapons/shotgun/ShotgunItem.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Particles.hpp"
#include "engine/ui/Tween.hpp"
#include "foundation/DeveloperOptions.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/SharedTypes.hpp"
#include "foundation/SoundManager.hpp"
#include "truck/parts/PartClassSupport.hpp"
#include "weapons/Missile.hpp"
#include "weapons/shotgun/ShotgunBullets.hpp"

namespace {

// Takes the front of a pool, passing over what was destroyed meanwhile; none when it runs dry.
template <class C>
C* TakeFront(std::vector<eng::Handle<C>>& pool) {
  // The entry leaves the pool before it is tested, so a dead handle is dropped for good. Returned
  // items are added at the back, so the longest rested goes out first.
  while (!pool.empty()) {
    C* front = pool.front().Get();
    pool.erase(pool.begin());
    if (front) return front;
  }
  return nullptr;
}

void ParkUnder(eng::Transform& t, eng::Transform& home) {
  t.SetParent(&home, false);
  t.SetLocalPosition(eng::Vector3());
  t.SetLocalRotation(eng::Quaternion::identity());
}

}  // namespace

void ShotgunItem::Awake() { builtFacing_ = transform()->localRotation(); }

void ShotgunItem::FaceSide(PlayerType side) {
  const eng::Quaternion turn = side == PlayerType::Enemy ? eng::Quaternion::Euler(0, 180, 0) : eng::Quaternion::identity();
  // Built up from the stored rotation, not the present one, so setting an enemy up twice still
  // gives a half turn and not a full one.
  transform()->SetLocalRotation(turn * builtFacing_);
}

// ---- pools

void ShotgunItem::Start() { FillPools(); }

void ShotgunItem::FillPools() {
  const GameItem* part = Item.Get();
  const int layer = part ? part->gameObject()->layer() : gameObject()->layer();
  eng::Object* slot = cartridgeInstanceSlot.Get();
  if (!slot || cartridgePrefab.empty() || !eng::World::HasTemplate(cartridgePrefab)) {
    eng::Log::Error("VORN| Shotgun on " + gameObject()->name + ": no cartridge slot or no cartridge template '" +
                    cartridgePrefab + "'; it ejects nothing");
  } else {
    for (int i = 0; i < cartridgePoolLength; ++i) {
      eng::Object* o = eng::Instantiate(cartridgePrefab, &slot->transform());
      auto* rb = o ? o->GetComponent<eng::Rigidbody>() : nullptr;
      if (!rb) {
        eng::Log::Error("VORN| Shotgun: the cartridge template '" + cartridgePrefab + "' has no rigid body");
        if (o) eng::Destroy(o);
        // Leaves just this loop, so the pellet pool below is still filled.
        break;
      }
      o->SetActive(false);
      o->SetLayer(layer);
      // Kinematic while parked, so physics does not carry it off; EjectCartridge frees it again.
      rb->SetIsKinematic(true);
      ParkUnder(o->transform(), slot->transform());
      cartridgeInstances.emplace_back(rb);
      // Remembered apart from the pool, which loses sight of what is out, so that OnDestroy can
      // find it.
      madeObjects_.emplace_back(o);
    }
  }
  eng::Object* point = bulletInstancePoint.Get();
  if (!point || bulletPrefab.empty() || !eng::World::HasTemplate(bulletPrefab)) {
    eng::Log::Error("VORN| Shotgun on " + gameObject()->name + ": no bullet point or no pellet pack template '" +
                    bulletPrefab + "'; it fires nothing");
    return;
  }
  for (int i = 0; i < bulletPoolLength; ++i) {
    eng::Object* o = eng::Instantiate(bulletPrefab, &point->transform());
    auto* pack = o ? o->GetComponent<ShotgunBullets>() : nullptr;
    if (!pack) {
      eng::Log::Error("VORN| Shotgun: the template '" + bulletPrefab + "' has no pellet pack");
      if (o) eng::Destroy(o);
      return;
    }
    o->SetActive(false);
    ParkUnder(o->transform(), point->transform());
    bulletInstances.emplace_back(pack);
    madeObjects_.emplace_back(o);
  }
}

// Called by the pack at the end of its own return wait. Without a bullet point there is no home to
// park under, so the pack is destroyed.
void ShotgunItem::ReturnBulletToPool(ShotgunBullets& _bullet) {
  eng::Object* point = bulletInstancePoint.Get();
  if (!point) {
    eng::Destroy(_bullet.gameObject());
    return;
  }
  _bullet.gameObject()->SetActive(false);
  ParkUnder(*_bullet.transform(), point->transform());
  bulletInstances.emplace_back(&_bullet);
}

void ShotgunItem::OnDestroy() {
  // What is at home goes as a child; what is out in the world is sent after it.
  for (const auto& handle : madeObjects_)
    if (eng::Object* o = handle.Get(); o && !o->IsDestroying() && !o->transform().IsChildOf(transform()))
      eng::Destroy(o);
}

// ---- the burst cycle

void ShotgunItem::PlayShotgunActivation() {
  if (!gameObject()->activeInHierarchy()) return;
  After(eng::Random::Range(kActivationDelayMin, kActivationDelayMax), [this] { ActivateShotgun(); });
}

void ShotgunItem::ActivateShotgun() {
  // Asked again here because the part may have been switched off or died during the delay or the
  // cool-down. Returning ends the cycle until the next PlayShotgunActivation.
  if (!IsEnable || !gameObject()->activeInHierarchy()) return;
  if (const GameItem* part = Item.Get(); part && part->IsDie) return;
  TurnToFire();
}

void ShotgunItem::TurnToFire() {
  // Setup and SetActivate can both leave an activation pending; one that finds the flag up is
  // dropped.
  if (isShotgunFire) return;
  isShotgunFire = true;
  const eng::Handle<ShotgunItem> self(this);
  auto turned = [self] {
    ShotgunItem* gun = self.Get();
    if (gun && gun->gameObject()->activeInHierarchy()) gun->StartCoroutine(gun->BurstRoutine());
  };
  if (eng::Object* base = shotgun_base.Get())
    eng::Tweens::LocalRotate(&base->transform(), shotgun_base_endEulerRotation, shotgun_base_EndRotateDuration)
        .OnComplete(turned);
  else
    turned();
}

eng::Routine ShotgunItem::BurstRoutine() {
  for (int i = 0; i < kShotsPerBurst; ++i) {
    Shot();
    co_await eng::WaitForSeconds(shotDurationInSec);
  }
  TurnBack();
}

void ShotgunItem::Shot() {
  GameItem* part = Item.Get();
  // A refused shot sends nothing, yet the burst keeps its timing and the cycle goes on, so the gun
  // can fire again once the fight is live.
  if (!part || part->IsDie || !IsFightLive()) return;
  ++shotsFired_;
  if (eng::ParticleSystem* sparks = sparkFX.Get()) sparks->Play(true);
  FirePack();
  StartCoroutine(CartridgeRoutine());
  KickBarrels();
  if (eng::Animator* animator = anim.Get()) animator->SetTrigger(kShotTrigger);
  // The pellets leave against the right axis, so the recoil pushes the part along it.
  part->ApplyForce(transform()->right(), gunRecoilForce, gunRecoilForceLimit);
  if (Vornik::SoundManager* sound = Vornik::SoundManager::Instance())
    sound->PlaySound(Vornik::SoundType::None, Vornik::SoundWeaponType::Shotgun);
}

void ShotgunItem::TurnBack() {
  const eng::Handle<ShotgunItem> self(this);
  auto back = [self] {
    ShotgunItem* gun = self.Get();
    if (!gun) return;
    // An outside activation can have fired a burst during an earlier cool-down; that wait is
    // stopped so that a single one leads to the next burst.
    if (gun->shotgunCoolDownCoroutine.IsRunning()) gun->StopCoroutine(gun->shotgunCoolDownCoroutine);
    gun->shotgunCoolDownCoroutine = gun->StartCoroutine(gun->CoolDownRoutine());
    gun->isShotgunFire = false;
  };
  if (eng::Object* base = shotgun_base.Get())
    eng::Tweens::LocalRotate(&base->transform(), shotgun_base_startEulerRotation, shotgun_base_StartRotateDuration)
        .OnComplete(back);
  else
    back();
}

eng::Routine ShotgunItem::CoolDownRoutine() {
  if (eng::ParticleSystem* smoke = coolDownFX.Get()) {
    smoke->Stop(true);
    smoke->Play(true);
  }
  // The wait is halved around the smoke: a coolDown of 4 gives 2 seconds with it and 2 without
  // before the next activation.
  co_await eng::WaitForSeconds(coolDown * 0.5f);
  if (eng::ParticleSystem* smoke = coolDownFX.Get()) smoke->Stop(true);
  co_await eng::WaitForSeconds(coolDown * 0.5f);
  ActivateShotgun();
}

// ---- what one shot sends out

void ShotgunItem::FirePack() {
  ShotgunBullets* pack = TakeFront(bulletInstances);
  if (!pack) return;
  const float push = Vornik::DeveloperOptions::Value().ShotgunDamageForce;
  for (const auto& pellet : pack->GetMissiles())
    if (Missile* m = pellet.Get()) m->ExplosionForce = push;
  const eng::Object* point = bulletInstancePoint.Get();
  eng::Transform* t = pack->transform();
  t->SetParent(nullptr, true);
  // Given no rotation, so the pack's local axes match the world axes in which the fan's directions
  // are given.
  t->SetPositionAndRotation(point ? point->transform().position() : transform()->position(),
                            eng::Quaternion::identity());
  // Active before Fire, which may start a coroutine on the pack.
  pack->gameObject()->SetActive(true);
  pack->Fire(*this);
}

eng::Routine ShotgunItem::CartridgeRoutine() {
  for (int i = 0; i < cartridgeOneShotCount; ++i) {
    EjectCartridge();
    co_await eng::WaitForSeconds(cartridgeInstanceCreateDurationInSec);
  }
}

void ShotgunItem::EjectCartridge() {
  eng::Object* slot = cartridgeInstanceSlot.Get();
  // Checked before a cartridge is taken, so none is lost from the pool when the slot is gone.
  if (!slot) return;
  eng::Rigidbody* rb = TakeFront(cartridgeInstances);
  if (!rb) return;
  eng::Transform* t = rb->transform();
  t->SetParent(nullptr, true);
  t->SetPositionAndRotation(slot->transform().position(), eng::Quaternion::identity());
  // The pool may have been made before the part took its side's layer.
  if (const GameItem* part = Item.Get()) rb->gameObject()->SetLayer(part->gameObject()->layer());
  rb->gameObject()->SetActive(true);
  // Freed before the pushes below, because a kinematic body ignores forces; the velocities are
  // then cleared of the last flight.
  rb->SetIsKinematic(false);
  rb->SetVelocity(eng::Vector3());
  rb->SetAngularVelocity(eng::Vector3());
  // Always up at the same speed; sideways along the slot's right axis, the way the part faces.
  const eng::Vector3 right = slot->transform().right();
  // The slot's tilt is left out of the upward part: a right axis of (0.6, 0.8, 0) and a force of
  // 10 give (6, 10, 0).
  rb->AddForce(eng::Vector3(right.x * cartridgeFlyForce, cartridgeFlyForce, right.z * cartridgeFlyForce),
               eng::ForceMode::Impulse);
  // The rotation was just cleared, so this spins it about world up, and VelocityChange makes the
  // spin independent of mass.
  rb->AddTorque(t->up() * cartridgeTorque, eng::ForceMode::VelocityChange);
  StartCoroutine(CartridgeReturnRoutine(eng::Handle<eng::Rigidbody>(rb)));
}

eng::Routine ShotgunItem::CartridgeReturnRoutine(eng::Handle<eng::Rigidbody> cartridge) {
  co_await eng::WaitForSeconds(cartridgeReturnToPoolDurationInSec);
  eng::Rigidbody* rb = cartridge.Get();
  if (!rb) co_return;
  eng::Object* slot = cartridgeInstanceSlot.Get();
  if (!slot) {
    eng::Destroy(rb->gameObject());
    co_return;
  }
  rb->gameObject()->SetActive(false);
  rb->SetIsKinematic(true);
  ParkUnder(*rb->transform(), slot->transform());
  cartridgeInstances.emplace_back(rb);
}

void ShotgunItem::KickBarrels() {
  MovePipes(pipeEndPoint.x, pipeMoveToEndDuration, pipeEndEase, &ShotgunItem::OnPipeKicked);
}

void ShotgunItem::MovePipes(float x, float duration, eng::Ease ease, void (ShotgunItem::*arrived)()) {
  const eng::Handle<ShotgunItem> self(this);
  for (const auto& handle : pipes)
    if (eng::Object* pipe = handle.Get())
      eng::Tweens::LocalMoveX(&pipe->transform(), x, duration).SetEase(ease).OnComplete([self, arrived] {
        if (ShotgunItem* gun = self.Get()) (gun->*arrived)();
      });
}

// Arrivals are counted across shots, so the barrels come back once every pipe has arrived.
void ShotgunItem::OnPipeKicked() {
  // With two pipes the first arrival leaves the count at 1 and waits; the second makes it 2,
  // clears it and sends them back.
  if (++pipeMoveEndCounter < static_cast<int>(pipes.size())) return;
  pipeMoveEndCounter = 0;
  MovePipes(pipeStartPoint.x, pipeMoveToStartDuration, pipeStartEase, &ShotgunItem::OnPipeReturned);
}

void ShotgunItem::OnPipeReturned() {
  if (++pipeMoveStartCounter >= static_cast<int>(pipes.size())) pipeMoveStartCounter = 0;
}

// ---- the part

namespace Vornik::QV::GameItems {

void Shotgun::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  // Kept so that EnableDamage can restore it after DisableDamage has zeroed the guns.
  damageValue = GameManager::GetDamageFromUpgrade(_damage.Value, *this);
  ForEach(shotgunList, [this, _layer](ShotgunItem& s) {
    s.FaceSide(_layer == Layers::EnemyLayer ? PlayerType::Enemy : PlayerType::Player);
    s.SetDamage(damageValue);
    s.PlayShotgunActivation();
  });
}

void Shotgun::SetActivate(bool _isActive) {
  if (StaysOff(*this, _isActive)) return;
  GameItem::SetActivate(_isActive);
  ForEach(shotgunList, [_isActive](ShotgunItem& s) {
    s.IsEnable = _isActive;
    // Also called when switching off; IsEnable is already false then, so ActivateShotgun stops at
    // its check after the delay.
    s.PlayShotgunActivation();
  });
}

void Shotgun::DisableDamage() { ForEach(shotgunList, [](ShotgunItem& s) { s.SetDamage(0); }); }

void Shotgun::EnableDamage() { ForEach(shotgunList, [this](ShotgunItem& s) { s.SetDamage(damageValue); }); }

}  // namespace Vornik::QV::GameItems
