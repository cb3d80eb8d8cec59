/*
 * Flies one rocket from the rack to the opposing truck's body and back to its pool. Fire frees it
 * and starts its life timer; then Update steps it through phases held in flags: Climb slows it
 * towards a set height, DecideTurn picks the target once, and FlyToEnemy steers it there. A
 * collision or the timer leads to Explode, while a finished fight or a dead part sends it back
 * without a blast. Since the same rocket flies again, Explode and the return to the pool must
 * clear the flags of the flight.
 */
#include "weapons/rocket/RocketMissile.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Particles.hpp"
#include "engine/ui/Tween.hpp"
#include "foundation/DeveloperOptions.hpp"
#include "foundation/SharedTypes.hpp"
#include "truck/driving/TruckManager.hpp"
#include "truck/parts/GameItem.hpp"
#include "weapons/WeaponBehaviour.hpp"
#include "weapons/WeaponContract.hpp"
#include "weapons/rocket/RocketItem.hpp"

namespace {

// A climb height or a direction this short is none: no climb to make, no way to turn.
constexpr float kNone = 1e-4f;
// The nose lies along minus the rocket's right axis: a look along d, turned 90 degrees about its up.
const eng::Quaternion kNoseAlongMinusRight = eng::Quaternion::Euler(0, 90, 0);

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The effect's life: its own main duration, the longest of its systems' with children.
float EffectLife(const eng::Object& fx) {
  // A particle born as emission ends still lives its whole lifetime, so the two are added: systems
  // of 0.5 + 0.2 s and 1 + 0.8 s give 1.8 s. An effect without particle systems gives 0.
  float life = 0;
  for (const eng::ParticleSystem* p : fx.GetComponentsInChildren<eng::ParticleSystem>(true))
    life = std::max(life, p->main.duration + p->main.startLifetime);
  return life;
}

}  // namespace

float RocketMissile::ForceToHittedObjectPower() { return Vornik::DeveloperOptions::Value().RocketDamageForce; }

void RocketMissile::Awake() {
  if (!Rb) Rb.Reset(GetComponent<eng::Rigidbody>());
}

void RocketMissile::Fire() {
  IsMissileFire = true;
  // Leaves the rack but keeps its world pose, so the rack tilting back no longer moves it.
  transform()->SetParent(nullptr, true);
  const eng::Vector3 right = transform()->right();
  if (eng::Rigidbody* rb = Rb.Get()) {
    // Made dynamic first, because a kinematic body does not respond to the impulse below.
    rb->SetIsKinematic(false);
    rb->SetVelocity(eng::Vector3());
    rb->SetAngularVelocity(eng::Vector3());
    rb->AddForce(-right * FireForce, eng::ForceMode::Impulse);
  }
  // Half of FireForce along the nose. With FireForce 10 and the nose 45 degrees up, its y is about
  // 3.5, which Climb takes as the world height to reach.
  targetPoint = right * FireForce * -0.5f;
  IsMissileHasFired = true;
  // Hosted on the rocket: going back to the pool (deactivated) ends the wait.
  if (gameObject()->activeInHierarchy()) StartCoroutine(LifeRoutine());
}

eng::Routine RocketMissile::LifeRoutine() {
  co_await eng::WaitForSeconds(kLifeTime);
  if (gameObject()->activeInHierarchy()) Explode(nullptr);
}

void RocketMissile::Update() {
  if (isOver) return;
  RocketItem* launcher = Rocket.Get();
  const GameItem* part = launcher ? launcher->Item.Get() : nullptr;
  if (!WeaponBehaviour::IsFightLive() || !launcher || (part && part->IsDie)) {
    isOver = true;
    BackToPool();
    return;
  }
  if (!IsMissileFire) {
    // Growing in the rack.
    transform()->SetLocalPosition(eng::Vector3());
    transform()->SetLocalRotation(eng::Quaternion::identity());
    return;
  }
  if (!enemyTransform) enemyTransform.Reset(OpposingBody());
  if (IsMissileHasFired) Climb();
  // These are separate checks, not alternatives, so a rocket that finishes its climb can choose
  // its target and make its first move towards it in the same frame.
  if (isMissileWonTargetPoint && !isMissileStopedOnSky) {
    DecideTurn();
    isMissileStopedOnSky = true;
  }
  if (isMissileFlyToEnemy) FlyToEnemy();
}

