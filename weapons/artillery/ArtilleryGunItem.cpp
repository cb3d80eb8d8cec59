#include "weapons/artillery/ArtilleryGunItem.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "foundation/DeveloperOptions.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/SharedTypes.hpp"
#include "foundation/SoundManager.hpp"
#include "truck/parts/PartClassSupport.hpp"
#include "weapons/Missile.hpp"
#include "weapons/WeaponContract.hpp"
#include "weapons/artillery/TrajectoryController.hpp"

namespace {

float Signed180(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

float ClampTilt(float z) { return std::clamp(z, -ArtilleryGunItem::kTiltLimit, ArtilleryGunItem::kTiltLimit); }

// Drops the handles of what is gone, so the lists stay as long as what is alive.
template <class T>
void Prune(std::vector<eng::Handle<T>>& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const eng::Handle<T>& h) { return !h; }), list.end());
}

}  // namespace

// ---- set-up and switches

void ArtilleryGunItem::Awake() {
  if (!item) item.Reset(GetComponentInParent<GameItem>(true));
}

void ArtilleryGunItem::Start() { CanIShoot = true; }

ArtilleryGunItem* ArtilleryGunItem::SetDamageValue(float _damage) {
  damageAmount = _damage;
  return this;
}

void ArtilleryGunItem::SetupToFire() {
  CanIShoot = true;
  TrajectoryController::Ensure();
  Invoke(kFireBeginName, [this] { CallFireBeginCoroutine(); }, kStartDelay);
}

void ArtilleryGunItem::CallFireBeginCoroutine() {
  if (!gameObject()->activeInHierarchy()) return;
  if (const Vornik::GameManager* game = Vornik::GameManager::Instance())
    targetBody = Side() == PlayerType::Player ? game->EnemyBody : game->PlayerBody;
  MoveInsidePiece(inside_piece_begin_Pos, kRestMoveSeconds);
  RestartCycle();
}

void ArtilleryGunItem::Stop() {
  CanIShoot = false;
  StopAllCoroutines();
  isProjectileUpdate = false;
  FadePreview();
  TiltTo(0, kBarrelReturnSeconds, [this] { MoveInsidePiece(inside_piece_begin_Pos, inside_piece_move_In_Duration); });
}

void ArtilleryGunItem::OnDestroy() {
  // What the gun sent into the world goes with it: its shells in flight and its preview lines.
  barrelTween_.Kill();
  insideTween_.Kill();
  for (const auto& shell : shells_)
    if (Missile* m = shell.Get()) eng::Destroy(m->gameObject());
  for (const auto& line : lines_)
    if (eng::LineRenderer* l = line.Get()) eng::Destroy(l->gameObject());
  shells_.clear();
  lines_.clear();
}

// ---- where the target is

PlayerType ArtilleryGunItem::Side() const {
  const GameItem* part = item.Get();
  return part ? part->PlayerTYPE : PlayerType::Player;
}

bool ArtilleryGunItem::CanContinue() const { return CanIShoot && IsFightLive() && IsPartAlive(); }

float ArtilleryGunItem::GetDirectionToTarget() const {
  const eng::Object* target = targetBody.Get();
  if (!target) return 0;
  const float dx = transform()->position().x - target->transform().position().x;
  if (Side() == PlayerType::Player) return dx > 0 ? -1.0f : 1.0f;
  return dx > 0 ? 1.0f : -1.0f;
}

float ArtilleryGunItem::GetDistanceToTarget() const {
  const eng::Object* target = targetBody.Get();
  if (!target) return 0;
  return std::fabs(transform()->position().x - target->transform().position().x);
}

float ArtilleryGunItem::TiltSign() const {
  const GameItem* part = item.Get();
  const eng::Vector3 partUp = part ? part->transform()->up() : transform()->up();
  if (partUp.x < kUprightY && partUp.x > -kUprightY) return 1;
  // On its side the barrel lies level: the tilt turns it up off the ground on whichever side faces
  // the target.
  float s = transform()->up().x;
  if (GetDirectionToTarget() > 0) s = -s;
  if (Side() == PlayerType::Enemy) s = -s;
  return s;
}

float ArtilleryGunItem::AimedTilt(float distance, float direction) const {
  return TiltSign() * maxAngleToTarget * distance / maxDistanceToTarget * direction;
}

float ArtilleryGunItem::BlindTilt(float direction) const { return TiltSign() * maxAngleToTarget * direction; }

float ArtilleryGunItem::BarrelTilt() const {
  const eng::Object* barrel = rotatable_piece.Get();
  return barrel ? Signed180(barrel->transform().localEulerAngles().z) : 0;
}

// ---- the cycle

void ArtilleryGunItem::RestartCycle() {
  if (playFireMissileCoroutine) StopCoroutine(playFireMissileCoroutine);
  playFireMissileCoroutine = StartCoroutine(CycleRoutine());
}

