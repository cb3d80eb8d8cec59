#pragma once
// Keeps a piece hanging on a spring hinge pointing down: every frame the hinge's spring target
// becomes the angle between world down and the piece's rest direction, taken from its parent's
// down as the piece stood when it was hung.
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/physics/Joint.hpp"
#include "engine/physics/PhysicsTypes.hpp"

namespace Vornik::Utils {

class HingeJointRotationCalculator {
 public:
  // The hinge's spring is kept as it stands now; rotationOffset = targetRotation x the inverse
  // of the piece's local rotation.
  HingeJointRotationCalculator(eng::Transform& transform, eng::Transform& parentTransform, eng::HingeJoint& hingeJoint,
                               eng::Quaternion targetRotation);

  eng::Handle<eng::Object> transform;        // the hanging piece
  eng::Handle<eng::Object> parentTransform;  // what it hangs from
  eng::Handle<eng::HingeJoint> hingeJoint;
  eng::JointSpring jointSpring;
  eng::Quaternion targetRotation;
  eng::Quaternion rotationOffset;

  // The hinge's spring aims at the angle to down of the parent's down turned by rotationOffset;
  // nothing once the parent or the hinge is gone.
  void CalculateTargetPosition();
  // Degrees 0..360 from world down (0, -1, 0) to the direction, counted towards +x (so (1, 0, 0)
  // is 90 and (-1, 0, 0) is 270); 0 for a direction of no length.
  static float CalculateAngleToDown(eng::Vector3 direction);
};

}  // namespace Vornik::Utils
