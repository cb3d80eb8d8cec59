/*
 * Runs the laser's cycle with three drivers: Update compares the clock with fireTime, tweens move
 * the orb and the beam, and delayed routines end the burn and bring the orb back. Laser gives each
 * beam its side, damage and layer, then calls ActivateLaser, and EnableLaser later sets CanIShoot,
 * which lets Update fire. A beam passes from StartBeam through its arrival to StopLaser, Shrink
 * and OnShrunk. isLaserRun is set on arrival and cleared by the shrink, and while it is set Update
 * traces and damages every frame.
 */
#include "weapons/laser/LaserBeam.hpp"

#include <memory>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/Material.hpp"
#include "engine/ui/Particles.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/SharedTypes.hpp"
#include "foundation/VornExtensions.hpp"
#include "truck/parts/PartClassSupport.hpp"
#include "weapons/WeaponContract.hpp"

namespace {

constexpr float kChargeMin = 1;  // seconds from a switch-on to the orb's growth
constexpr float kChargeMax = 2;
// Also added to coolDown after each shot when there is an orb: 2 + 1 gives the default 3 s between
// start times.
constexpr float kFirstBeamAfterCharge = 1;
constexpr float kOrbBackAfterShrink = 1.5f;

float Now() { return eng::Time::timeSinceLevelLoad(); }

void Replay(eng::ParticleSystem& fx) {
  fx.Stop(true);
  fx.Play(true);
}

// Takes an empty handle's null, and skips objects already in the wanted state, since Update may
// ask for the same hiding every frame.
void SetShown(eng::Component* c, bool shown) {
  if (c && c->gameObject()->activeSelf() != shown) c->gameObject()->SetActive(shown);
}

}  // namespace

// ---- the marker

void LaserDamager::Awake() {
  if (auto* sphere = GetComponent<eng::SphereCollider>()) sphere->SetEnabled(false);
}

// ---- arming

void LaserBeam::Awake() {
  // A marker linked beforehand is kept. Otherwise the search starts at the parent, because the
  // marker may be a sibling of the beam, and it includes inactive objects.
  if (damageFX) return;
  const eng::Transform* parent = transform()->parent();
  const eng::Object* holder = parent ? parent->gameObject() : gameObject();
  damageFX.Reset(holder->GetComponentInChildren<LaserDamager>(true));
  if (!damageFX) eng::Log::Warning("VORN| " + name() + " has no hit marker; its beam burns without one");
}

void LaserBeam::Start() {
  SetShown(coolDownFX.Get(), false);
  // The enemy's truck stands facing the player from the build screen on.
  if (const GameItem* part = Item.Get()) FaceSide(part->PlayerTYPE == PlayerType::Enemy);
}

void LaserBeam::ActivateLaser() {
  isLaserActive = true;
  // Until EnableLaser sets this again, Update keeps the beam hidden and starts nothing.
  CanIShoot = false;
  Invoke(kEnableLaser, [this] { EnableLaser(); }, eng::Random::Range(kChargeMin, kChargeMax));
}

void LaserBeam::DeactivateLaser() {
  isLaserActive = false;
  Shrink();
}

void LaserBeam::EnableLaser() {
  if (PartDied()) return;  // a dead part's laser never charges again
  CanIShoot = true;
  // Without an orb fireTime stays as it was: 0 at first, so the next Update fires, while a
  // cooldown still running from an earlier shot is waited out.
  if (!powerupGlowFX) return;
  fireTime = Now() + kFirstBeamAfterCharge;
  GrowOrb();
}

// ---- the frame

