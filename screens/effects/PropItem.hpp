#pragma once
// A debris prop: the root of a prop template carries a PropItem and a PhysicsProp holding the
// loose pieces (kinematic bodies with gravity, so the pieces hold together until the burst). On
// its first frame the pieces burst apart and the explosion effect plays; 3 to 5 s of game time
// later the pieces lose gravity and collisions and shrink away, and the prop reports itself gone
// (OnDestroyed, once) and is destroyed with every piece.
//
// A prop that cannot shrink (no pieces component, or no piece left) still goes and still reports
// it, so the spawner's count never keeps a prop that is no longer there; so does a prop destroyed
// by anything else before its end.
#include <functional>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/Ease.hpp"

namespace eng {
class Rigidbody;
class Collider;
class Transform;
}  // namespace eng

namespace Vornik::Props {

class PhysicsProp : public eng::Component {
 public:
  PhysicsProp() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  std::vector<eng::Handle<eng::Rigidbody>> rigidbodies;  // the pieces
  std::vector<eng::Handle<eng::Collider>> colliders;     // every collider of the prop
  eng::Handle<eng::Object> ThisTransform;                // the root (its object: transforms are not handles)
  float ItemDeathForce = 10;        // scale of the burst impulse
  float DeathExplosionHeight = 0.75f;  // upward share of the impulse
  float DeathZAxis = 1;             // bound of the random sideways and depth shares
  int destroyedPropCount = 0;       // pieces whose shrink has ended
  int maxPropCount = 0;             // pieces that shrink

  // Every piece comes loose: detached, dynamic, with a random burst and spin.
  void ApplyExplosionForce();
  void DisablePhysics();
  void DisableColliders();
  // Every live piece shrinks to scale over duration; onCompleted runs once, after the last one
  // (at once when no piece is left).
  void ScaleAnimationPlay(float scale, float duration, eng::Ease ease, std::function<void()> onCompleted);
  // Destroys the root and every piece.
  void DestroyAll();
};

class PropItem : public eng::Component {
 public:
  PropItem() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  float physicsInstanceDestroyDuration = 3;      // least game seconds before the shrink; up to 2 s more
  float physicsInstanceScaleTweenDuration = 0.1f;  // seconds of the shrink
  eng::Ease physicsInstanceScaleTweenEase = eng::Ease::InElastic;
  eng::Handle<PhysicsProp> physicsProp;  // taken from the same object when not set
  eng::Event<> OnDestroyed;              // raised once, when the prop has gone

  // The two start steps.
  void Explode();
  void CreateExplosionFX();

  void Start() override;
  void OnDestroy() override;

 private:
  void Shrink();
  // Raises OnDestroyed the first time only.
  void ReportGone();
  bool reported_ = false;
};

}  // namespace Vornik::Props
