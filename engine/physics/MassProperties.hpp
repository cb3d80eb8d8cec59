#pragma once
// Mass, centre of mass and inertia of a body from its colliders, the way the game's tuning expects:
// the body's mass is spread over its solid colliders by volume (one density), each collider adds
// its own solid inertia about its own centre, moved to the common centre of mass. Bullet's compound
// inertia works from the bounding box instead, which makes torques act differently.
#include <vector>

#include <LinearMath/btMatrix3x3.h>
#include <LinearMath/btVector3.h>

namespace eng::phys {

// One solid's share, in the body object's rigid frame.
struct SolidMass {
  float volume = 0;
  btVector3 centroid{0, 0, 0};
  btMatrix3x3 unitInertia = btMatrix3x3::getIdentity();  // per kilogram, about the centroid
};

// Solids in their own frame (centre at the origin, axis along local y for a capsule).
SolidMass BoxSolid(const btVector3& size);
SolidMass SphereSolid(float radius);
SolidMass CapsuleSolid(float radius, float height);  // height includes both caps
// A convex hull of points, integrated over its faces. Its centroid is wherever the points put it.
SolidMass HullSolid(const std::vector<btVector3>& points);

// The solid turned by `rotation` and moved by `offset`.
SolidMass Place(const SolidMass& s, const btMatrix3x3& rotation, const btVector3& offset);

struct BodyMass {
  btVector3 centerOfMass{0, 0, 0};
  // Principal frame: inertia = rotation * diag(principal) * rotationᵀ.
  btMatrix3x3 rotation = btMatrix3x3::getIdentity();
  btVector3 principal{1, 1, 1};
};

// The body of `mass` made of `solids`. Without solid volume the centre is the origin and the
// inertia that of a unit point spread (mass × (1, 1, 1)), so a bare body still turns sensibly.
BodyMass CombineSolids(const std::vector<SolidMass>& solids, float mass);

}  // namespace eng::phys
