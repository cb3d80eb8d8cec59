/*
 * Fires missiles from a pool that is filled once, in Start, and never grows. In a frame that may
 * shoot, the gun looks up the opposing body if it has no target, turns its barrel and launches
 * when its clock allows. Shooting needs a live fight, CanIShoot, which the gun's own timer raises,
 * and IsMissileFireActive, which the part raises and drops. The part also sets the damage, which
 * is copied onto a missile at launch.
 */
#include "weapons/cannon/GunItem.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "foundation/DeveloperOptions.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/SharedTypes.hpp"
#include "foundation/SoundManager.hpp"
#include "foundation/VornExtensions.hpp"
#include "truck/parts/GameItem.hpp"
#include "truck/driving/TruckManager.hpp"
#include "truck/parts/PartClassSupport.hpp"
#include "weapons/Missile.hpp"
#include "weapons/WeaponContract.hpp"

namespace {
constexpr eng::Vector3 kAimUp{0, 0, 1};  // the barrel's up stays along the world's depth axis
}

void GunItem::Start() {
  // Replaces whatever force was set before the first frame, the default of 500 included, with 15.
  MissileForce = kFirstFrameMissileForce;
  FillPool();
  VornExtensions::StartCoroutine(
      VornExtensions::EventRoutine(eng::WaitForSeconds(kShootDelay), [this] { CanIShoot = true; }), this);
}

// A failure here is logged, not fatal: the pool keeps the missiles made so far, and once none is
// free CreateNewMissile returns false.
void GunItem::FillPool() {
  eng::Object* muzzle = missileInstancePoint.Get();
  if (!muzzle || missilePrefab.empty() || !eng::World::HasTemplate(missilePrefab)) {
    eng::Log::Error("VORN| Cannon on " + gameObject()->name + ": no muzzle or no missile template '" + missilePrefab +
                    "'; it fires nothing");
    return;
  }
  for (int i = 0; i < missilePoolLength; ++i) {
    eng::Object* o = eng::Instantiate(missilePrefab, &muzzle->transform());
    Missile* missile = o ? o->GetComponent<Missile>() : nullptr;
    if (!missile) {
      eng::Log::Error("VORN| Cannon: the template '" + missilePrefab + "' has no missile");
      if (o) eng::Destroy(o);
      return;
    }
    missile->IsDontDestroy = true;
    // Being inactive is what marks a missile as free, so it is switched off before it joins the
    // pool.
    o->SetActive(false);
    pool_.emplace_back(missile);
  }
}

Missile* GunItem::FreeMissile() const {
  for (const auto& h : pool_)
    if (Missile* m = h.Get(); m && !m->gameObject()->activeSelf()) return m;
  return nullptr;
}

void GunItem::Update() {
  const Vornik::GameManager* manager = Vornik::GameManager::Instance();
  if (!manager || !manager->IsFightLive() || !CanIShoot || !IsMissileFireActive) return;
  // The target is kept while its handle holds; once that is empty, the search repeats on each
  // frame that may shoot. Firing does not wait for a target: without one the barrel keeps its last
  // angle.
  if (!target) FindTarget();
  if (target) Aim();
  const float now = eng::Time::timeSinceLevelLoad();
  if (now < fireTime) return;
  if (CreateNewMissile())
    if (GameItem* part = Item.Get()) part->ApplyForce(transform()->right(), gunRecoilForce, gunRecoilForceLimit);
  // The clock moves on even when no missile was free, so a skipped shot is not made up later. At
  // an interval of 1, a shot at 3.02 s allows the next one from 4.02 s.
  fireTime = now + missileInstance_Interval;
}

void GunItem::FindTarget() {
  const GameItem* part = Item.Get();
  if (!part) return;
  using namespace Vornik::QV::Weapon;
  const auto* record = Vornik::QV::Truck::TruckManager::OfSide(OpposingSide(part->PlayerTYPE));
  if (GameItem* body = record ? record->GetBody() : nullptr) target.Reset(body->gameObject());
}

void GunItem::Aim() {
  eng::Object* barrel = gunRotatablePiece.Get();
  const GameItem* part = Item.Get();
  if (!barrel || !part) return;
  eng::Transform& t = barrel->transform();
  t.LookAt(target->transform().position(), kAimUp);
  const float s = part->PlayerTYPE == PlayerType::Player ? -1.0f : 1.0f;
  // The offset is applied in the barrel's own axes after LookAt. The player's default of 270
  // becomes -270, the same as a yaw of 90; the enemy's -80 from Gun::Setup is used as it is.
  t.SetLocalRotation(t.localRotation() * eng::Quaternion::Euler(offsetRotation * s));
  eng::Vector3 e = t.localEulerAngles();
  // Pitch above 180 is brought below zero so that it can be compared with the negative limits.
  // With -90 to -80, a pitch of 275 becomes -85 and stays, while 300 becomes -60 and is held at
  // -80.
  if (e.x > 180) e.x -= 360;
  e.x = std::clamp(e.x, limitRotMinX, limitRotMaxX);
  t.SetLocalEulerAngles(e);
}