void LaserBeam::Update() {
  // A switched-off laser returns before HideBeam, so the shrink begun by DeactivateLaser can still
  // be seen to its end.
  if (!isLaserActive) return;
  const GameItem* part = Item.Get();
  if (!IsFightLive() || !CanIShoot || !part || part->IsDie) {
    HideBeam();
    return;
  }
  const float now = Now();
  if (now >= fireTime) {
    if (powerupGlowFX) {
      ShrinkOrb();
      // Counted from this frame, not from the old fireTime, so a late frame shifts the later shots
      // instead of bunching them. With the defaults a start at 10 s sets the next to 13 s.
      fireTime = now + coolDown + kFirstBeamAfterCharge;
    } else {
      StartBeam();
      fireTime = now + coolDown;
    }
  }
  if (!isLaserRun) return;
  // The ray test also deals the damage, so it runs once a frame here and its result serves the
  // marker, the line and the tiling.
  const BeamEnd end = GetEnemyHitPoint();
  if (LaserDamager* marker = damageFX.Get()) marker->transform()->SetPosition(end.point);
  const eng::Vector3 p = InBeamSpace(end.point);
  SetBeamEnd(p);
  if (eng::LineRenderer* line = laserRenderer.Get(); line && updateLineMaterialTiling) {
    // An end 10 units along the beam gives 10 x 0.5 = 5 texture repeats; only x follows the
    // length, y keeps its value.
    lineWaveMainTextCoord.x = p.x * lineMatTilingValue;
    line->material()->SetTextureScale(_MainTex, lineWaveMainTextCoord);
  }
}

LaserBeam::BeamEnd LaserBeam::GetEnemyHitPoint() {
  const eng::LineRenderer* line = laserRenderer.Get();
  const eng::Transform* from = line ? line->transform() : transform();
  const eng::Vector3 origin = from->position();
  const eng::Vector3 along = from->right();
  BeamEnd end{origin + along * laserRange, false};
  // Layer must already be set by the part's set-up, as it decides which side the ray can strike.
  const PlayerType opposing = Vornik::QV::Weapon::OpposingSideOfPartLayer(Layer);
  eng::RaycastHit hit;
  if (!eng::Physics::Raycast(origin, along, hit, laserRange, Vornik::QV::Weapon::RayHitMask(opposing))) return end;
  end = {hit.point, true};
  eng::Collider* collider = hit.collider();
  // The collider may sit on a child of the part, so the part is looked for upwards.
  GameItem* struck = collider ? collider->GetComponentInParent<GameItem>(true) : nullptr;
  if (!struck) return end;  // ground or a thorn wall: the beam ends there, harmlessly
  const GameItem* own = Item.Get();
  // Scaling by the frame's length makes DamageAmount a rate: 50 a second over a 0.02 s frame takes
  // 1.
  Vornik::QV::Weapon::Damage(*struck, std::string(GameItemTypeName(own ? own->Type : GameItemTypeEnum::Laser)),
                             DamageAmount * eng::Time::deltaTime());
  return end;
}

// ---- the orb

void LaserBeam::ShrinkOrb() {
  eng::ParticleSystem* orb = powerupGlowFX.Get();
  if (!orb) return;
  // Ends a growth still under way, so that two tweens don't drive the orb's scale at once.
  orbTween_.Kill();
  const eng::Handle<LaserBeam> self(this);
  // The update callback runs many times past laserPlayPercentage; this flag, shared by its calls,
  // lets one shrink start one beam at most.
  auto started = std::make_shared<bool>(false);
  orbTween_ = eng::Tweens::Scale(orb->transform(), 0.0f, powerupGlowFXDuration)
                  .SetEase(powerupStopEase)
                  .OnUpdate([self, started](float share) {
                    LaserBeam* me = self.Get();
                    if (!me || *started || share < me->laserPlayPercentage) return;
                    *started = true;
                    // A laser switched off while its orb shrank fires nothing.
                    if (me->isLaserActive) me->StartBeam();
                  });
}

void LaserBeam::GrowOrb() {
  eng::ParticleSystem* orb = powerupGlowFX.Get();
  if (!orb) return;
  orbTween_.Kill();
  orb->gameObject()->SetActive(true);
  orbTween_ = eng::Tweens::Scale(orb->transform(), 1.0f, powerupGlowFXDuration).SetEase(powerupPlayEase);
  Replay(*orb);
}

// ---- the beam

