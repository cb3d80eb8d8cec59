#pragma once
// Truck-to-truck pushes: when the two trucks ram each other fast enough, both bodies are thrown
// apart at once, each with the other's momentum away from the other and a share upward, held to
// limits; then pushes are refused for a short cooldown that serves both trucks and all their parts.
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "foundation/Singleton.hpp"

namespace eng {
class Rigidbody;
}

class CollisionManager : public Vornik::Singleton<CollisionManager> {
 public:
  CollisionManager() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  eng::Handle<eng::Rigidbody> playerRB;
  eng::Handle<eng::Rigidbody> enemyRB;
  float playerMass = 3000;
  float enemyMass = 3000;
  eng::Vector3 forceLimit{100, 100, 0};  // x: both ways; y: upward only; z unused
  float maxPower = 10;
  int playerLayer = 6;
  int enemyLayer = 7;
  float collisionImpactCoolDown = 0.1f;  // seconds of game time
  float coolDown = 0;                    // game time until which pushes are refused
  float upwardDirection = 0.5f;
  float minVelocityForCollision = 5;

  static int PlayerLayer();
  static int EnemyLayer();
  static float GetMinVelocityForCollision();
  static bool IsImpact();

  static void SetPlayerBodyRB(eng::Rigidbody* _playerRB);
  static void SetEnemyBodyRB(eng::Rigidbody* _enemyRB);
  static void SetPlayerMass(float _mass);
  static void SetEnemyMass(float _mass);
  static void SetMaxPower(float _pow);
  static void SetMaxForceLimitX(float _limitX);
  static void SetMaxForceLimitY(float _limitY);

  static void Impact();

 private:
  void ApplyForce(eng::Rigidbody& player_RB, eng::Rigidbody& enemy_RB, float power);
  eng::Vector3 LimitTheForce(eng::Vector3 force) const;
};
