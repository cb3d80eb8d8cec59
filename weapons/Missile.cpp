/*
 * Carries a projectile through one launch at a time. Fire and ShotgunFire both go through Launch,
 * which resets the state left by an earlier flight, and then add their own motion. The flying_
 * flag guards the end: a contact, the travel limit or the life timer clears it before acting, so
 * whichever comes first shuts out the others. All three finish in EndLaunch, which either destroys
 * the missile or puts it back under its parent for the next launch.
 */
#include "weapons/Missile.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Particles.hpp"
#include "engine/ui/Tween.hpp"
#include "foundation/SoundManager.hpp"
#include "foundation/VornVibrationManager.hpp"
#include "truck/parts/GameItem.hpp"
#include "weapons/WeaponContract.hpp"

namespace {

constexpr float kExplosionFXLifetime = 2;
constexpr float kBackFireLifetime = 1;
constexpr float kShotgunFXShownSeconds = 1.5f;
constexpr float kVanishSeconds = 0.1f;
const eng::Vector3 kShotgunFXRestEuler{-90, 90, 0};

// The pellet's own blast effect, shown where the pellet burst, then hung back under the pellet.
// Run on the effect itself, so it ends with the effect and never waits on a launcher that is gone;
// with the pellet gone too, the effect has nowhere to go back to and is destroyed.
eng::Routine ReturnShotgunFX(eng::Handle<eng::ParticleSystem> fx, eng::Handle<eng::Object> pellet) {
  co_await eng::WaitForSeconds(kShotgunFXShownSeconds);
  eng::ParticleSystem* effect = fx.Get();
  if (!effect) co_return;
  eng::Object* home = pellet.Get();
  if (!home) {
    eng::Destroy(effect->gameObject());
    co_return;
  }
  // No wait follows this line: the routine is hosted on the effect being switched off here, so the
  // remaining steps must run in the same go.
  effect->gameObject()->SetActive(false);
  effect->transform()->SetParent(&home->transform(), false);
  effect->transform()->SetLocalPosition(eng::Vector3());
  effect->transform()->SetLocalEulerAngles(kShotgunFXRestEuler);
}

}  // namespace

void Missile::Awake() {
  // The rest scale has to be read before any vanish shrinks the missile to zero; Launch and
  // EndLaunch both restore it from here.
  startScale = transform()->localScale();
  if (!RB) RB.Reset(GetComponent<eng::Rigidbody>());
}

void Missile::Launch(GameItem* gameItem, eng::Vector3 startPoint, eng::Object* parent,
                     std::function<void()> onExplosion) {
  if (eng::Rigidbody* rb = RB.Get()) rb->SetIsKinematic(false);
  transform()->SetLocalScale(startScale);
  startPosition = startPoint;
  currentParent.Reset(parent);
  onExploded = std::move(onExplosion);
  // A kept missile has been waiting inactive since its last launch, so it is switched on again
  // before it flies.
  if (IsDontDestroy) gameObject()->SetActive(true);
  item.Reset(gameItem);
  // Cleared first, so that a launch without a part does not keep the previous launcher's name,
  // tier and side.
  attacker_ = {};
  if (gameItem) attacker_ = {std::string(GameItemTypeName(gameItem->Type)), gameItem->ItemLevelTYPE, gameItem->PlayerTYPE};
  flying_ = true;
  // Detached with its world pose kept: it starts from where the launcher held it and no longer
  // follows the truck.
  transform()->SetParent(nullptr, true);
  if (eng::Rigidbody* rb = RB.Get()) {
    // Motion left from an earlier flight is removed here, so Fire and ShotgunFire must add theirs
    // after Launch, not before.
    rb->SetVelocity(eng::Vector3());
    rb->SetAngularVelocity(eng::Vector3());
  }
}

void Missile::Fire(float power, GameItem* _gameItem, eng::Vector3 _startPoint, eng::Object* _currentParent,
                   std::function<void()> _onExplosion) {
  Launch(_gameItem, _startPoint, _currentParent, std::move(_onExplosion));
  // The right axis has length one, so a power of 20 on an unrotated missile gives a velocity of
  // (20, 0, 0).
  if (eng::Rigidbody* rb = RB.Get()) rb->SetVelocity(transform()->right() * power);
  // Hosted on the missile: an explosion that deactivates or destroys it ends the wait too.
  StartCoroutine(LifeRoutine());
}

void Missile::ShotgunFire(eng::Vector3 force, GameItem* _gameItem, eng::Vector3 _startPoint,
                          eng::Object* _currentParent, std::function<void()> _onExplosion) {
  // Update measures the travel limit from this world position.
  travelbeginPosition = transform()->position();
  Launch(_gameItem, _startPoint, _currentParent, std::move(_onExplosion));
  if (eng::Rigidbody* rb = RB.Get()) rb->AddRelativeForce(force, eng::ForceMode::Impulse);
}

eng::Routine Missile::LifeRoutine() {
  co_await eng::WaitForSeconds(kLifeTime);
  // A launch that has already exploded or begun to vanish needs no second ending. Running out of
  // life does not call onExploded, unlike the other two endings.
  if (!flying_) co_return;
  flying_ = false;
  EndLaunch();
}

void Missile::Update() {
  if (!flying_ || !UseDistanceToExplosion) return;
  // Straight-line distance from the start, not the length of the path. With a limit of 10, a
  // missile 9.9 away flies on and one at exactly 10 vanishes.
  if ((transform()->position() - travelbeginPosition).magnitude() >= DistanceToExplosion) StartVanish();
}

