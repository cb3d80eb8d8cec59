/*
 * Turns a reported ram into new velocities for both truck bodies. The setters do nothing without
 * an instance, while the layer and threshold reads fall back on default values. Impact checks the
 * cooldown and both bodies, then hands ApplyForce the time step times maxPower, so both bodies
 * must be registered before a ram has any effect.
 */
#include "truck/driving/CollisionManager.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/core/Time.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "foundation/DebugExtensions.hpp"

namespace {

constexpr float kSamePointDistance = 0.00001f;

// Without a manager in the scene there is nothing to push with; the reads give a new manager's
// values.
const CollisionManager& Defaults() {
  static const CollisionManager none;
  return none;
}
const CollisionManager& Read() {
  const CollisionManager* self = CollisionManager::Instance();
  return self ? *self : Defaults();
}

// Unit direction leading from the first point to the second. Points that almost coincide have no
// usable direction and give zero, which leaves a push with its upward share only.
eng::Vector3 Away(eng::Vector3 from, eng::Vector3 to) {
  const eng::Vector3 d = to - from;
  return d.magnitude() < kSamePointDistance ? eng::Vector3::zero() : d.normalized();
}

}  // namespace

int CollisionManager::PlayerLayer() { return Read().playerLayer; }
int CollisionManager::EnemyLayer() { return Read().enemyLayer; }
float CollisionManager::GetMinVelocityForCollision() { return Read().minVelocityForCollision; }
bool CollisionManager::IsImpact() {
  const CollisionManager* self = Instance();
  // The bound is inclusive: a push is still refused at the exact game time held in coolDown.
  return self && self->coolDown >= eng::Time::time();
}

void CollisionManager::SetPlayerBodyRB(eng::Rigidbody* _playerRB) {
  if (CollisionManager* self = Instance()) self->playerRB.Reset(_playerRB);
}
void CollisionManager::SetEnemyBodyRB(eng::Rigidbody* _enemyRB) {
  if (CollisionManager* self = Instance()) self->enemyRB.Reset(_enemyRB);
}
void CollisionManager::SetPlayerMass(float _mass) {
  if (CollisionManager* self = Instance()) self->playerMass = _mass;
}
void CollisionManager::SetEnemyMass(float _mass) {
  if (CollisionManager* self = Instance()) self->enemyMass = _mass;
}
void CollisionManager::SetMaxPower(float _pow) {
  if (CollisionManager* self = Instance()) self->maxPower = _pow;
}
void CollisionManager::SetMaxForceLimitX(float _limitX) {
  if (CollisionManager* self = Instance()) self->forceLimit.x = _limitX;
}
void CollisionManager::SetMaxForceLimitY(float _limitY) {
  if (CollisionManager* self = Instance()) self->forceLimit.y = _limitY;
}

void CollisionManager::Impact() {
  CollisionManager* self = Instance();
  if (!self || IsImpact()) return;
  eng::Rigidbody* player = self->playerRB.Get();
  eng::Rigidbody* enemy = self->enemyRB.Get();
  if (!player || !enemy) return;
  // Several parts may report the same ram, and the first report closes the window for the rest. It
  // is set before the velocity test, so two bodies at rest use up the cooldown as well.
  self->coolDown = eng::Time::time() + self->collisionImpactCoolDown;
  if (player->velocity().sqrMagnitude() == 0 && enemy->velocity().sqrMagnitude() == 0) return;
  self->ApplyForce(*player, *enemy, eng::Time::deltaTime() * self->maxPower);
}

void CollisionManager::ApplyForce(eng::Rigidbody& player_RB, eng::Rigidbody& enemy_RB, float power) {
  // Both velocities are read before either is overwritten, since each body's push is built from
  // the other's motion.
  const eng::Vector3 vP = player_RB.velocity(), vE = enemy_RB.velocity();
  const eng::Vector3 pP = player_RB.position(), pE = enemy_RB.position();
  const eng::Vector3 dP = Away(pE, pP), dE = Away(pP, pE);
  // Each push scales with the other truck's speed and mass. An enemy at speed 6 with mass 3000 and
  // power 0.2 gives kE = 3600; with dP = (1, 0, 0) and upwardDirection 0.5 the player's push is
  // (3600, 1800, 0), which the default limits cut to (100, 100, 0).
  const float kE = vE.magnitude() * enemyMass * power;
  const float kP = vP.magnitude() * playerMass * power;
  const eng::Vector3 pushP = LimitTheForce(eng::Vector3(kE * dP.x, kE * upwardDirection, kE * dP.z));
  const eng::Vector3 pushE = LimitTheForce(eng::Vector3(kP * dE.x, kP * upwardDirection, kP * dE.z));
  player_RB.SetVelocity(eng::Vector3::zero());
  enemy_RB.SetVelocity(eng::Vector3::zero());
  player_RB.SetAngularVelocity(eng::Vector3::zero());
  enemy_RB.SetAngularVelocity(eng::Vector3::zero());
  // The push replaces the old velocity instead of adding to it, so earlier motion and spin do not
  // carry over into the throw.
  player_RB.SetVelocity(pushP);
  enemy_RB.SetVelocity(pushE);
  char line[160];
  std::snprintf(line, sizeof line, "Trucks thrown apart: player (%.1f, %.1f), enemy (%.1f, %.1f)", pushP.x, pushP.y,
                pushE.x, pushE.y);
  DebugExtensions::Log(line);
}

eng::Vector3 CollisionManager::LimitTheForce(eng::Vector3 force) const {
  // The floor of 0 on y keeps a push from pointing down, and z passes through unlimited.
  // std::clamp needs its low bound no higher than its high one, so neither limit may be negative.
  return eng::Vector3(std::clamp(force.x, -forceLimit.x, forceLimit.x), std::clamp(force.y, 0.0f, forceLimit.y),
                      force.z);
}
