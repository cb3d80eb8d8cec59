#pragma once
// The laser charges with a glowing orb, fires a straight beam that burns whatever part of the
// other truck it strikes, shrinks the beam away and cools. The beam is a ray from the beam line's
// origin along its right axis, drawn as a two-point line in the line's own space; a marker sits
// where the ray ends, and the beam's wave texture stretches with its length.
//
// The cycle, with an orb: the orb grows when the laser is charged, a random 1 to 2 s after it is
// switched on, and the first start time comes 1 s later. At each start time the orb shrinks over
// powerupGlowFXDuration and the beam starts once laserPlayPercentage of that shrink has passed; the
// beam takes laserStartDuration to reach what it strikes, burns for laserStopDuration and shrinks
// to nothing over disappearDuration; the next start time comes coolDown + 1 s after the last, and
// the orb grows back 1.5 s after each beam has shrunk. With the defaults that is a beam start every
// 3 s and 2 s of every 3 burning. Without an orb the beam starts at once, every coolDown seconds.
//
// While the beam burns, every frame damages the struck part by DamageAmount x the frame's length,
// and each beam start adds one tick more; the laser never pushes. Start times count the time since
// the scene loaded. A switch-off shrinks the beam at once and freezes the cycle; a switch-on
// charges again. The end of the fight or the part's death hides the beam and the marker.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/ui/Ease.hpp"
#include "engine/ui/Tween.hpp"
#include "truck/parts/GameItem.hpp"
#include "weapons/WeaponBehaviour.hpp"

namespace eng {
class LineRenderer;
class ParticleSystem;
}  // namespace eng

// The hit marker: visual only, so its sphere collider goes off before the first physics step.
class LaserDamager : public eng::Component {
 public:
  LaserDamager() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }
  void Awake() override;
};

class LaserBeam : public WeaponBehaviour {
 public:
  // Where a ray test ended, in the world: what it struck, or the ray's far end on a miss.
  struct BeamEnd {
    eng::Vector3 point;
    bool struck = false;
  };

  float gunRecoilForce = 200;
  eng::Vector3 gunRecoilForceLimit{40000, 20000, 0};
  eng::Handle<GameItem> Item;
  eng::Handle<LaserDamager> damageFX;  // found on creation among the parent's children
  eng::Handle<eng::LineRenderer> laserRenderer;
  bool updateLineMaterialTiling = false;
  float lineMatTilingValue = 0.5f;  // texture repeats per unit of beam length
  eng::Vector2 lineWaveMainTextCoord{0.8f, 1};
  static constexpr const char* _MainTex = "_MainTex";
  eng::Handle<eng::ParticleSystem> powerupGlowFX;  // the orb; optional
  float powerupGlowFXDuration = 0.5f;
  float laserPlayPercentage = 0.7f;
  eng::Ease powerupStopEase = eng::Ease::OutQuad;
  eng::Ease powerupPlayEase = eng::Ease::OutQuad;
  float lineWidth = 1;
  float coolDown = 2;
  float laserStartDuration = 0.5f;
  float laserStopDuration = 2;
  eng::Handle<eng::ParticleSystem> coolDownFX;  // optional
  float DamageAmount = 50;                      // per second
  float fireTime = 0;                           // time since scene load
  bool CanIShoot = false;
  bool isLaserRun = false;
  float laserRange = 100;
  int Layer = 0;
  float disappearDuration = 0.5f;
  bool isLaserActive = false;

  // Switched on (its part's set-up and switch): charged a random 1 to 2 s later.
  void ActivateLaser();
  // Switched off: the beam shrinks at once and nothing more fires until switched on.
  void DeactivateLaser();
  // Charged: the orb grows and the first start time is 1 s away.
  void EnableLaser();
  // The burn timer, as a beam's arrival starts it.
  void StopLaser();

  // The ray test: a struck part takes DamageAmount x the frame's length by "Laser".
  BeamEnd GetEnemyHitPoint();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static constexpr const char* kEnableLaser = "EnableLaser";

  void StartBeam();
  void Shrink();
  void OnShrunk();
  void ShrinkOrb();
  void GrowOrb();
  void Recoil();
  void ShowMarkerAt(eng::Vector3 world);
  void HideBeam();
  bool PartDied() const;
  // A world point in the beam line's space.
  eng::Vector3 InBeamSpace(eng::Vector3 world) const;
  void SetBeamEnd(eng::Vector3 beamSpace);
  // The cooling smoke stops now and goes out of sight once its particles are gone.
  void SettleSmoke();
  void KillBeamTweens();

  std::vector<eng::Tween> beamTweens_;
  eng::Tween orbTween_;
  eng::RoutineHandle burnTimer_;
};

namespace Vornik::QV::GameItems {

class Laser : public GameItem {
 public:
  std::vector<eng::Handle<LaserBeam>> laserBeams;
  float damageValue = 0;

  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
  void SetActivate(bool _isActive) override;
  void DisableDamage() override;
  void EnableDamage() override;
};

}  // namespace Vornik::QV::GameItems
