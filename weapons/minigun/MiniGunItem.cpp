/*
 * Runs the gun on a few flags and on absolute times that Update compares with the clock.
 * PlayShotEnableRoutine leads through ActivateRoutine to ShotEnableRoutine, which opens Update's
 * gate; from then on Update alternates StartFire and StopFire. StartFire's tweens carry the line
 * out to the hit, and only when they finish does isMissileInTheEnd let Fire cast its ticks.
 * StartFire, StopFire and Die all begin by killing streamTweens_, because their tweens work on the
 * same line. Minigun hands its part's set-up, switches and damage on to the guns in miniGuns.
 */
#include "weapons/minigun/MiniGunItem.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Random.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/Material.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Particles.hpp"
#include "foundation/DeveloperOptions.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/PhysicsLayers.hpp"
#include "foundation/SharedTypes.hpp"
#include "foundation/SoundManager.hpp"
#include "foundation/VornExtensions.hpp"
#include "truck/parts/PartClassSupport.hpp"
#include "weapons/WeaponContract.hpp"
#include "weapons/minigun/MinigunGetHot.hpp"

namespace {

// The animator's parameters.
constexpr const char* kBegin = "Begin";
constexpr const char* kIdle = "Idle";
constexpr const char* kIsPlay = "Is Play";
constexpr const char* kIsStop = "Is Stop";

constexpr float kFirstBurstMin = 2;  // seconds after arming
constexpr float kFirstBurstMax = 4;
constexpr float kDeathCollapse = 0.1f;  // seconds the stream takes to run into its impact at the part's death
constexpr float kFadeShare = 0.35f;     // of the collapse time, for the fade
constexpr float kMoveShare = 0.5f;      // of the collapse time, for the move to the impact
constexpr int kFadeKeyDecimals = 2;

// Two clocks that must not be mixed: fireTimer, cooldownTimer and missileTime are set from and
// tested against Now(), recoilPauseDuration and damageForceTime against GameClock().
float Now() { return eng::Time::timeSinceLevelLoad(); }
float GameClock() { return eng::Time::time(); }

void Replay(eng::ParticleSystem& fx) {
  fx.Stop(true);
  fx.Play(true);
}

eng::Tween Linear(eng::Tween tween, eng::Tracked* target) { return tween.SetEase(eng::Ease::Linear).SetTarget(target); }

}  // namespace

float MiniGunItem::explosionForce() { return Vornik::DeveloperOptions::Value().MinigunDamageForce; }

// ---- arming

void MiniGunItem::Start() {
  // The smoke stays hidden until the first StopFire switches it on.
  if (eng::ParticleSystem* smoke = coolDownFX.Get()) smoke->gameObject()->SetActive(false);
  // The enemy's truck stands facing the player from the build screen on.
  if (const GameItem* part = Item.Get()) FaceSide(part->PlayerTYPE == PlayerType::Enemy);
}

void MiniGunItem::PlayShotEnableRoutine() {
  Invoke(kActivateRoutine, [this] { ActivateRoutine(); }, 1);
}

void MiniGunItem::ActivateRoutine() {
  // Asked when the second is up, not when it was scheduled: a gun that is dead or switched off by
  // then is not armed, and no first burst is scheduled for it.
  if (!gameObject()->activeInHierarchy() || !IsPartAlive()) return;
  isMissileInTheEnd = false;
  IsMissileFireActive = true;
  if (eng::Animator* a = anim.Get()) a->SetTrigger(kBegin);
  Invoke(kShotEnableRoutine, [this] { ShotEnableRoutine(); }, eng::Random::Range(kFirstBurstMin, kFirstBurstMax));
}

void MiniGunItem::ShotEnableRoutine() {
  // The wait before the first burst is long enough for the part to die in it.
  if (!IsPartAlive()) return;
  if (eng::Animator* a = anim.Get()) a->SetBool(kIsPlay, true);
  // CanIShoot and IsMissileFireActive must both be true before Update does anything with the burst
  // started here.
  CanIShoot = true;
  StartFire();
  isFiring = true;
  isCooldown = false;
  fireTimer = Now() + firingTime;
}