eng::Routine ArtilleryGunItem::CycleRoutine() {
  co_await eng::WaitForSeconds(missileFireRoutine);
  if (!CanContinue()) co_return;
  currentFireAttempts = 0;
  isMissilePrepareToFire = false;
  isMissileFireToAnyWhere = false;
  MoveInsidePiece(eng::Vector3(), inside_piece_move_Out_Duration, [this] { isFindTarget = true; });
}

void ArtilleryGunItem::Update() {
  if (isFindTarget) {
    if (!CanContinue()) {
      isProjectileUpdate = false;
      RedrawPreview();
      FadePreview();
    } else {
      isProjectileUpdate = true;
      const float distance = GetDistanceToTarget();
      const float direction = GetDirectionToTarget();
      if (distance <= kAimReach) {
        TiltTo(ClampTilt(AimedTilt(distance, direction)), kAimedTiltSeconds);
        AimedCommit();
      } else {
        BlindCommit(direction);
      }
    }
  }
  if (isProjectileUpdate) RedrawPreview();
}

void ArtilleryGunItem::AimedCommit() {
  if (isMissilePrepareToFire) return;
  if (missileFireToAnywhereCoroutine) StopCoroutine(missileFireToAnywhereCoroutine);
  TurnPreviewRed();
  OnGameManager(kAimedFireDelay, [](ArtilleryGunItem& gun) {
    gun.TurnPreviewRed();
    gun.Volley();
    gun.isFindTarget = false;
  });
  isMissilePrepareToFire = true;
}

void ArtilleryGunItem::BlindCommit(float direction) {
  if (isMissilePrepareToFire) return;
  if (!isMissileFireToAnyWhere) {
    TiltTo(ClampTilt(BlindTilt(direction)), kBlindTiltSeconds);
    if (missileFireToAnywhereCoroutine) StopCoroutine(missileFireToAnywhereCoroutine);
    missileFireToAnywhereCoroutine = StartCoroutine(FireToAnywhereRoutine());
    isMissileFireToAnyWhere = true;
  }
  isMissilePrepareToFire = true;
}

eng::Routine ArtilleryGunItem::FireToAnywhereRoutine() {
  co_await eng::WaitForSeconds(kBlindFireDelay);
  isMissilePrepareToFire = true;
  TurnPreviewRed();
  Volley();
  isFindTarget = false;
}

void ArtilleryGunItem::Volley() {
  LaunchMissile();
  ++currentFireAttempts;
  if (currentFireAttempts < maxFireAttempts && CanIShoot) {
    const GameItem* part = item.Get();
    const eng::Vector3 partUp = part ? part->transform()->up() : transform()->up();
    if (partUp.y >= kUprightY) {
      const float offset = GetDirectionToTarget() <= 0 ? rotatable_piece_FastRotate_Offset : -rotatable_piece_FastRotate_Offset;
      TiltTo(BarrelTilt() + offset, 0.75f * missile_FireAttempts_FireDurationInSec);
    }
    OnGameManager(missile_FireAttempts_FireDurationInSec, [](ArtilleryGunItem& gun) {
      if (gun.CanIShoot) gun.Volley();
    });
    return;
  }
  EndVolley();
}

void ArtilleryGunItem::EndVolley() {
  isProjectileUpdate = false;
  FadePreview();
  StartCoroutine(ReturnRoutine());
}

eng::Routine ArtilleryGunItem::ReturnRoutine() {
  co_await eng::WaitForSeconds(kReturnDelay);
  if (!CanContinue()) co_return;
  TiltTo(0, kBarrelReturnSeconds);
  co_await eng::WaitForSeconds(kBarrelReturnSeconds);
  MoveInsidePiece(inside_piece_begin_Pos, inside_piece_move_In_Duration);
  co_await eng::WaitForSeconds(inside_piece_move_In_Duration);
  RestartCycle();
}

void ArtilleryGunItem::LaunchMissile() {
  missile_explosionForce = Vornik::DeveloperOptions::Value().ArtilleryDamageForce;
  if (Vornik::SoundManager* sound = Vornik::SoundManager::Instance())
    sound->PlaySound(Vornik::SoundType::None, Vornik::SoundWeaponType::ArtilleryGun);
  const eng::Object* muzzle = missile_instance_point.Get();
  if (!muzzle || missilePrefab.empty() || !eng::World::HasTemplate(missilePrefab)) {
    eng::Log::Error("VORN| Artillery on " + gameObject()->name + ": no muzzle or no missile template '" + missilePrefab +
                    "'; the shell is not fired");
    return;
  }
  eng::Object* o = eng::Instantiate(missilePrefab, muzzle->transform().position(), muzzle->transform().rotation());
  Missile* missile = o ? o->GetComponent<Missile>() : nullptr;
  if (!missile) {
    eng::Log::Error("VORN| Artillery: the template '" + missilePrefab + "' has no missile");
    if (o) eng::Destroy(o);
    return;
  }
  missile->ExplosionRadius = missile_explosionRadius;
  missile->ExplosionForce = missile_explosionForce;
  o->SetLayer(Vornik::QV::Weapon::ProjectileLayerOf(Side()));
  missile->DamageAmount = damageAmount;
  missile->Fire(firePower, item.Get(), eng::Vector3(), nullptr, nullptr);
  Prune(shells_);
  shells_.emplace_back(missile);
  if (GameItem* part = item.Get()) part->ApplyForce(-missile->transform()->right(), gunRecoilForce, gunRecoilForceLimit);
}

