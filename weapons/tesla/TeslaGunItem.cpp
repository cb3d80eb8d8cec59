/*
 * Runs the tesla gun's cycle: charge a ball at the gun, let it chase the opposing truck's body,
 * stun that truck, then fetch the ball back and start again after a cooldown. StrikeSequence
 * charges and releases the ball, Update steers it, and Strike switches the truck off and schedules
 * EndStun, which releases the truck and calls ReturnBall. The flag isThunderMoveEnable links these
 * steps: it is set at release and cleared by the strike. Stun ends and effect fades run on the
 * game manager, so they do not depend on the gun staying active.
 */
#include "weapons/tesla/TeslaGunItem.hpp"

#include <cstdio>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Particles.hpp"
#include "foundation/DeveloperOptions.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/SharedTypes.hpp"
#include "foundation/SoundManager.hpp"
#include "truck/driving/TruckController.hpp"
#include "truck/driving/TruckInput.hpp"
#include "truck/driving/TruckManager.hpp"
#include "truck/parts/PartClassSupport.hpp"
#include "weapons/WeaponContract.hpp"

namespace {

using Vornik::QV::Truck::TruckInput;
using Vornik::QV::Truck::TruckManager;

const eng::Vector3 kOnStruckBody{0.5f, 0.5f, 0};

// "VORN| The Enemy truck is stunned by TeslaGun at 6.20 s", timed as a part's death is.
void LogTruck(PlayerType side, const std::string& what) {
  char at[32];
  std::snprintf(at, sizeof at, "%.2f", eng::Time::timeSinceLevelLoad());
  eng::Log::Info("VORN| The " + std::string(side == PlayerType::Player ? "Player" : "Enemy") + " truck is " + what +
                 " at " + at + " s");
}

// What a strike switched off, for the game manager to switch on again.
struct Stun {
  PlayerType side = PlayerType::Player;
  bool stunned = false;  // a side without a body is never switched off
  eng::Handle<TruckInput> input;
  GameItemList parts;
  eng::Handle<TeslaGunItem> tesla;
};

// Releases the truck before touching the gun, so a gun destroyed during the stun does not leave
// the truck switched off. Handles skip parts lost meanwhile; the others are asked to switch on
// whatever their state was before the strike.
void EndStun(const Stun& stun) {
  if (stun.stunned) {
    if (TruckInput* input = stun.input.Get()) input->Enable();
    for (const auto& handle : stun.parts)
      if (GameItem* part = handle.Get()) part->SetActivate(true);
    LogTruck(stun.side, "released");
  }
  if (TeslaGunItem* tesla = stun.tesla.Get()) tesla->ReturnBall();
}

}  // namespace

// ---- the ball

void TeslaGunThunder::SetEnableFX(eng::ParticleSystem* fx, bool isEnable) {
  // Switching off only stops the effect; its object is deactivated once it reports itself stopped,
  // so live particles can fade out. The wait also ends if the effect is destroyed, and then there
  // is nothing left to deactivate.
  if (!fx) return;
  if (isEnable) {
    fx->gameObject()->SetActive(true);
    fx->Play(true);
    return;
  }
  fx->Stop(true);
  const eng::Handle<eng::ParticleSystem> kept(fx);
  Vornik::GameManager::StartCallEventCoroutine(eng::WaitUntil([kept] { return !kept || kept->isStopped(); }), [kept] {
    if (eng::ParticleSystem* f = kept.Get()) f->gameObject()->SetActive(false);
  });
}

// ---- arming

float TeslaGunItem::explosionForce() { return Vornik::DeveloperOptions::Value().TeslaGunDamageForce; }

void TeslaGunItem::Awake() {
  if (!item) item.Reset(GetComponentInParent<GameItem>(true));
}

void TeslaGunItem::Setup() {
  CanIShoot = true;
  Invoke(kPlayGun, [this] { PlayGun(); }, 1);
}

// Runs a second after Setup, by which time the gun may have been deactivated, and an inactive
// object cannot run a coroutine.
void TeslaGunItem::PlayGun() {
  if (gameObject()->activeInHierarchy()) workCoroutine = StartCoroutine(StrikeSequence(kFirstWait));
}