void LaserBeam::StartBeam() {
  // The last beam's shrink ends as this beam starts, and its burn timer no longer runs.
  std::vector<eng::Tween> running = std::move(beamTweens_);
  // The list is emptied before the tweens complete, because completing runs their callbacks, which
  // must not meet a list that is being walked.
  beamTweens_.clear();
  // With the defaults a beam takes 0.5 + 2 + 0.5 = 3 s, just the time between starts, so the last
  // shrink may still be finishing. Completing it runs OnShrunk, which hides the marker and starts
  // the smoke; the steps below undo both. Completing an arrival starts a burn timer, so the timer
  // is stopped after this loop, not before.
  for (eng::Tween& t : running) t.Complete();
  if (burnTimer_) StopCoroutine(burnTimer_);
  burnTimer_ = {};
  isLaserRun = false;
  if (eng::ParticleSystem* smoke = coolDownFX.Get(); smoke && smoke->gameObject()->activeInHierarchy()) SettleSmoke();
  Recoil();
  SetShown(damageFX.Get(), true);
  eng::LineRenderer* line = laserRenderer.Get();
  if (line) {
    SetShown(line, true);
    // The last shrink left the line at zero width.
    line->SetWidth(lineWidth, lineWidth);
  }
  // This call deals the extra tick of each beam start. The end found here stays fixed for the
  // whole flight; the beam follows its target again once Update takes over.
  const BeamEnd end = GetEnemyHitPoint();
  const eng::Vector3 p = InBeamSpace(end.point);
  if (line) {
    line->SetPositionCount(2);
    line->SetPosition(0, eng::Vector3());
    line->SetPosition(1, eng::Vector3());
  }
  const eng::Handle<LaserBeam> self(this);
  beamTweens_.push_back(eng::Tweens::To([] { return 0.0f; },
                                        [self, p](float share) {
                                          // The end slides out from the line's origin: for p.x =
                                          // 8, a share of 0.5 draws the beam to 4.
                                          if (LaserBeam* me = self.Get()) me->SetBeamEnd(p * share);
                                        },
                                        1.0f, laserStartDuration)
                            .SetEase(eng::Ease::Linear)
                            .SetTarget(this)
                            .OnComplete([self, end] {
                              LaserBeam* me = self.Get();
                              if (!me) return;
                              // From here on Update traces the beam and damages what it strikes,
                              // until the timer started below shrinks it.
                              me->isLaserRun = true;
                              me->ShowMarkerAt(end.point);
                              me->StopLaser();
                            }));
}

void LaserBeam::StopLaser() {
  if (burnTimer_) StopCoroutine(burnTimer_);
  burnTimer_ = StartCoroutine(VornExtensions::EventRoutine(eng::WaitForSeconds(laserStopDuration), [this] {
    // Cleared first, so that Shrink doesn't stop the routine it is being called from.
    burnTimer_ = {};
    Shrink();
  }));
}

void LaserBeam::Shrink() {
  if (burnTimer_) StopCoroutine(burnTimer_);
  burnTimer_ = {};
  // A shrinking beam burns nothing: the beam burns for its laserStopDuration alone.
  isLaserRun = false;
  // A beam still on its way never arrives: the cycle freezes where the shrink found it.
  KillBeamTweens();
  eng::LineRenderer* line = laserRenderer.Get();
  // With no line there is nothing to narrow, so the cooling steps follow at once.
  if (!line) {
    OnShrunk();
    return;
  }
  const eng::Handle<eng::LineRenderer> beam(line);
  const eng::Handle<LaserBeam> self(this);
  // The shrink starts from the line's present width: from 1, halfway through disappearDuration it
  // is 0.5.
  beamTweens_.push_back(eng::Tweens::To([beam] { return beam ? beam->startWidth() : 0.0f; },
                                        [beam](float w) {
                                          if (eng::LineRenderer* l = beam.Get()) l->SetWidth(w, w);
                                        },
                                        0.0f, disappearDuration)
                            .SetEase(eng::Ease::Linear)
                            .SetTarget(line)
                            .OnComplete([self] {
                              if (LaserBeam* me = self.Get()) me->OnShrunk();
                            }));
}

void LaserBeam::OnShrunk() {
  isLaserRun = false;
  SetShown(damageFX.Get(), false);
  if (eng::ParticleSystem* smoke = coolDownFX.Get()) {
    smoke->gameObject()->SetActive(true);
    Replay(*smoke);
  }
  // Without an orb there is nothing to grow back, and the smoke is then left to end by itself or
  // be settled by the next StartBeam.
  if (!powerupGlowFX || !gameObject()->activeInHierarchy()) return;
  StartCoroutine(VornExtensions::EventRoutine(eng::WaitForSeconds(kOrbBackAfterShrink), [this] {
    if (PartDied()) return;
    GrowOrb();
    if (eng::ParticleSystem* smoke = coolDownFX.Get(); smoke && smoke->gameObject()->activeInHierarchy()) SettleSmoke();
  }));
}

