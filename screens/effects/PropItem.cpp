/*
 * Bursts a debris prop into its pieces and later shrinks and removes them. Start sets off the
 * burst and the effect; Explode also schedules Shrink, which stops the physics, runs the tweens
 * and, once the last has ended, reports the prop gone and destroys it. The burst takes the pieces
 * out of the root's hierarchy, so later steps reach them through the handles in PhysicsProp and
 * skip those that have died.
 */
#include "screens/effects/PropItem.hpp"

#include <memory>

#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Particles.hpp"
#include "engine/ui/Tween.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/VornExtensions.hpp"
#include "screens/effects/EffectLookups.hpp"

namespace Vornik::Props {

void PhysicsProp::ApplyExplosionForce() {
  for (const auto& handle : rigidbodies) {
    eng::Rigidbody* rb = handle.Get();
    if (!rb) continue;
    rb->SetConstraints(eng::RigidbodyConstraints::None);
    rb->SetInterpolation(eng::RigidbodyInterpolation::Interpolate);
    rb->SetCollisionDetectionMode(eng::CollisionDetectionMode::ContinuousDynamic);
    rb->SetDrag(0);
    rb->SetAngularDrag(0);
    // Detached with its world pose kept, so the piece flies on its own; from here on, destroying
    // the root no longer takes the piece along, which is why DestroyAll visits each one.
    rb->transform()->SetParent(nullptr, true);
    // The body must be dynamic before the impulses below, as a kinematic one does not answer to
    // forces.
    rb->SetIsKinematic(false);
    // Drawn in this order from the one random source, so a seeded run bursts the same way.
    const float r1 = eng::Random::Range(-DeathZAxis, DeathZAxis);
    const float r2 = eng::Random::Range(-DeathZAxis, DeathZAxis);
    // With the defaults the impulse is 0.75 * 10 = 7.5 upwards and somewhere from -10 to 10 on
    // each of the two other axes.
    rb->AddForce(eng::Vector3(r1 * ItemDeathForce, DeathExplosionHeight * ItemDeathForce, r2 * ItemDeathForce),
                 eng::ForceMode::Impulse);
    const int a = eng::Random::Range(0, 360);
    const int b = eng::Random::Range(0, 360);
    const int c = eng::Random::Range(0, 360);
    rb->AddTorque(eng::Vector3(static_cast<float>(a), static_cast<float>(b), static_cast<float>(c)), eng::ForceMode::Impulse);
  }
}

void PhysicsProp::DisablePhysics() {
  for (const auto& handle : rigidbodies)
    if (eng::Rigidbody* rb = handle.Get()) rb->SetUseGravity(false);
}

void PhysicsProp::DisableColliders() {
  for (const auto& handle : colliders)
    if (eng::Collider* collider = handle.Get()) collider->SetEnabled(false);
}

void PhysicsProp::ScaleAnimationPlay(float scale, float duration, eng::Ease ease, std::function<void()> onCompleted) {
  // Counts every handle, dead ones included, and both counters are set before the first shrunk()
  // call. With 5 handles of which 2 are dead, two calls come at once and three from the tweens, so
  // the fifth meets the total and runs onCompleted once.
  maxPropCount = static_cast<int>(rigidbodies.size());
  destroyedPropCount = 0;
  // With no handles shrunk() would never be called, so the completion has to run here.
  if (maxPropCount == 0) {
    if (onCompleted) onCompleted();
    return;
  }
  const eng::Handle<PhysicsProp> self(this);
  // Each tween gets its own copy of the callback; the shared pointer lets all copies use the one
  // stored function.
  const auto done = std::make_shared<std::function<void()>>(std::move(onCompleted));
  const auto shrunk = [self, done] {
    PhysicsProp* prop = self.Get();
    if (!prop) return;
    if (++prop->destroyedPropCount == prop->maxPropCount && *done) (*done)();
  };
  // A piece already gone has nothing left to shrink: it counts as shrunk.
  std::vector<eng::Rigidbody*> live;
  // Live pieces are gathered before the dead ones are counted, because that counting may already
  // run onCompleted when no piece is left.
  for (const auto& handle : rigidbodies)
    if (eng::Rigidbody* rb = handle.Get()) live.push_back(rb);
  for (size_t i = live.size(); i < rigidbodies.size(); ++i) shrunk();
  for (eng::Rigidbody* rb : live)
    eng::Tweens::Scale(rb->transform(), eng::Vector3(scale, scale, scale), duration).SetEase(ease).OnComplete(shrunk);
}

void PhysicsProp::DestroyAll() {
  for (const auto& handle : rigidbodies)
    if (eng::Rigidbody* rb = handle.Get()) eng::Destroy(rb->gameObject());
  eng::Destroy(gameObject());
}

void PropItem::Start() {
  Explode();
  CreateExplosionFX();
}

void PropItem::Explode() {
  // A handle set beforehand wins over the lookup. If neither gives a component there is no burst,
  // but the shrink is still scheduled and removes the prop.
  if (!physicsProp) physicsProp.Reset(GetComponent<PhysicsProp>());
  if (PhysicsProp* physics = physicsProp.Get()) physics->ApplyExplosionForce();
  const float delay = eng::Random::Range(physicsInstanceDestroyDuration, physicsInstanceDestroyDuration + 2);
  StartCoroutine(VornExtensions::EventRoutine(eng::WaitForSeconds(delay), [this] { Shrink(); }));
}

void PropItem::CreateExplosionFX() {
  const GameManager* gm = GameManager::Instance();
  // The effect is optional: without a manager, database or registered template the prop still
  // bursts and goes.
  if (!gm || !gm->Database) return;
  const std::string fx = gm->Database->fxPrefabDatabase.GetFXPrefab(ParticleFXType::Explosion);
  if (fx.empty() || !eng::World::HasTemplate(fx)) return;
  eng::Object* effect = eng::Instantiate(fx, transform()->position(), transform()->rotation());
  if (!effect) return;
  const auto* particles = effect->GetComponentInChildren<eng::ParticleSystem>();
  // The effect lives for its particle system's main duration; with no particle system the delay is
  // 0.
  eng::Destroy(effect, particles ? particles->main.duration : 0);
}

void PropItem::Shrink() {
  PhysicsProp* physics = physicsProp.Get();
  if (!physics) {
    ReportGone();
    eng::Destroy(gameObject());
    return;
  }
  // Gravity and colliders go first, so the shrinking pieces neither gain fall speed nor hit
  // anything.
  physics->DisablePhysics();
  physics->DisableColliders();
  // A handle rather than this, since the prop may be destroyed while the tweens still run.
  const eng::Handle<PropItem> self(this);
  physics->ScaleAnimationPlay(0, physicsInstanceScaleTweenDuration, physicsInstanceScaleTweenEase, [self] {
    PropItem* prop = self.Get();
    if (!prop) return;
    prop->ReportGone();
    if (PhysicsProp* pieces = prop->physicsProp.Get())
      pieces->DestroyAll();
    else
      eng::Destroy(prop->gameObject());
  });
}

void PropItem::ReportGone() {
  if (reported_) return;
  // Set before the listeners run, so a listener that leads back here cannot raise the event twice.
  reported_ = true;
  OnDestroyed.Invoke();
}

void PropItem::OnDestroy() { ReportGone(); }

}  // namespace Vornik::Props
