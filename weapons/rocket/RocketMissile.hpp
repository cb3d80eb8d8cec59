#pragma once
// One rocket of a launcher's pool. Launched along minus its right axis (its nose), it climbs at a
// speed that falls linearly with its height, from 2 × FireForce at the ground to nothing at the
// height of its climb vector (targetPoint.y), swinging its nose towards the opposing body once it
// is past 70 % of that height. When its speed is down to kStopSpeed the climb ends: with a live
// opposing body it turns to it and flies straight in at FireToEnemyForce; otherwise it hangs
// there. Whatever it touches once launched makes it explode, damaging the part touched (if any)
// and pushing that truck's body away and down; kLifeTime after the launch it explodes where it is.
//
// It goes back to its launcher's pool after its explosion, and once, for good, when the fight is
// over or its launcher's part has died (a dead launcher's rocket explodes on nothing). A launch
// that starts level has no climb height: its climb ends at once. On the final run a rocket
// standing on its target's position holds still.
#include <string>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"

namespace eng {
class Rigidbody;
class ParticleSystem;
}  // namespace eng
class RocketItem;

class RocketMissile : public eng::Component {
 public:
  static constexpr float kLifeTime = 3;          // s from the launch to the explosion in the air
  static constexpr float kStopSpeed = 4;         // units/s: the climb is over at or below this speed
  static constexpr float kTurnFromHeight = 0.7f;  // share of the climb height where the nose starts to turn
  static constexpr float kTrailLifetime = 2;     // s a trail lingers after the explosion

  eng::Handle<eng::Rigidbody> Rb;
  eng::Vector3 RocketTrailPosition{0.2f, 0, 0};
  eng::Vector3 RocketTrailScale{1, 1, 1};
  eng::Handle<RocketItem> Rocket;        // the launcher that last took it
  std::string FXPrefab;                  // explosion effect template
  std::string BackFireFXPrefab;          // trail effect template
  eng::Handle<eng::ParticleSystem> rocketBackFireFX;  // this flight's trail
  float FireForce = 50;
  float FireToEnemyForce = 20;           // units/s of the final run
  bool IsMissileFire = false;            // launched and not yet back in the pool
  bool IsMissileHasFired = false;        // climbing
  bool isMissileWonTargetPoint = false;  // the climb has ended
  bool isMissileStopedOnSky = false;     // the turn towards the enemy has been decided
  bool isMissileFlyToEnemy = false;      // on the final run
  eng::Handle<eng::Object> enemyTransform;  // the opposing body part
  eng::Vector3 targetPoint;              // the climb vector: launch right axis × FireForce × -0.5
  bool isOver = false;                   // returned for good: the fight or the launcher ended

  // The push base of a rocket hit: the tuning asset's RocketDamageForce.
  static float ForceToHittedObjectPower();

  // Launch: out of the rack, dynamic, pushed along its nose, climbing; kLifeTime to live.
  void Fire();
  int ExplosionCount() const { return explosions_; }

  void Awake() override;
  void Update() override;
  void OnCollisionEnter(const eng::Collision& collision) override;

 private:
  // The other side's body part by this rocket's layer, or none.
  eng::Object* OpposingBody() const;
  void Climb();
  void DecideTurn();
  void FlyToEnemy();
  // Turns the nose along `direction`; false, turning nothing, when there is no direction.
  bool Face(eng::Vector3 direction);
  void Explode(const eng::Collision* collision);
  void ShowBlast(eng::Vector3 at);
  void EndTrail();
  void BackToPool();
  eng::Routine LifeRoutine();

  int explosions_ = 0;
};