// Stops the sequence held in workCoroutine first, so that it cannot go on to release the ball
// alongside the new one.
void TeslaGunItem::RestartStrikeSequence(float firstWait) {
  if (workCoroutine) StopCoroutine(workCoroutine);
  workCoroutine = StartCoroutine(StrikeSequence(firstWait));
}

eng::Routine TeslaGunItem::StrikeSequence(float firstWait) {
  // Checked once, before the waits. If the fight ends or the part dies later on, it is Update that
  // hides the ball.
  if (!IsFightLive() || !IsPartAlive() || !CanIShoot) {
    HideBall();
    co_return;
  }
  co_await eng::WaitForSeconds(firstWait);
  // Heard whether the ball can be shown or not, as a shot is.
  if (Vornik::SoundManager* sound = Vornik::SoundManager::Instance())
    sound->PlaySound(Vornik::SoundType::None, Vornik::SoundWeaponType::TeslaGun);
  TeslaGunThunder* ball = thunder.Get();
  if (!ball) co_return;
  ball->gameObject()->SetActive(true);
  ball->SetEnableElectricFX(false);
  ball->SetEnableElectricBallFX(true);
  co_await eng::WaitForSeconds(thunderBeginMoveToTargetInSec);
  // Fetched again because the ball may have been destroyed during the wait.
  if (!(ball = thunder.Get())) co_return;
  // Detached with its world position kept, so the gun's own movement no longer carries the ball
  // along.
  ball->transform()->SetParent(nullptr, true);
  if (const Vornik::GameManager* game = Vornik::GameManager::Instance())
    thunderTarget = targetPlayerType == PlayerType::Enemy ? game->EnemyBody : game->PlayerBody;
  isThunderMoveEnable = true;
}

// ---- the flight

void TeslaGunItem::Update() {
  if (!IsFightLive() || !IsPartAlive()) {
    HideBall();
    return;
  }
  if (isThunderMoveEnable && thunderTarget) MoveBall();
}

void TeslaGunItem::MoveBall() {
  TeslaGunThunder* ball = thunder.Get();
  if (!ball) return;
  // Read anew each frame, with a new tween from the ball's present place, so the ball follows a
  // truck that keeps moving.
  const eng::Vector3 target = thunderTarget->transform().position();
  // Within reach the ball strikes, also when it set off there and has made no move yet.
  if (eng::Vector3::Distance(ball->transform()->position(), target) < kStrikeReach) {
    Strike();
    return;
  }
  // The tween can finish after the gun is gone, so the callback holds a handle instead of a bare
  // pointer.
  const eng::Handle<TeslaGunItem> self(this);
  thunderTween = eng::Tweens::Move(ball->transform(), target, kMoveDuration).OnComplete([self] {
    if (TeslaGunItem* me = self.Get()) me->Strike();
  });
}

// Can be reached both from the distance check and from a finished tween; the first call clears
// isThunderMoveEnable, so a later one returns at once and the truck is struck once per release.
void TeslaGunItem::Strike() {
  TeslaGunThunder* ball = thunder.Get();
  eng::Object* target = thunderTarget.Get();
  if (!isThunderMoveEnable || !ball || !target) return;
  ball->transform()->SetParent(&target->transform(), true);
  ball->SetEnableElectricBallFX(false);
  ball->SetEnableElectricFX(true);

  Stun stun;
  stun.side = targetPlayerType;
  stun.tesla.Reset(this);
  // Without a record or a body there is no stun, push or damage, but the reset below is still
  // scheduled and brings the ball home.
  const TruckManager* record = TruckManager::OfSide(targetPlayerType);
  if (GameItem* body = record ? record->GetBody() : nullptr) {
    stun.stunned = true;
    stun.parts = record->Items();
    for (const auto& handle : stun.parts)
      if (GameItem* part = handle.Get()) part->SetActivate(false);
    if (const auto* controller = record->GetTruckController()) stun.input.Reset(controller->GetInput());
    if (TruckInput* input = stun.input.Get()) input->Disable();
    const GameItem* own = item.Get();
    LogTruck(targetPlayerType, "stunned by " + std::string(GameItemTypeName(own ? own->Type : GameItemTypeEnum::TeslaGun)));
    // Straight up and unlimited: the push of a contact right under the body.
    Vornik::QV::Weapon::WeaponForces::PushBody(targetPlayerType, explosionForce(),
                                               own ? own->ItemLevelTYPE : ItemLevelType::Plastic,
                                               body->transform()->position() - eng::Vector3::up(),
                                               Vornik::QV::Weapon::PushLean::AwayFromContact, eng::Mathf::Infinity);
    Vornik::QV::Weapon::Damage(*body, std::string(GameItemTypeName(own ? own->Type : GameItemTypeEnum::TeslaGun)), damage);
    if (Vornik::SoundManager* sound = Vornik::SoundManager::Instance())
      sound->PlaySound(Vornik::SoundType::TeslaBoom, Vornik::SoundWeaponType::None);
  }
  // Drops a reset still pending from an earlier strike, which would otherwise release the truck in
  // the middle of this stun.
  if (Vornik::GameManager* game = Vornik::GameManager::Instance(); game && thunderResetCoroutine)
    game->StopCoroutine(thunderResetCoroutine);
  thunderResetCoroutine = Vornik::GameManager::StartCallEventCoroutine(eng::WaitForSeconds(thunderResetDurationInSec),
                                                                        [stun] { EndStun(stun); });

  isThunderMoveEnable = false;
  thunderTarget.Reset();
  ball->transform()->SetLocalPosition(kOnStruckBody);
  // A tween still running would pull the ball off the body towards the place it was aiming at.
  eng::Tweens::Kill(ball->transform());
  thunderTween = {};
}