bool GunItem::CreateNewMissile() {
  Missile* missile = FreeMissile();
  eng::Object* muzzle = missileInstancePoint.Get();
  if (!missile || !muzzle) return false;
  if (Vornik::SoundManager* sound = Vornik::SoundManager::Instance())
    sound->PlaySound(Vornik::SoundType::None, Vornik::SoundWeaponType::Gun);
  eng::Transform* t = missile->transform();
  // Whatever parent and pose the missile has by now, it starts exactly on the muzzle.
  t->SetParent(&muzzle->transform(), false);
  t->SetLocalPosition(eng::Vector3());
  t->SetLocalRotation(eng::Quaternion::identity());
  GameItem* part = Item.Get();
  const PlayerType side = part ? part->PlayerTYPE : PlayerType::Player;
  missile->gameObject()->SetLayer(side == PlayerType::Enemy ? EnemyMissileLayer : PlayerMissileLayer);
  missile->DamageAmount = DamageAmount;
  missile->ExplosionForce = Vornik::DeveloperOptions::Value().GunDamageForce;
  missile->Fire(MissileForce, part, eng::Vector3(), muzzle, nullptr);
  return true;
}

float GunItem::ClampAngle(float angle, float min, float max) {
  // Angles near zero are unwrapped, limits included, so a range may straddle zero. With limits 350
  // and 10, which become -10 and 10, an angle of 340 becomes -20, is held at -10 and returns as
  // 350.
  if (angle < 90 || angle > 270) {
    if (angle > 180) angle -= 360;
    if (max > 180) max -= 360;
    if (min > 180) min -= 360;
  }
  angle = std::clamp(angle, min, max);
  return angle < 0 ? angle + 360 : angle;
}

// ---- the part

namespace Vornik::QV::GameItems {

void Gun::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  damageValue = GameManager::GetDamageFromUpgrade(_damage.Value, *this);
  for (const auto& h : guns) {
    GunItem* gun = h.Get();
    if (!gun) continue;
    if (_layer == Layers::EnemyLayer) {
      gun->offsetRotation.y = kEnemyAimCorrectionY;
      // The enemy's truck is mirrored, not turned: its cannon is turned here to face the player,
      // kick with it. Its barrel's model is mirrored and so points along the barrel's right axis,
      // where the player's points against it: the muzzle is moved and turned to that end by hand,
      // and the barrel is turned to face the player until its first aim.
      eng::Transform* t = gun->transform();
      // The half turn is added to the present rotation, in the parent's axes, so it must run once
      // for a gun: a second run would turn it back.
      t->SetLocalRotation(eng::Quaternion::Euler(0, 180, 0) * t->localRotation());
      if (eng::Object* barrel = gun->gunRotatablePiece.Get())
        barrel->transform().SetLocalRotation(eng::Quaternion::Euler(0, 180, 0) * barrel->transform().localRotation());
      if (eng::Object* muzzle = gun->missileInstancePoint.Get()) {
        eng::Transform& m = muzzle->transform();
        eng::Vector3 at = m.localPosition();
        at.x = -at.x;
        m.SetLocalPosition(at);
        m.SetLocalRotation(eng::Quaternion::Euler(0, 180, 0) * m.localRotation());
      }
    }
  }
  AfterStartDelay(*this, [this] {
    ForEach(guns, [](GunItem& gun) {
      gun.SetEnabled(true);
      gun.IsMissileFireActive = true;
    });
  });
  // Set straight away, outside the delayed start above.
  ForEach(guns, [this](GunItem& gun) { gun.DamageAmount = damageValue; });
}

void Gun::SetActivate(bool _isActive) {
  if (StaysOff(*this, _isActive)) return;
  GameItem::SetActivate(_isActive);
  // The target and the fire clock are left alone, so after a pause longer than the interval the
  // cannon may fire on its first frame back.
  ForEach(guns, [_isActive](GunItem& gun) { gun.IsMissileFireActive = _isActive; });
}

// The cannon goes on firing and kicking; its later missiles just carry zero. damageValue is
// untouched, which lets EnableDamage restore it.
void Gun::DisableDamage() { ForEach(guns, [](GunItem& gun) { gun.DamageAmount = 0; }); }

void Gun::EnableDamage() { ForEach(guns, [this](GunItem& gun) { gun.DamageAmount = damageValue; }); }

void Gun::ExplosionToHIGH(bool& isPropCreated) {
  ForEach(guns, [](GunItem& gun) { gun.IsMissileFireActive = false; });
  GameItem::ExplosionToHIGH(isPropCreated);
}

}  // namespace Vornik::QV::GameItems