// Makes the same change of state as the end of a burst in Update, but may come at any moment.
// Called while the gun is already cooling, it starts the rest over with the full cooldownTime.
void MiniGunItem::StopFiring() {
  if (!IsPartAlive()) return;  // a dead gun's stream has collapsed for good
  isFiring = false;
  cooldownTimer = Now() + cooldownTime;
  StopFire();
  isCooldown = true;
}

// ---- the frame

void MiniGunItem::Update() {
  const bool live = IsFightLive();
  // The line's object follows the fight, not the burst: it stays active through the cooling, when
  // its faded alpha hides it. The comparison leaves SetActive for real changes.
  if (eng::LineRenderer* line = missileRenderer.Get(); line && line->gameObject()->activeSelf() != live)
    line->gameObject()->SetActive(live);
  // Timers are points in time, so they are not held up while this returns: a cooling gun let
  // through after its cooldownTimer has passed starts a burst on that very frame.
  if (!live || !CanIShoot || !IsMissileFireActive) return;
  // Die clears IsMissileFireActive, so the gate above keeps this from running again on the next
  // frame.
  if (const GameItem* part = Item.Get(); !part || part->IsDie) {
    Die();
    return;
  }
  const float now = Now();
  MinigunGetHot* glow = minigunGetHotGraphic.Get();
  if (isCooldown) {
    if (now > cooldownTimer) {
      isFiring = true;
      fireTimer = now + firingTime;
      StartFire();
      if (eng::ParticleSystem* impact = explosionFX.Get()) Replay(*impact);
      isCooldown = false;
    }
    // Heat falls from 1 to 0 over the rest: with cooldownTimer 10, cooldownTime 1 and now 9.25 it
    // is 0.75. On the frame that starts the next burst the share is clamped at 1, so the glow ends
    // fully cold.
    if (glow) glow->MakHot(1 - eng::Mathf::InverseLerp(cooldownTimer - cooldownTime, cooldownTimer, now));
  } else if (now > fireTimer) {
    isFiring = false;
    cooldownTimer = now + cooldownTime;
    StopFire();
    isCooldown = true;
  }
  // False while the stream is still shooting out, so no ticks fall then, although fireTimer is
  // already running: of a 2 s burst with a 0.1 s start, about 1.9 s are left for ticks.
  if (isMissileInTheEnd && isFiring) {
    // Comes before Fire, because the ray's end is stored in the muzzle's space and drawn in the
    // line's: the two must have the same pose.
    PlaceLineAtMuzzle();
    Fire();
    // Heat rises from 0 to 1 over the burst: with fireTimer 12, firingTime 2 and now 11.5 it is
    // 0.75.
    if (glow) glow->MakHot(eng::Mathf::InverseLerp(fireTimer - firingTime, fireTimer, now));
  }
}

void MiniGunItem::Fire() {
  const float now = Now();
  // The next tick is counted from this frame, not from when the last one was due, so a late frame
  // is not made up for by extra ticks.
  if (now >= missileTime) {
    CreateRaycast();
    Recoil();
    missileTime = now + missileInstance_Interval;
  }
  // Scrolls the texture: at offsetSpeed 5 and frames of 0.02 s the offset grows by 0.1 a frame and
  // returns to 0 after about ten, one texture width later.
  offsetX += eng::Time::deltaTime() * offsetSpeed;
  SetOffset(offsetX);
  if (offsetX >= 1) offsetX = 0;
}

void MiniGunItem::Recoil() {
  GameItem* part = Item.Get();
  eng::Object* muzzle = missileInstancePoint.Get();
  if (!part || !muzzle || GameClock() <= recoilPauseDuration) return;
  // The muzzle fires along its right axis, so the kick goes the opposite way.
  part->ApplyForce(-muzzle->transform().right(), gunRecoilForce, gunRecoilForceLimit);
  // Holds the moment until which kicks are withheld, not a length of time: a kick at 20 with
  // recoilRate 0.1 allows the next one after 20.1.
  recoilPauseDuration = GameClock() + recoilRate;
}