// ---- the preview

void ArtilleryGunItem::RedrawPreview() {
  const eng::Object* muzzle = missile_instance_point.Get();
  if (!muzzle) return;
  TrajectoryController& preview = TrajectoryController::Ensure();
  if (!subjectLineRenderer) {
    subjectLineRenderer.Reset(preview.CreateTempLineRenderer());
    Prune(lines_);
    lines_.push_back(subjectLineRenderer);
  }
  const eng::Transform& m = muzzle->transform();
  subjectTrajectoryPath = preview.SimulateTrajectory(subjectLineRenderer.Get(), m.position(), m.right() * firePower, hitMask);
}

void ArtilleryGunItem::FadePreview() {
  eng::LineRenderer* line = subjectLineRenderer.Get();
  if (!line || line->positionCount() == 0) return;
  TrajectoryController::Ensure().TrajectoryFadeOut(line, subjectTrajectoryPath);
}

void ArtilleryGunItem::TurnPreviewRed() {
  if (TrajectoryController* preview = TrajectoryController::Instance())
    preview->ChangeTrajectoryColorToRed(subjectLineRenderer.Get());
}

// ---- motion and delays

void ArtilleryGunItem::TiltTo(float z, float seconds, std::function<void()> onDone) {
  tiltEnd_ = z;
  // Aiming asks for the same short tilt every frame: the running one takes the new end and goes
  // on, where a fresh one each frame would never get to move.
  if (!onDone && barrelTween_.IsActive() && tiltSeconds_ == seconds) return;
  barrelTween_.Kill();
  eng::Object* barrel = rotatable_piece.Get();
  if (!barrel) {
    if (onDone) onDone();
    return;
  }
  tiltSeconds_ = seconds;
  auto from = std::make_shared<float>(0);
  barrelTween_ = eng::Tweens::Make(
      barrel, seconds, [this, from] { *from = BarrelTilt(); },
      [this, from](float share) { SetBarrelTilt(*from + (tiltEnd_ - *from) * share); });
  if (onDone) barrelTween_.OnComplete(std::move(onDone));
}

void ArtilleryGunItem::SetBarrelTilt(float z) {
  eng::Object* barrel = rotatable_piece.Get();
  if (!barrel) return;
  eng::Vector3 e = barrel->transform().localEulerAngles();
  e.z = z;
  barrel->transform().SetLocalEulerAngles(e);
}

void ArtilleryGunItem::MoveInsidePiece(eng::Vector3 to, float seconds, std::function<void()> onArrived) {
  insideTween_.Kill();
  eng::Object* piece = inside_piece.Get();
  if (!piece) {
    if (onArrived) onArrived();
    return;
  }
  insideTween_ = eng::Tweens::LocalMove(&piece->transform(), to, seconds);
  if (onArrived) insideTween_.OnComplete(std::move(onArrived));
}

void ArtilleryGunItem::OnGameManager(float seconds, std::function<void(ArtilleryGunItem&)> action) {
  const eng::Handle<ArtilleryGunItem> self(this);
  Vornik::GameManager::StartCallEventCoroutine(eng::WaitForSeconds(seconds), [self, action = std::move(action)] {
    if (ArtilleryGunItem* gun = self.Get()) action(*gun);
  });
}

// ---- the part

namespace Vornik::QV::GameItems {

void Artillerygun::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  damageValue = GameManager::GetDamageFromUpgrade(_damage.Value, *this);
  if (_layer == Layers::EnemyLayer) {
    // The enemy's truck is mirrored, not turned: the gun, set up facing right, is turned here to
    // face the player, barrel, inner piece and muzzle with it.
    ForEach(artilleryGunsList, [](ArtilleryGunItem& a) {
      eng::Transform* t = a.transform();
      t->SetLocalRotation(eng::Quaternion::Euler(0, 180, 0) * t->localRotation());
    });
  }
  ForEach(artilleryGunsList, [this](ArtilleryGunItem& a) { a.SetDamageValue(damageValue)->SetupToFire(); });
}

void Artillerygun::SetActivate(bool _isActive) {
  if (StaysOff(*this, _isActive)) return;
  GameItem::SetActivate(_isActive);
  ForEach(artilleryGunsList, [_isActive](ArtilleryGunItem& a) { _isActive ? a.SetupToFire() : a.Stop(); });
}

void Artillerygun::DisableDamage() { ForEach(artilleryGunsList, [](ArtilleryGunItem& a) { a.SetDamageValue(0); }); }

void Artillerygun::EnableDamage() {
  ForEach(artilleryGunsList, [this](ArtilleryGunItem& a) { a.SetDamageValue(damageValue); });
}

}  // namespace Vornik::QV::GameItems
