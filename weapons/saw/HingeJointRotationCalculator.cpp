/*
 * Steers a hinge's spring by angle: the parent's present down, turned by an offset fixed at
 * construction, is measured against world down and written back as the target, so it must be
 * recalculated whenever the parent turns.
 */
#include "weapons/saw/HingeJointRotationCalculator.hpp"

#include <algorithm>
#include <cmath>

namespace Vornik::Utils {

HingeJointRotationCalculator::HingeJointRotationCalculator(eng::Transform& transform_, eng::Transform& parent,
                                                           eng::HingeJoint& hinge, eng::Quaternion target)
    : transform(transform_.gameObject()),
      parentTransform(parent.gameObject()),
      hingeJoint(&hinge),
      jointSpring(hinge.spring()),
      targetRotation(target),
      rotationOffset(target * eng::Quaternion::Inverse(transform_.localRotation())) {}

void HingeJointRotationCalculator::CalculateTargetPosition() {
  eng::Object* parent = parentTransform.Get();
  eng::HingeJoint* hinge = hingeJoint.Get();
  if (!parent || !hinge) return;
  const eng::Vector3 direction = rotationOffset * -parent->transform().up();
  // Strength and damping come from the copy taken at construction, so later changes to the hinge's
  // spring are overwritten here.
  hinge->SetSpring({jointSpring.spring, jointSpring.damper, CalculateAngleToDown(direction)});
}

float HingeJointRotationCalculator::CalculateAngleToDown(eng::Vector3 direction) {
  const eng::Vector3 down = eng::Vector3::down();
  float angle = 0;
  if (static_cast<double>(direction.magnitude()) * down.magnitude() >= 1e-15)
    angle = eng::Vector3::Angle(direction, down);
  if (eng::Vector3::Dot(direction, eng::Vector3::right()) < 0) angle = -angle;
  // A tiny negative angle such as -0.000001 has 360 added and rounds to exactly 360, so both 0 and
  // 360 can come out.
  return std::clamp(angle - std::floor(angle / 360) * 360, 0.0f, 360.0f);
}

}  // namespace Vornik::Utils