// The part has died: the stream runs into its impact and the gun falls silent.
void MiniGunItem::Die() {
  // A burst's start or collapse may still be moving the line; left alive, its tweens would work
  // against the one below.
  KillStreamTweens();
  if (eng::Animator* a = anim.Get()) {
    a->SetTrigger(kIdle);
    a->SetBool(kIsStop, true);
  }
  // Nothing feeds the impact or the muzzle flash any more.
  if (eng::ParticleSystem* impact = explosionFX.Get()) impact->Stop(true);
  if (eng::ParticleSystem* flash = minigunFiringFX.Get()) flash->Stop(true);
  if (eng::LineRenderer* line = missileRenderer.Get(); line && line->positionCount() >= 2) {
    const eng::Vector3 from = line->GetPosition(0);
    // Keeps just the x of the far end, which puts the target on the muzzle's axis. Point 0 runs to
    // it, so the stream empties from the muzzle forwards.
    const eng::Vector3 to(line->GetPosition(1).x, 0, 0);
    // The tween holds a handle and asks it on each step, as the line may be gone before the
    // collapse ends.
    eng::Handle<eng::LineRenderer> stream(line);
    streamTweens_.push_back(
        Linear(eng::Tweens::To([] { return 0.0f; },
                               [stream, from, to](float share) {
                                 if (eng::LineRenderer* l = stream.Get())
                                   l->SetPosition(0, eng::Vector3::Lerp(from, to, share));
                               },
                               1, kDeathCollapse),
               line)
            .OnComplete([this] {
              SetTiling(0);
              SetOffset(0);
            }));
  }
  // Closes Update's gate, and with it the bursts, ticks and glow.
  IsMissileFireActive = false;
  isMissileInTheEnd = false;
}

// ---- the ray

MiniGunItem::StreamEnd MiniGunItem::GetHitPoint() {
  // More than a query: each call that strikes a part deals a frame's damage and may push.
  // StartFire and StopFire call it too, so a burst deals damage once at each end besides its
  // ticks.
  eng::Object* muzzle = missileInstancePoint.Get();
  if (!muzzle) return {};
  const eng::Vector3 origin = muzzle->transform().position();
  const eng::Vector3 along = muzzle->transform().right();
  // The answer for a ray that meets nothing: with maxDistance 100, the point 100 units out.
  StreamEnd end{origin + along * maxDistance, false};
  GameItem* own = Item.Get();
  // The part's layer decides which side the ray can hit; without a part the gun's own object
  // stands in for it.
  const int ownLayer = own ? own->gameObject()->layer() : gameObject()->layer();
  const PlayerType opposing = Vornik::QV::Weapon::OpposingSideOfPartLayer(ownLayer);
  eng::RaycastHit hit;
  if (!eng::Physics::Raycast(origin, along, hit, maxDistance, Vornik::QV::Weapon::RayHitMask(opposing))) return end;
  end = {hit.point, true};
  eng::Collider* collider = hit.collider();
  GameItem* struck = collider ? collider->GetComponentInParent<GameItem>(true) : nullptr;
  if (!struck) return end;  // ground or a thorn wall: the stream ends there, harmlessly
  Vornik::QV::Weapon::Damage(*struck, std::string(GameItemTypeName(GameItemTypeEnum::MiniGun)),
                             DamageAmount * eng::Time::deltaTime());
  // Reached only when a part was struck, so ground and walls never cause a push. The firing part
  // is needed too, since its level goes into the push.
  if (own && GameClock() > damageForceTime) {
    Vornik::QV::Weapon::WeaponForces::PushBody(opposing, explosionForce(), own->ItemLevelTYPE, hit.point,
                                               Vornik::QV::Weapon::PushLean::AwayFromContact, eng::Mathf::Infinity);
    damageForceTime = GameClock() + damageForceInterval;
  }
  return end;
}

eng::Vector3 MiniGunItem::InMuzzleSpace(eng::Vector3 world) const {
  const eng::Object* muzzle = missileInstancePoint.Get();
  // Without a muzzle the end falls on the line's own origin, which draws a stream of no length.
  return muzzle ? muzzle->transform().InverseTransformPoint(world) : eng::Vector3();
}

