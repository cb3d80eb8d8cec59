/*
 * Runs one launch cycle at a time over a small set of reused rockets. Update holds the gates and
 * calls StartCycle, which takes a rocket and tilts the rack; the end of the tilt starts
 * LaunchRoutine, which fires and tilts back. isRotatableRun stays set across that whole chain, so
 * no second cycle starts inside it, and missileFireTime spaces the cycles. Rockets come back
 * through ReturnMissileToPool, and the part's class passes damage and the shooting switch to its
 * launchers.
 */
#include "weapons/rocket/RocketItem.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Ease.hpp"
#include "engine/ui/Tween.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/SharedTypes.hpp"
#include "foundation/SoundManager.hpp"
#include "truck/parts/PartClassSupport.hpp"
#include "weapons/rocket/RocketMissile.hpp"

void RocketItem::PlayRocketEnableRoutine() {
  Invoke("EnableRocket", [this] { EnableRocket(); }, eng::Random::Range(kEnableDelayMin, kEnableDelayMax));
}

void RocketItem::EnableRocket() {
  // Checked when the delay ends, since the launcher may have been hidden or its part killed during
  // the wait.
  if (!gameObject()->activeInHierarchy()) return;
  if (const GameItem* part = Part(); part && part->IsDie) return;  // a dead part's launcher never comes on
  isRocketEnable = true;
  CanIShoot = true;
}

void RocketItem::Start() {
  if (!Item) Item.Reset(GetComponentInParent<GameItem>(true));
  isRocketEnable = false;
  FillPool();
}

void RocketItem::FillPool() {
  eng::Object* rack = missileInstancePoint.Get();
  if (!rack || prefab.empty() || !eng::World::HasTemplate(prefab)) {
    eng::Log::Error("VORN| Rocket launcher on " + gameObject()->name + ": no rack or no rocket template '" + prefab +
                    "'; it launches nothing");
    return;
  }
  for (int i = 0; i < missilePoolLength; ++i) {
    eng::Object* o = eng::Instantiate(prefab, &rack->transform());
    RocketMissile* rocket = o ? o->GetComponent<RocketMissile>() : nullptr;
    if (!rocket) {
      eng::Log::Error("VORN| Rocket launcher: the template '" + prefab + "' has no rocket");
      if (o) eng::Destroy(o);
      return;
    }
    rocket->Rocket.Reset(this);
    // MissilePool holds the waiting rockets, while rockets_ keeps those in flight too, which is
    // how OnDestroy finds them.
    rockets_.emplace_back(rocket);
    ReturnMissileToPool(*rocket);
  }
}

void RocketItem::Update() {
  if (!IsFightLive() || !isRocketEnable || !CanIShoot || isRotatableRun) return;
  // A dead part's launcher starts nothing more: its rockets would only fly back to the rack.
  if (const GameItem* part = Item.Get(); part && part->IsDie) return;
  if (eng::Time::timeSinceLevelLoad() < missileFireTime) return;
  StartCycle();
}

void RocketItem::StartCycle() {
  RocketMissile* rocket = nullptr;
  // Handles whose rocket is gone give null and are dropped. With no rocket left the method returns
  // before isRotatableRun is set, so Update simply tries again on a later frame.
  while (!rocket && !MissilePool.empty()) {
    rocket = MissilePool.front().Get();
    MissilePool.pop_front();
  }
  eng::Object* rack = rotatable.Get();
  if (!rocket || !rack) return;
  const GameItem* part = Item.Get();
  // The rocket picks its target by its own layer (see RocketMissile::OpposingBody), so it must
  // carry the part's layer before it flies.
  rocket->gameObject()->SetLayer(part ? part->gameObject()->layer() : gameObject()->layer());
  rocket->Rocket.Reset(this);
  eng::Transform* t = rocket->transform();
  t->SetLocalScale(eng::Vector3());
  rocket->gameObject()->SetActive(true);
  eng::Tweens::Scale(t, 1.0f, rotatableRotateDuration);
  eng::Tweens::LocalRotate(&rack->transform(), eng::Vector3(0, 0, kRaisedTilt), rotatableRotateDuration)
      .SetEase(eng::Ease::Linear)
      .OnComplete([this, taken = eng::Handle<RocketMissile>(rocket)] { StartCoroutine(LaunchRoutine(taken)); });
  isRotatableRun = true;
}