void LaserBeam::SettleSmoke() {
  eng::ParticleSystem* smoke = coolDownFX.Get();
  if (!smoke) return;
  smoke->Stop(true);
  const eng::Handle<eng::ParticleSystem> kept(smoke);
  // The effect's own duration is the time allowed for the remaining particles; the handle covers
  // smoke destroyed during the wait.
  StartCoroutine(VornExtensions::EventRoutine(eng::WaitForSeconds(smoke->main.duration), [kept] {
    if (eng::ParticleSystem* s = kept.Get()) s->gameObject()->SetActive(false);
  }));
}

void LaserBeam::Recoil() {
  GameItem* part = Item.Get();
  const eng::LineRenderer* line = laserRenderer.Get();
  if (!part) return;
  const eng::Transform* along = line ? line->transform() : transform();
  // The push goes to the laser's own part, against the beam's direction, and not to what the beam
  // strikes.
  part->ApplyForce(-along->right(), gunRecoilForce, gunRecoilForceLimit);
}

void LaserBeam::ShowMarkerAt(eng::Vector3 world) {
  LaserDamager* marker = damageFX.Get();
  if (!marker) return;
  // Moved before it is shown, so it doesn't appear at the last beam's end.
  marker->transform()->SetPosition(world);
  SetShown(marker, true);
}

// Only the objects are hidden; tweens and timers run on, and StartBeam shows both again.
void LaserBeam::HideBeam() {
  SetShown(damageFX.Get(), false);
  SetShown(laserRenderer.Get(), false);
}

bool LaserBeam::PartDied() const {
  const GameItem* part = Part();
  // A missing part doesn't count as dead here.
  return part && part->IsDie;
}

eng::Vector3 LaserBeam::InBeamSpace(eng::Vector3 world) const {
  const eng::LineRenderer* line = laserRenderer.Get();
  return (line ? line->transform() : transform())->InverseTransformPoint(world);
}

void LaserBeam::SetBeamEnd(eng::Vector3 beamSpace) {
  // The line has its second point only once StartBeam has set the count to 2; before that there is
  // no end to move.
  if (eng::LineRenderer* line = laserRenderer.Get(); line && line->positionCount() >= 2) line->SetPosition(1, beamSpace);
}

void LaserBeam::KillBeamTweens() {
  for (eng::Tween& t : beamTweens_) t.Kill();
  beamTweens_.clear();
}

void LaserBeam::OnDestroy() {
  // Killing, unlike the Complete in StartBeam, drops the tweens without taking the cycle a step
  // further.
  KillBeamTweens();
  orbTween_.Kill();
}

// ---- the part

namespace Vornik::QV::GameItems {

void Laser::Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) {
  GameItem::Setup(_layer, _health, _damage);
  damageValue = GameManager::GetDamageFromUpgrade(_damage.Value, *this);
  ForEach(laserBeams, [this, _layer](LaserBeam& beam) {
    beam.FaceSide(_layer == Layers::EnemyLayer);
    beam.DamageAmount = damageValue;
    beam.Layer = _layer;
    // Comes last, so that side, damage and layer are in place before the charge begins.
    beam.ActivateLaser();
  });
}

void Laser::SetActivate(bool _isActive) {
  if (StaysOff(*this, _isActive)) return;
  GameItem::SetActivate(_isActive);
  // Each switch-on goes through the random charge again rather than resuming the old cycle.
  ForEach(laserBeams, [_isActive](LaserBeam& beam) { _isActive ? beam.ActivateLaser() : beam.DeactivateLaser(); });
}

// The beams still fire and are drawn, but their ticks are worth 0; damageValue is kept for
// EnableDamage.
void Laser::DisableDamage() { ForEach(laserBeams, [](LaserBeam& beam) { beam.DamageAmount = 0; }); }

void Laser::EnableDamage() { ForEach(laserBeams, [this](LaserBeam& beam) { beam.DamageAmount = damageValue; }); }

}  // namespace Vornik::QV::GameItems