void Missile::StartVanish() {
  // Cleared before the tween starts, so that neither a contact nor another Update can end the
  // launch again while the missile shrinks.
  flying_ = false;
  eng::Tweens::Scale(transform(), 0.0f, kVanishSeconds).OnComplete([this] {
    // EndLaunch comes first, so a kept missile is already back under its parent when the callback
    // runs.
    EndLaunch();
    if (onExploded) onExploded();
  });
}

void Missile::OnCollisionEnter(const eng::Collision& collision) {
  // Several contacts of one step arrive one after the other; the first ends the launch.
  if (!flying_) return;
  flying_ = false;
  Explode(collision);
}

void Missile::Explode(const eng::Collision& collision) {
  // Counts contacts only; a vanish or the end of its life leaves it unchanged.
  ++explosions_;
  const eng::Vector3 contact = collision.contactCount() > 0 ? collision.GetContact(0).point : transform()->position();
  Vornik::VornVibrationManager::Vibrate(Vornik::VornVibrationManager::VibrationType::MissileExplosion);
  if (Vornik::SoundManager* sound = Vornik::SoundManager::Instance()) {
    // The sound follows the launcher's type name saved at launch. Any other cause, a pellet's for
    // example, plays no sound here.
    if (attacker_.cause == GameItemTypeName(GameItemTypeEnum::ArtilleryGun))
      sound->PlaySound(Vornik::SoundType::ArtilleryBoom, Vornik::SoundWeaponType::None);
    else if (attacker_.cause == GameItemTypeName(GameItemTypeEnum::Gun))
      sound->PlaySound(Vornik::SoundType::GunBoom, Vornik::SoundWeaponType::None);
  }
  // The blast must come before EndLaunch, which may switch off the missile together with
  // everything still hanging under it.
  ShowBlast(contact);
  DamageAndPush(contact);
  if (eng::ParticleSystem* trail = BackFireFX.Get()) {
    // Detached so that the trail fades out by itself for a second instead of disappearing with the
    // missile; the handle is then cleared so that a later explosion leaves it alone.
    trail->transform()->SetParent(nullptr, true);
    eng::Destroy(trail->gameObject(), kBackFireLifetime);
    BackFireFX.Reset();
  }
  EndLaunch();
  if (onExploded) onExploded();
}

void Missile::ShowBlast(eng::Vector3 contact) {
  if (UseShotgunFX) {
    eng::ParticleSystem* fx = shotgunExplosionFX.Get();
    if (!fx) return;
    // Taken off the pellet with its world pose kept, because the pellet is deactivated or
    // destroyed right after.
    fx->transform()->SetParent(nullptr, true);
    fx->gameObject()->SetActive(true);
    fx->Stop(true);
    fx->Play(true);
    fx->StartCoroutine(ReturnShotgunFX(eng::Handle<eng::ParticleSystem>(fx), eng::Handle<eng::Object>(gameObject())));
    return;
  }
  if (ExplosionFXPrefab.empty()) return;
  // A missing template costs only the picture; the damage and the push still follow.
  if (!eng::World::HasTemplate(ExplosionFXPrefab)) {
    eng::Log::Warning("VORN| Missile: no explosion effect " + ExplosionFXPrefab + "; the blast shows nothing");
    return;
  }
  if (eng::Object* fx = eng::Instantiate(ExplosionFXPrefab, contact, eng::Quaternion::identity()))
    eng::Destroy(fx, kExplosionFXLifetime);
}

// The missile's own layer decides the struck side: on the player's missile layer the enemy is
// pushed and EnemyMask selects the colliders. The sphere is centred on the missile, while the push
// is aimed by the contact point.
void Missile::DamageAndPush(eng::Vector3 contact) {
  using namespace Vornik::QV::Weapon;
  const PlayerType pushed = OpposingSideOfProjectileLayer(gameObject()->layer());
  const int mask = pushed == PlayerType::Enemy ? EnemyMask : PlayerMask;
  const std::vector<eng::Collider*> found = eng::Physics::OverlapSphere(transform()->position(), ExplosionRadius, mask);
  // With no collider in the blast the truck's body is not pushed either.
  if (found.empty()) return;
  // A part is struck once, however many of its colliders lie in the blast. Parts are told apart by
  // themselves, not by their number in the truck, which parts no assembly numbered all share.
  std::vector<eng::Handle<GameItem>> targets;
  // Three colliders, two of them on the same part, give two targets and so two Damage calls.
  // Colliders without a part are skipped.
  for (eng::Collider* collider : found) {
    GameItem* part = collider->GetComponentInParent<GameItem>(true);
    if (!part) continue;
    const bool known =
        std::any_of(targets.begin(), targets.end(), [part](const eng::Handle<GameItem>& t) { return t.Get() == part; });
    if (!known) targets.emplace_back(part);
  }
  for (const auto& target : targets)
    if (GameItem* part = target.Get()) Damage(*part, attacker_.cause, DamageAmount);
  WeaponForces::PushBody(pushed, ExplosionForce, attacker_.tier, contact);
}

void Missile::EndLaunch() {
  if (eng::Rigidbody* rb = RB.Get()) {
    rb->SetVelocity(eng::Vector3());
    rb->SetAngularVelocity(eng::Vector3());
  }
  eng::Object* parent = currentParent.Get();
  // A kept missile whose parent has been destroyed has nowhere to wait, so it is destroyed like
  // one that is not kept.
  if (!IsDontDestroy || !parent) {
    eng::Destroy(gameObject());
    return;
  }
  gameObject()->SetActive(false);
  transform()->SetParent(&parent->transform(), false);
  // The local pose is set after the new parent, since these values are relative to it. The scale
  // also undoes a vanish, which leaves it at zero.
  transform()->SetLocalPosition(startPosition);
  transform()->SetLocalRotation(eng::Quaternion::identity());
  transform()->SetLocalScale(startScale);
}
