#pragma once
// Plain values the physics layer hands to the game: modes, hits, contacts, joint and tyre settings.
// References to colliders and bodies inside them are handles, so a kept hit never dangles.
#include <limits>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ray.hpp"

namespace eng {

class Object;
class Transform;
class Collider;
class Rigidbody;

// How AddForce and its relatives read their vector.
//   Force: N, over the step (Δv = F/m·dt)        Acceleration: m/s², over the step (Δv = a·dt)
//   Impulse: N·s, at once (Δv = J/m)             VelocityChange: m/s, at once (Δv = v)
// All four are applied in the coming physics step.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// World-axis freezes of a body.
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
  FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

// Whether a query reports trigger colliders. UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Handle<Collider> colliderRef;

  Collider* collider() const { return colliderRef.Get(); }
  Rigidbody* rigidbody() const;  // the body the collider is attached to, if any
  // The body's object when the collider has a body, otherwise the collider's own.
  Transform* transform() const;
  Object* gameObject() const;
};

struct ContactPoint {
  Vector3 point;
  Vector3 normal;        // points from the other collider towards this one
  float separation = 0;  // negative while the shapes overlap
  float impulse = 0;     // N·s along the normal in this step
  Handle<Collider> thisColliderRef;
  Handle<Collider> otherColliderRef;
  Collider* thisCollider() const { return thisColliderRef.Get(); }
  Collider* otherCollider() const { return otherColliderRef.Get(); }
};

// A collision as seen by one side: everything in it describes the other side.
struct Collision {
  Handle<Collider> colliderRef;    // the other collider
  Handle<Rigidbody> rigidbodyRef;  // its body, if any
  std::vector<ContactPoint> contacts;
  Vector3 impulse;           // total contact impulse of the step, pushing this side
  Vector3 relativeVelocity;  // this side's velocity minus the other's, before the step's solve

  Collider* collider() const { return colliderRef.Get(); }
  Rigidbody* rigidbody() const { return rigidbodyRef.Get(); }
  Object* gameObject() const;  // the other body's object, or the other collider's without a body
  Transform* transform() const;
  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};

// Hinge and configurable joint settings. Angles in degrees.
struct JointLimits {
  float min = 0;
  float max = 0;
  float bounciness = 0;
};
struct JointSpring {
  float spring = 0;          // N·m per radian for angles, N per metre for distances
  float damper = 0;          // N·m·s per radian, N·s per metre
  float targetPosition = 0;  // degrees for a hinge; for a wheel, 0 = fully extended, 1 = fully compressed
};
struct JointMotor {
  float targetVelocity = 0;  // degrees per second
  float force = 0;           // largest torque, N·m
  bool freeSpin = false;
};
struct SoftJointLimit {
  float limit = 0;  // metres for linear limits, degrees for angular ones
  float bounciness = 0;
  float contactDistance = 0;
};
struct SoftJointLimitSpring {
  float spring = 0;  // 0 makes the limit hard
  float damper = 0;
};
enum class ConfigurableJointMotion { Locked, Limited, Free };

// The tyre's grip as a function of slip: it rises from (0, 0) to the extremum, then falls
// towards the asymptote and stays there; stiffness scales the whole curve.
struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.0f;
  float Evaluate(float slip) const;  // grip coefficient at |slip|
};

struct WheelHit {
  Vector3 point;
  Vector3 normal;
  Vector3 forwardDir;
  Vector3 sidewaysDir;
  float force = 0;  // suspension force, N
  float forwardSlip = 0;
  float sidewaysSlip = 0;
  Handle<Collider> colliderRef;
  Collider* collider() const { return colliderRef.Get(); }
};

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

}  // namespace eng