void MiniGunItem::CreateRaycast() {
  const StreamEnd end = GetHitPoint();
  const eng::Vector3 p = InMuzzleSpace(end.point);
  // Kept for StopFire, which aims the collapse at it when there is no impact effect.
  missileEndPoint = p;
  if (eng::LineRenderer* line = missileRenderer.Get(); line && line->positionCount() >= 2) line->SetPosition(1, p);
  // Tiling follows the length, so the pattern isn't stretched: an end 12 units along the muzzle's
  // axis gives -12. StartFire's tween runs to the same negative value.
  SetTiling(-p.x);
  ShowImpactAt(end.point);
}

// ---- bursts

void MiniGunItem::StartFire() {
  KillStreamTweens();
  eng::LineRenderer* line = missileRenderer.Get();
  if (line) {
    // Undoes FadeStream, which left both alpha keys at 0; the colour keys stay as they are.
    line->colorGradient.SetKeys(line->colorGradient.colorKeys(), {{1, 0}, {1, 1}});
    // A collapse cut short leaves the line in the world: it comes home before it streams again.
    line->transform()->SetParent(HomeParent(), true);
  }
  if (Vornik::SoundManager* sound = Vornik::SoundManager::Instance())
    sound->PlaySound(Vornik::SoundType::None, Vornik::SoundWeaponType::Minigun);
  if (eng::ParticleSystem* impact = explosionFX.Get()) impact->transform()->SetParent(HomeParent(), true);
  if (eng::ParticleSystem* smoke = coolDownFX.Get(); smoke && smoke->gameObject()->activeInHierarchy()) {
    smoke->Stop(true);
    const eng::Handle<eng::ParticleSystem> kept(smoke);
    // The stopped smoke gets its own duration to thin out before its object is switched off.
    // StopFire cancels this wait if the next cooling comes first.
    VornExtensions::StartCoroutine(VornExtensions::EventRoutine(eng::WaitForSeconds(smoke->main.duration),
                                                                [kept] {
                                                                  if (eng::ParticleSystem* s = kept.Get())
                                                                    s->gameObject()->SetActive(false);
                                                                }),
                                   this);
  }
  // Shuts the ticks off until the new stream has arrived.
  isMissileInTheEnd = false;
  offsetX = 0;
  SetTiling(0);
  SetOffset(0);
  if (line && line->positionCount() >= 2) line->SetPosition(1, eng::Vector3());
  if (eng::Animator* a = anim.Get()) a->SetBool(kIsPlay, true);
  PlaceLineAtMuzzle();

  const StreamEnd end = GetHitPoint();
  const eng::Vector3 p = InMuzzleSpace(end.point);
  if (line) {
    line->SetPositionCount(2);
    line->SetPosition(0, eng::Vector3());
    line->SetPosition(1, eng::Vector3());
  }
  // Tiling and far end run linearly over the same time and so stay in step: for a hit at x 12,
  // halfway through the end is at 6 and the tiling at -6.
  streamTweens_.push_back(Linear(eng::Tweens::To([] { return 0.0f; }, [this, p](float x) { SetTiling(x); }, -p.x,
                                                 missileStartDuration),
                                 this));
  if (eng::ParticleSystem* flash = minigunFiringFX.Get()) {
    flash->gameObject()->SetActive(true);
    Replay(*flash);
  }
  const eng::Handle<eng::LineRenderer> stream(line);
  streamTweens_.push_back(Linear(eng::Tweens::To([] { return 0.0f; },
                                                 [stream, p](float share) {
                                                   if (eng::LineRenderer* l = stream.Get(); l && l->positionCount() >= 2)
                                                     l->SetPosition(1, p * share);
                                                 },
                                                 1, missileStartDuration),
                                 this)
                              .OnComplete([this, end] {
                                // Uses the point found when the burst began; from the next frame
                                // on, Fire's ticks move the impact along with the ray.
                                ShowImpactAt(end.point);
                                if (eng::ParticleSystem* impact = explosionFX.Get()) Replay(*impact);
                                isMissileInTheEnd = true;
                              }));
}

