#pragma once
// Conversions between the engine's math types and Bullet's. Both use the same component order
// and the same quaternion product, so values map one to one. Only engine/physics includes this.
#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.hpp"

namespace eng::phys {

inline btVector3 ToBt(Vector3 v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(Quaternion q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.x(), q.y(), q.z(), q.w()); }
inline btTransform ToBt(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }

// A rigid pose (no scale): where a frame sits and how it is turned.
struct Pose {
  Vector3 position;
  Quaternion rotation;
  Pose() = default;
  Pose(Vector3 p, Quaternion q) : position(p), rotation(q) {}
  static Pose FromBt(const btTransform& t) {
    return Pose(phys::FromBt(t.getOrigin()), phys::FromBt(t.getRotation()));
  }
  btTransform ToBt() const { return phys::ToBt(position, rotation); }
  Pose operator*(const Pose& o) const { return Pose(position + rotation * o.position, rotation * o.rotation); }
  Pose Inverse() const {
    const Quaternion inv = Quaternion::Inverse(rotation);
    return Pose(inv * -position, inv);
  }
  Vector3 TransformPoint(Vector3 p) const { return position + rotation * p; }
};

}  // namespace eng::phys