// ---- the stun's end

void TeslaGunItem::ReturnBall() {
  // The coroutine behind this handle is the one making this call, so the next strike has nothing
  // to stop.
  thunderResetCoroutine = {};
  if (TeslaGunThunder* ball = thunder.Get()) {
    ball->transform()->SetParent(transform(), false);
    ball->transform()->SetLocalPosition(thunderBeginPos);
    ball->SetEnableElectricBallFX(false);
    ball->SetEnableElectricFX(false);
  }
  HideBall();
  // Any sequence begun by the part's switches during the stun is replaced, so the next ball waits
  // the full cooldown.
  if (IsFightLive() && IsPartAlive()) RestartStrikeSequence(coolDown);
}

// True from the moment the ball is shown charging at the gun, not only in flight or on a struck
// body.
bool TeslaGunItem::IsBallOut() const {
  const TeslaGunThunder* ball = thunder.Get();
  return ball && ball->gameObject()->activeSelf();
}

void TeslaGunItem::HideBall() {
  if (TeslaGunThunder* ball = thunder.Get(); ball && ball->gameObject()->activeSelf()) ball->gameObject()->SetActive(false);
}

void TeslaGunItem::OnDestroy() {
  // The ball may hang in the world or on a struck body, away from the gun.
  if (TeslaGunThunder* ball = thunder.Get()) {
    // Ended first, so no tween goes on moving a destroyed transform.
    eng::Tweens::Kill(ball->transform());
    eng::Destroy(ball->gameObject());
  }
}

// ---- the part

namespace Vornik::QV::GameItems {

void Teslagun::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  damageValue = GameManager::GetDamageFromUpgrade(_damage.Value, *this);
  const PlayerType target = Weapon::OpposingSideOfPartLayer(_layer);
  // Damage and target are in place before Setup arms the gun, as the strike reads both.
  ForEach(teslaGunList, [this, target](TeslaGunItem& t) { t.SetDamage(damageValue)->SetTargetType(target)->Setup(); });
}

// Either way the gun is armed again at once: a switch-off is followed by a new strike sequence,
// whose ball comes after the switch's stun is over.
void Teslagun::SetActivate(bool _isActive) {
  if (StaysOff(*this, _isActive)) return;
  GameItem::SetActivate(_isActive);
  ForEach(teslaGunList, [_isActive](TeslaGunItem& t) {
    t.CanIShoot = _isActive;
    t.Setup();
  });
}

// A strike at 0 damage still stuns and pushes the truck, since neither depends on the damage;
// damageValue is kept for EnableDamage.
void Teslagun::DisableDamage() { ForEach(teslaGunList, [](TeslaGunItem& t) { t.SetDamage(0); }); }

void Teslagun::EnableDamage() { ForEach(teslaGunList, [this](TeslaGunItem& t) { t.SetDamage(damageValue); }); }

}  // namespace Vornik::QV::GameItems