eng::Object* RocketMissile::OpposingBody() const {
  using namespace Vornik::QV::Weapon;
  const auto* record = Vornik::QV::Truck::TruckManager::OfSide(OpposingSideOfPartLayer(gameObject()->layer()));
  GameItem* body = record ? record->GetBody() : nullptr;
  return body ? body->gameObject() : nullptr;
}

void RocketMissile::Climb() {
  // EndTrail drops the handle after a blast, so the next flight makes a new trail. A rocket
  // returned without a blast still has its old one, which is started again below.
  if (!rocketBackFireFX && !BackFireFXPrefab.empty() && eng::World::HasTemplate(BackFireFXPrefab)) {
    if (eng::Object* fx = eng::Instantiate(BackFireFXPrefab, transform())) {
      fx->transform().SetLocalPosition(RocketTrailPosition);
      fx->transform().SetLocalScale(RocketTrailScale);
      rocketBackFireFX.Reset(fx->GetComponent<eng::ParticleSystem>());
    }
  }
  if (eng::ParticleSystem* trail = rocketBackFireFX.Get()) {
    trail->gameObject()->SetActive(true);
    if (!trail->isPlaying()) trail->Play(true);
  }

  eng::Rigidbody* rb = Rb.Get();
  // A level launch has no height to climb to (and none to divide by): its climb is over at once.
  const float height = targetPoint.y;
  if (std::abs(height) < kNone) {
    if (rb) rb->SetVelocity(eng::Vector3());
    IsMissileHasFired = false;
    isMissileWonTargetPoint = true;
    return;
  }
  // The share of the climb done, measured from world y 0. With a target height of 5, a rocket at y
  // 2 gives 0.4 and a velocity of 2.4 times targetPoint; at 5 or above the velocity is zero and
  // the climb ends.
  const float h = transform()->position().y / height;
  const float c = Clamp01(h);
  if (const eng::Object* enemy = enemyTransform.Get()) {
    const eng::Vector3 to = enemy->transform().position() - transform()->position();
    if (to.magnitude() > kNone) {
      const eng::Quaternion facing = eng::Quaternion::LookRotation(to.normalized()) * kNoseAlongMinusRight;
      // Uses the unclamped share, so the nose starts to turn only past kTurnFromHeight. The blend
      // starts from the current rotation each frame, closing a part of the angle that is left.
      transform()->SetRotation(eng::Quaternion::Slerp(transform()->rotation(), facing, Clamp01(h - kTurnFromHeight)));
    }
  }
  const eng::Vector3 velocity = targetPoint * 2.0f * 2.0f * (1 - c);
  if (rb) rb->SetVelocity(velocity);
  const float speed = rb ? rb->velocity().magnitude() : velocity.magnitude();
  if (speed <= kStopSpeed) {
    IsMissileHasFired = false;
    isMissileWonTargetPoint = true;
  }
}

void RocketMissile::DecideTurn() {
  eng::Object* body = OpposingBody();
  const GameItem* part = body ? body->GetComponent<GameItem>() : nullptr;
  if (!part || part->IsDie) return;  // it hangs until its life ends
  enemyTransform.Reset(body);
  if (eng::Rigidbody* rb = Rb.Get()) {
    rb->SetVelocity(eng::Vector3());
    // From here FlyToEnemy moves the transform itself, so gravity and leftover velocity must not
    // act on the body.
    rb->SetIsKinematic(true);
  }
  Face(body->transform().position() - transform()->position());
  isMissileFlyToEnemy = true;
}