void MiniGunItem::StopFire() {
  KillStreamTweens();
  if (eng::Animator* a = anim.Get()) {
    a->SetTrigger(kIdle);
    a->SetBool(kIsStop, false);
    a->SetBool(kIsPlay, false);
  }
  PlaceLineAtMuzzle();
  // One last ray, so that the collapse heads for where the stream ends now. It has to come before
  // the impact and the line are detached, since it places both.
  CreateRaycast();
  eng::ParticleSystem* impact = explosionFX.Get();
  if (impact) {
    impact->Stop(true);
    // Detached with its world position kept, so that the impact stays where it struck while the
    // truck drives on; the line below is treated alike.
    impact->transform()->SetParent(nullptr, true);
  }
  eng::LineRenderer* line = missileRenderer.Get();
  if (line) line->transform()->SetParent(nullptr, true);
  const float length =
      line && line->positionCount() >= 2 ? (line->GetPosition(1) - line->GetPosition(0)).magnitude() : 0.0f;
  const float collapse = CollapseDuration(length);
  if (eng::ParticleSystem* flash = minigunFiringFX.Get()) flash->Stop(true);
  if (line) {
    FadeStream(collapse * kFadeShare);
    // The line was set to the muzzle's pose just above, so its own transform can turn the stored
    // muzzle-space end into a world point.
    const eng::Vector3 to = impact ? impact->transform()->position() : line->transform()->TransformPoint(missileEndPoint);
    const eng::Handle<eng::LineRenderer> stream(line);
    streamTweens_.push_back(
        eng::Tweens::Move(line->transform(), to, collapse * kMoveShare)
            .SetEase(eng::Ease::Linear)
            .OnComplete([this, stream] {
              // Without this the line would stay in the world through the rest of the cooling; if
              // the move is killed first, StartFire brings it home.
              if (eng::LineRenderer* l = stream.Get()) l->transform()->SetParent(HomeParent(), true);
            }));
  }
  if (eng::ParticleSystem* smoke = coolDownFX.Get()) {
    // Drops the wait begun in StartFire, which would otherwise switch this fresh smoke off
    // halfway.
    StopAllCoroutines();
    smoke->gameObject()->SetActive(true);
    Replay(*smoke);
  }
}

// Short streams collapse faster, long ones are capped. With the defaults a length of 6 takes 6 x
// 0.5 / 15 = 0.2 s and anything from 15 up takes 0.5 s; StopFire then fades over 0.07 s and moves
// over 0.1 s of those 0.2 s. Length 0 gives 0.
float MiniGunItem::CollapseDuration(float length) const {
  return std::min(missileStopMinDuration, length * missileStopMinDuration / missileStopMinDistance);
}

void MiniGunItem::FadeStream(float duration) {
  eng::LineRenderer* line = missileRenderer.Get();
  // Both alpha keys are written below, so a gradient with fewer than two is left alone.
  if (!line || line->colorGradient.alphaKeys().size() < 2) return;
  const float from = VornExtensions::CutLongValues(line->colorGradient.alphaKeys()[1].time, kFadeKeyDecimals);
  const eng::Handle<eng::LineRenderer> stream(line);
  // Shared by the tween's getter and setter, so that reading gives back the value last written.
  auto keyTime = std::make_shared<float>(from);
  streamTweens_.push_back(Linear(eng::Tweens::To([keyTime] { return *keyTime; },
                                                 [stream, keyTime](float t) {
                                                   *keyTime = t;
                                                   eng::LineRenderer* l = stream.Get();
                                                   if (!l) return;
                                                   std::vector<eng::GradientAlphaKey> alphas = l->colorGradient.alphaKeys();
                                                   // Alpha 0 at time t makes everything past t
                                                   // invisible: at t 0.5 the far half is gone, and as t
                                                   // runs to 0 the cut travels back to the line's
                                                   // start.
                                                   alphas[1] = {0, t};
                                                   l->colorGradient.SetKeys(l->colorGradient.colorKeys(), alphas);
                                                 },
                                                 0, duration),
                                 line)
                              .OnComplete([stream] {
                                eng::LineRenderer* l = stream.Get();
                                if (!l) return;
                                std::vector<eng::GradientAlphaKey> alphas = l->colorGradient.alphaKeys();
                                // Key 0 still held the start of the line visible; with it at 0
                                // nothing is left to see.
                                alphas[0] = {0, 0};
                                l->colorGradient.SetKeys(l->colorGradient.colorKeys(), alphas);
                              }));
}