// With the default times, a cycle begun at 10 s ends its tilt at 12 s, launches at 12.5 s, tilts
// back from 13 to 13.5 s and lets the next one begin at 16.5 s.
eng::Routine RocketItem::LaunchRoutine(eng::Handle<RocketMissile> rocket) {
  co_await eng::WaitForSeconds(kLaunchPause);
  if (Vornik::SoundManager* sound = Vornik::SoundManager::Instance())
    sound->PlaySound(Vornik::SoundType::None, Vornik::SoundWeaponType::Rocket);
  // Only the rocket this cycle took and that still waits in the rack: one sent back to the pool
  // meanwhile (the fight or the part ended) stays there.
  RocketMissile* r = rocket.Get();
  if (r && !r->IsMissileFire && !r->isOver && r->gameObject()->activeInHierarchy()) {
    r->Fire();
    // The nose points along minus right, so a force along right is the recoil, opposite to the
    // flight.
    if (GameItem* part = Item.Get()) part->ApplyForce(r->transform()->right(), gunRecoilForce, gunRecoilForceLimit);
  }
  co_await eng::WaitForSeconds(kLaunchPause);
  eng::Object* rack = rotatable.Get();
  if (!rack) co_return;
  eng::Tweens::LocalRotate(&rack->transform(), eng::Vector3(), kTiltBackSeconds).SetEase(eng::Ease::Linear).OnComplete([this] {
    isRotatableRun = false;
    missileFireTime = eng::Time::timeSinceLevelLoad() + missileFire_Interval;
  });
}

void RocketItem::ReturnMissileToPool(RocketMissile& missile) {
  eng::Object* rack = missileInstancePoint.Get();
  if (!rack) {
    eng::Destroy(missile.gameObject());
    return;
  }
  const bool queued = std::any_of(MissilePool.begin(), MissilePool.end(),
                                  [&missile](const eng::Handle<RocketMissile>& h) { return h.Get() == &missile; });
  if (!queued) MissilePool.emplace_back(&missile);
  if (eng::Rigidbody* rb = missile.Rb.Get()) {
    rb->SetVelocity(eng::Vector3());
    rb->SetAngularVelocity(eng::Vector3());
    rb->SetIsKinematic(true);
  }
  // Deactivating also ends the rocket's life timer, so a flight's timer cannot set it off once it
  // is pooled.
  missile.gameObject()->SetActive(false);
  missile.IsMissileFire = false;
  eng::Transform* t = missile.transform();
  t->SetParent(&rack->transform(), false);
  t->SetLocalPosition(eng::Vector3());
  t->SetLocalRotation(eng::Quaternion::identity());
}

void RocketItem::OnDestroy() {
  // Rockets in the rack go with it; those out in the world are taken along here.
  for (const auto& h : rockets_)
    if (RocketMissile* r = h.Get(); r && !r->IsDestroying()) eng::Destroy(r->gameObject());
}

// ---- the part

namespace Vornik::QV::GameItems {

void Rocket::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  damageValue = GameManager::GetDamageFromUpgrade(_damage.Value, *this);
  if (_layer == Layers::EnemyLayer) {
    // The enemy's truck is mirrored, not turned: its launcher is turned here to face the player,
    // at the mirrored place on the part, so its rack tilts and its rockets leave towards the player.
    ForEach(rockets, [](RocketItem& r) {
      // Both changes build on the current pose, so they must run once per launcher: a second pass
      // would take x from -0.3 back to 0.3 and complete a full turn.
      eng::Transform* t = r.transform();
      eng::Vector3 at = t->localPosition();
      at.x = -at.x;
      t->SetLocalPosition(at);
      t->SetLocalRotation(eng::Quaternion::Euler(0, 180, 0) * t->localRotation());
    });
  }
  ForEach(rockets, [this](RocketItem& r) {
    r.DamageAmount = damageValue;
    r.PlayRocketEnableRoutine();
  });
}

void Rocket::SetActivate(bool _isActive) {
  if (StaysOff(*this, _isActive)) return;
  GameItem::SetActivate(_isActive);
  // CanIShoot is tested where a cycle starts, not in LaunchRoutine, so clearing it does not by
  // itself stop a cycle under way.
  ForEach(rockets, [_isActive](RocketItem& r) { r.CanIShoot = _isActive; });
}

// A rocket reads DamageAmount when it strikes, so this also covers rockets already in flight;
// damageValue keeps the amount for EnableDamage to restore.
void Rocket::DisableDamage() { ForEach(rockets, [](RocketItem& r) { r.DamageAmount = 0; }); }

void Rocket::EnableDamage() { ForEach(rockets, [this](RocketItem& r) { r.DamageAmount = damageValue; }); }

}  // namespace Vornik::QV::GameItems