void RocketMissile::FlyToEnemy() {
  const eng::Object* enemy = enemyTransform.Get();
  if (!enemy) return;
  const eng::Vector3 to = enemy->transform().position() - transform()->position();
  if (!Face(to)) return;
  // The direction is recomputed each frame, so the rocket follows a moving truck. The step is in
  // world space because the rocket itself is turned; at a speed of 20 and a 0.02 s frame it is 0.4
  // units.
  transform()->Translate(to.normalized() * FireToEnemyForce * eng::Time::deltaTime(), eng::Space::World);
}

bool RocketMissile::Face(eng::Vector3 direction) {
  if (direction.magnitude() <= kNone) return false;
  // For a direction of (1, 0, 0) the rocket's right becomes (-1, 0, 0), so the nose, along minus
  // right, points at the target.
  transform()->SetRotation(eng::Quaternion::LookRotation(direction.normalized()) * kNoseAlongMinusRight);
  return true;
}

void RocketMissile::OnCollisionEnter(const eng::Collision& collision) {
  // Only a rocket in flight explodes: one growing in the rack is not yet launched, and a dead
  // launcher's rocket is on its way back to the pool.
  if (!IsMissileFire || isOver) return;
  const RocketItem* launcher = Rocket.Get();
  const GameItem* part = launcher ? launcher->Item.Get() : nullptr;
  // The part may have died since the last Update, before isOver could be set.
  if (part && part->IsDie) return;
  Explode(&collision);
}

void RocketMissile::Explode(const eng::Collision* collision) {
  ++explosions_;
  eng::Collider* touched = collision ? collision->collider() : nullptr;
  if (touched) {
    const eng::Vector3 contact = collision->contactCount() > 0 ? collision->GetContact(0).point : transform()->position();
    ShowBlast(contact);
    RocketItem* launcher = Rocket.Get();
    const GameItem* attacker = launcher ? launcher->Item.Get() : nullptr;
    if (GameItem* struck = touched->GetComponentInParent<GameItem>(true); struck && launcher) {
      using namespace Vornik::QV::Weapon;
      Damage(*struck, std::string(GameItemTypeName(GameItemTypeEnum::Rocket)), launcher->DamageAmount);
      const PlayerType own = attacker ? attacker->PlayerTYPE : PlayerType::Player;
      const ItemLevelType tier = attacker ? attacker->ItemLevelTYPE : ItemLevelType::Plastic;
      // Damage goes to the part that was struck, but the push goes to the body of the side
      // opposing the launcher's.
      WeaponForces::PushBody(OpposingSide(own), ForceToHittedObjectPower(), tier, contact, PushLean::AwayAndDown);
    }
  } else {
    ShowBlast(transform()->position());
  }
  // Must come before BackToPool: as a child of the rocket, the trail would vanish with it instead
  // of fading out on its own.
  EndTrail();
  isMissileWonTargetPoint = false;
  isMissileStopedOnSky = false;
  isMissileFlyToEnemy = false;
  eng::Tweens::Kill(transform());
  BackToPool();
}

void RocketMissile::ShowBlast(eng::Vector3 at) {
  if (FXPrefab.empty()) return;
  if (!eng::World::HasTemplate(FXPrefab)) {
    eng::Log::Warning("VORN| Rocket: no explosion effect " + FXPrefab + "; the blast shows nothing");
    return;
  }
  if (eng::Object* fx = eng::Instantiate(FXPrefab, at, eng::Quaternion::identity())) eng::Destroy(fx, EffectLife(*fx));
}

void RocketMissile::EndTrail() {
  eng::ParticleSystem* trail = rocketBackFireFX.Get();
  if (!trail) return;
  trail->Stop(true);
  trail->transform()->SetParent(nullptr, true);
  eng::Destroy(trail->gameObject(), kTrailLifetime);
  rocketBackFireFX.Reset();
}

void RocketMissile::BackToPool() {
  IsMissileHasFired = false;
  if (RocketItem* launcher = Rocket.Get()) {
    launcher->ReturnMissileToPool(*this);
    return;
  }
  // No launcher to go back to: the rocket goes (its launcher takes its rockets along when it goes,
  // so this is a rocket that never had one).
  eng::Destroy(gameObject());
}
