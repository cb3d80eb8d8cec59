/*
 * Switches the weapons on and off by setting the flags that say whether each may shoot, swing,
 * burn or open. Setup and enable methods store their values at once and leave the start to After,
 * which waits in game time and then drops the action if the part has died. Conditions that can
 * change during the wait are therefore read inside the delayed action, not before it.
 */
#include "weapons/WeaponBehaviours.hpp"

#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/VornExtensions.hpp"
#include "truck/parts/GameItem.hpp"

GameItem* WeaponBehaviour::Part() const { return GetComponentInParent<GameItem>(true); }

bool WeaponBehaviour::IsPartAlive() const {
  const GameItem* part = Part();
  return part && !part->IsDie;
}

bool WeaponBehaviour::IsFightLive() { return Vornik::GameManager::IsFightLiveNow(); }

void WeaponBehaviour::After(float seconds, std::function<void()> action) {
  auto start = [this, action = std::move(action)] {
    // The part is looked up when the wait ends, not when it starts. A behaviour without a part
    // still runs its action.
    if (const GameItem* part = Part(); part && part->IsDie) return;
    action();
  };
  VornExtensions::StartCoroutine(VornExtensions::EventRoutine(eng::WaitForSeconds(seconds), std::move(start)), this);
}

// ---- artillery

ArtilleryGunItem* ArtilleryGunItem::SetDamageValue(float damageValue) {
  damage = damageValue;
  return this;
}

void ArtilleryGunItem::SetupToFire() {
  CanShoot = true;
  After(1, [this] {
    const Vornik::GameManager* manager = Vornik::GameManager::Instance();
    const GameItem* part = Part();
    if (manager && part) {
      // Artillery aims at the opposing truck's body. It is looked up only after the delay; without
      // a manager or a part the target stays as it was, and the cycle starts all the same.
      target = part->PlayerTYPE == PlayerType::Player ? manager->EnemyBody : manager->PlayerBody;
    }
    IsFireCycleRunning = true;
  });
}

void ArtilleryGunItem::Stop() {
  CanShoot = false;
  IsFireCycleRunning = false;
  // This must come before the barrel's routine is started below, as that one is hosted on this
  // behaviour too and would be stopped with the rest.
  StopAllCoroutines();
  if (!barrel) return;
  // The barrel tilts back to level over a second.
  eng::Handle<eng::Object> tilted = barrel;
  const float startZ = tilted->transform().localEulerAngles().z;
  // The lambda captures nothing and takes its values as parameters, because the routine outlives
  // the temporary lambda and only its parameters are kept with it. The handle is tested before
  // each step, so a destroyed barrel ends the loop.
  VornExtensions::StartCoroutine(
      [](eng::Handle<eng::Object> b, float fromZ) -> eng::Routine {
        for (float t = 0; t < 1 && b;) {
          t += eng::Time::deltaTime();
          eng::Vector3 e = b->transform().localEulerAngles();
          // The angle goes the short way round: from 350 degrees, halfway is 355, not 175.
          e.z = eng::Mathf::LerpAngle(fromZ, 0, t);
          b->transform().SetLocalEulerAngles(e);
          auto next = eng::NextFrame();
          co_await next;
        }
      }(tilted, startZ),
      this);
}

// ---- blazer

void BlazerItem::Setup(float damage) {
  SetDamage(damage);
  // The cutters take this object's layer, so their contacts count for the same side.
  for (const auto& cutter : cutters)
    if (eng::Object* c = cutter.Get()) c->SetLayer(gameObject()->layer());
  ActivateBlazer();
}

void BlazerItem::ActivateBlazer() {
  After(eng::Random::Range(1.0f, 2.5f), [this] {
    // Checked once, when the wait ends; if a condition fails, the blazer stays closed and this
    // call does not try again.
    if (IsEnable && IsFightLive() && IsPartAlive()) IsOpen = true;
  });
}

void BlazerItem::OnBlazerRotateAnimationStoped() {
  IsOpen = false;
  // The cycle repeats from here: with a coolDown of 3 the blazer reopens 4 to 5.5 seconds after
  // closing, since ActivateBlazer adds its own random wait.
  After(coolDown, [this] { ActivateBlazer(); });
}

// ---- flamethrower

void FireGunItem::StartFire() {
  if (!gameObject()->activeInHierarchy() || !IsFireActive) return;
  IsFiring = true;
  // The collider that burns and the visible flame are switched together; either may be absent.
  if (eng::Component* c = fireCollider.Get()) c->SetEnabled(true);
  if (eng::Object* f = flame.Get()) f->SetActive(true);
}

void FireGunItem::StopFire() {
  if (!gameObject()->activeInHierarchy()) return;
  IsFiring = false;
  if (eng::Component* c = fireCollider.Get()) c->SetEnabled(false);
  if (eng::Object* f = flame.Get()) f->SetActive(false);
}

// ---- hammer, harpoon, laser

void HammerItem::Setup(float damageValue) {
  damage = damageValue;
  After(1, [this] { IsSwinging = true; });
}

void HarpoonItem::Setup(float damageValue) {
  damage = damageValue;
  After(eng::Random::Range(0.5f, 0.7f), [this] {
    CanIShoot = true;
    IsLauncherRaised = true;
  });
}

void LaserBeam::ActivateLaser() {
  IsActive = true;
  CanShoot = false;
  After(eng::Random::Range(1.0f, 2.0f), [this] { CanShoot = true; });
}

void LaserBeam::DeactivateLaser() {
  IsActive = false;
  IsStopAnimationPlayed = true;
}

// ---- minigun, nitro, rockets, shotgun, tesla

void MiniGunItem::PlayShotEnableRoutine() {
  After(1, [this] { IsFiring = true; });
}

void MiniGunItem::StopFiring() {
  IsFiring = false;
  // A point on the level's clock, not a duration: stopping at 12 with a coolDownTime of 3 gives
  // 15.
  coolDownEndTime = eng::Time::timeSinceLevelLoad() + coolDownTime;
}

void NosItem::PlayNosEnableRoutine() {
  After(1, [this] {
    const Vornik::GameManager* manager = Vornik::GameManager::Instance();
    const GameItem* part = Part();
    if (manager && part) {
      // Nitro takes its own side's body, the reverse of the artillery's choice.
      body = part->PlayerTYPE == PlayerType::Player ? manager->PlayerBody : manager->EnemyBody;
    }
    IsNosEnable = true;
  });
}

void RocketItem::PlayRocketEnableRoutine() {
  After(eng::Random::Range(2.0f, 4.0f), [this] { CanIShoot = true; });
}

void ShotgunItem::PlayShotgunActivation() {
  if (!gameObject()->activeInHierarchy()) return;
  After(eng::Random::Range(1.0f, 2.5f), [this] {
    // Read after the wait, so a shotgun disabled in the meantime does not start its cycle.
    if (IsEnable) IsShotCycleRunning = true;
  });
}

void TeslaGunItem::Setup() {
  CanIShoot = true;
  After(1, [this] {
    // CanIShoot was set a second earlier; clearing it during the wait cancels the start.
    if (IsFightLive() && IsPartAlive() && CanIShoot) IsStrikeCycleRunning = true;
  });
}