// ---- the stream's pieces

void MiniGunItem::PlaceLineAtMuzzle() {
  eng::LineRenderer* line = missileRenderer.Get();
  const eng::Object* muzzle = missileInstancePoint.Get();
  if (!line || !muzzle) return;
  // Copies the pose instead of relying on parenting, because the line hangs beside the gun or in
  // the world, not necessarily under the muzzle.
  line->transform()->SetPositionAndRotation(muzzle->transform().position(), muzzle->transform().rotation());
}

void MiniGunItem::SetTiling(float x) {
  if (eng::LineRenderer* line = missileRenderer.Get()) line->material()->SetMainTextureScale(eng::Vector2(x, 1));
}

void MiniGunItem::SetOffset(float x) {
  if (eng::LineRenderer* line = missileRenderer.Get()) line->material()->SetMainTextureOffset(eng::Vector2(x, 0));
}

// Moves and shows the effect but doesn't play it: ticks call this too, and a replay on each would
// keep starting it over.
void MiniGunItem::ShowImpactAt(eng::Vector3 world) {
  eng::ParticleSystem* impact = explosionFX.Get();
  if (!impact) return;
  impact->transform()->SetPosition(world);
  impact->gameObject()->SetActive(true);
}

// A tween killed midway leaves the line as it was at that moment, so the caller has to set parent,
// alpha and points anew. Finished tweens also stay listed until the next call.
void MiniGunItem::KillStreamTweens() {
  for (eng::Tween& t : streamTweens_) t.Kill();
  streamTweens_.clear();
}

// The line and the impact come home beside the gun, as children of its parent, not under the gun
// itself.
eng::Transform* MiniGunItem::HomeParent() const { return transform()->parent(); }

void MiniGunItem::OnDestroy() {
  // Several tweens capture this and must not outlive it.
  KillStreamTweens();
  // Both may hang in the world, away from the part, while a stream collapses or cools.
  if (eng::ParticleSystem* impact = explosionFX.Get()) eng::Destroy(impact->gameObject());
  if (eng::LineRenderer* line = missileRenderer.Get()) eng::Destroy(line->gameObject());
}

// ---- the part

namespace Vornik::QV::GameItems {

void Minigun::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  // Remembered on the part, so that EnableDamage can restore it after DisableDamage has zeroed the
  // guns' copies.
  damageValue = GameManager::GetDamageFromUpgrade(_damage.Value, *this);
  ForEach(miniGuns, [this, _layer](MiniGunItem& m) {
    m.FaceSide(_layer == Layers::EnemyLayer);
    m.DamageAmount = damageValue;
    m.PlayShotEnableRoutine();
  });
}

void Minigun::SetActivate(bool _isActive) {
  if (StaysOff(*this, _isActive)) return;
  GameItem::SetActivate(_isActive);
  ForEach(miniGuns, [_isActive](MiniGunItem& m) {
    // Set on inactive guns as well, while the collapse and cooling are left to those active in the
    // scene. Switched on, a gun therefore rests for cooldownTime before it fires.
    m.CanIShoot = _isActive;
    // Either way the minigun drops into its cooling.
    if (m.gameObject()->activeInHierarchy()) m.StopFiring();
  });
}

// Takes effect at the next ray, even mid-burst; the stream, its pushes and the recoil go on.
void Minigun::DisableDamage() { ForEach(miniGuns, [](MiniGunItem& m) { m.DamageAmount = 0; }); }

void Minigun::EnableDamage() { ForEach(miniGuns, [this](MiniGunItem& m) { m.DamageAmount = damageValue; }); }

}  // namespace Vornik::QV::GameItems
