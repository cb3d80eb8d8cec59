#pragma once
// The artillery gun. Its behaviour works in a cycle: the inner piece slides out of the housing, the
// barrel tilts towards the opposing body by an angle that grows with the horizontal distance, the
// scene's trajectory preview is drawn from the muzzle and turns red when the volley is committed,
// three shells leave 0.1 s apart, the preview fades, and the barrel and the inner piece come back
// before the next cycle. An opponent farther than 10 units is not aimed at: the barrel tilts to its
// full angle and fires blind 3 s later. Its part (class Artillerygun) hands it the damage and the
// switches of the fight.
//
// Delays: the start after SetupToFire is a delayed call by name (a switch-off does not cancel it);
// the cycle, the blind fire and the return are routines on the behaviour (a switch-off stops
// them); the aimed volley and the follow-up shells are actions on the game manager, which run
// whatever the gun does meanwhile, except that they do nothing once the gun itself is gone.
// Shells in flight and the gun's preview line go with the gun when it is destroyed.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/ui/Tween.hpp"
#include "truck/parts/GameItem.hpp"
#include "weapons/WeaponBehaviour.hpp"

class Missile;

class ArtilleryGunItem : public WeaponBehaviour {
 public:
  // A fixed reach, whatever maxDistanceToTarget says: nearer is aimed, farther fires blind.
  static constexpr float kAimReach = 10;
  static constexpr float kTiltLimit = 30;  // degrees either way, whatever maxAngleToTarget says
  static constexpr float kAimedTiltSeconds = 0.1f;
  static constexpr float kBlindTiltSeconds = 0.5f;
  static constexpr float kAimedFireDelay = 1;
  static constexpr float kBlindFireDelay = 3;
  static constexpr float kStartDelay = 1;  // from SetupToFire to the delayed start
  static constexpr float kRestMoveSeconds = 0.5f;
  static constexpr float kReturnDelay = 0.2f;
  static constexpr float kBarrelReturnSeconds = 1;
  static constexpr float kUprightY = 0.9f;  // an up axis this close to a world axis counts as on it
  static constexpr const char* kFireBeginName = "CallFireBeginCoroutine";

  float gunRecoilForce = 200;
  eng::Vector3 gunRecoilForceLimit{40000, 20000, 0};
  eng::Handle<GameItem> item;
  eng::Handle<eng::Object> rotatable_piece;  // the barrel, tilted about its local z
  eng::Handle<eng::Object> inside_piece;     // slides out to local zero and back
  eng::Handle<eng::Object> missile_instance_point;
  std::string missilePrefab;
  int maxFireAttempts = 3;
  float maxAngleToTarget = 30;
  float maxDistanceToTarget = 10;
  float inside_piece_move_Out_Duration = 0.5f;
  float inside_piece_move_In_Duration = 0.5f;
  float rotatable_piece_FastRotate_Offset = 1;
  eng::Vector3 inside_piece_begin_Pos{0, -0.4f, 0};
  int hitMask = 0;
  float damageAmount = 25;
  float firePower = 15;
  float missileFireRoutine = 1;
  float missile_explosionForce = 10000;
  float missile_explosionRadius = 15;
  float missile_FireAttempts_FireDurationInSec = 0.1f;
  eng::Handle<eng::Object> targetBody;
  int currentFireAttempts = 0;
  eng::RoutineHandle playFireMissileCoroutine;
  eng::RoutineHandle missileFireToAnywhereCoroutine;
  bool isProjectileUpdate = false;
  bool CanIShoot = true;
  bool isFindTarget = false;
  bool isMissilePrepareToFire = false;
  bool isMissileFireToAnyWhere = false;
  eng::Handle<eng::LineRenderer> subjectLineRenderer;
  std::vector<eng::Vector3> subjectTrajectoryPath;

  ArtilleryGunItem* SetDamageValue(float _damage);
  // Arms the gun; its cycle begins a second later.
  void SetupToFire();
  // Switch-off: every routine stops, the preview fades, the barrel and the inner piece go back.
  void Stop();

  // -1, 0 or +1: which way the opposing body lies, in the gun's own tilt sense (0 without one).
  float GetDirectionToTarget() const;
  float GetDistanceToTarget() const;
  // The barrel's tilt for an aimed shot at distance, and for a blind shot, before the clamp.
  float AimedTilt(float distance, float direction) const;
  float BlindTilt(float direction) const;
  // The barrel's local z in degrees, from -180 to 180.
  float BarrelTilt() const;
  // Shells of this gun still in flight.
  const std::vector<eng::Handle<Missile>>& Shells() const { return shells_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void CallFireBeginCoroutine();
  eng::Routine CycleRoutine();
  eng::Routine FireToAnywhereRoutine();
  eng::Routine ReturnRoutine();
  void RestartCycle();
  void AimedCommit();
  void BlindCommit(float direction);
  void Volley();
  void LaunchMissile();
  void EndVolley();
  void RedrawPreview();
  void FadePreview();
  void TurnPreviewRed();
  void TiltTo(float z, float seconds, std::function<void()> onDone = nullptr);
  void SetBarrelTilt(float z);
  void MoveInsidePiece(eng::Vector3 to, float seconds, std::function<void()> onArrived = nullptr);
  float TiltSign() const;
  bool CanContinue() const;  // switched on, the fight live and the part alive
  PlayerType Side() const;
  // Runs action on the game manager after seconds, unless this gun is gone by then.
  void OnGameManager(float seconds, std::function<void(ArtilleryGunItem&)> action);

  eng::Tween barrelTween_;
  float tiltEnd_ = 0;      // where the running tilt goes
  float tiltSeconds_ = 0;  // and how long it was given
  eng::Tween insideTween_;
  std::vector<eng::Handle<Missile>> shells_;
  std::vector<eng::Handle<eng::LineRenderer>> lines_;  // every preview line this gun made
};

namespace Vornik::QV::GameItems {

class Artillerygun : public GameItem {
 public:
  std::vector<eng::Handle<ArtilleryGunItem>> artilleryGunsList;
  float damageValue = 0;

  void Setup(int _layer, const GameItemValue& _health, const GameItemValue& _damage) override;
  void SetActivate(bool _isActive) override;
  void DisableDamage() override;
  void EnableDamage() override;
};

}  // namespace Vornik::QV::GameItems
