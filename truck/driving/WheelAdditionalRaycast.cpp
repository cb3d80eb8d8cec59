/*
 * Start records the wheel's resting radius, and LateUpdate then casts the fan from the wheel's
 * current pose and eases the radius by the deepest hit.
 */
#include "truck/driving/WheelAdditionalRaycast.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/WheelCollider.hpp"

eng::Vector3 WheelAdditionalRaycast::RayDirection(int i) const {
  const float t = static_cast<float>(i) / static_cast<float>(rayCount);
  const float angle = raysMaxAngle * t + (180 - raysMaxAngle) * 0.5f;
  const eng::Transform* wheel = wheelCollider ? wheelCollider->transform() : transform();
  return eng::Quaternion::AngleAxis(angle, wheel->right()) * wheel->forward();
}

void WheelAdditionalRaycast::Start() {
  if (const eng::WheelCollider* wheel = wheelCollider.Get()) wheelStartRadius = wheel->radius();
}

void WheelAdditionalRaycast::LateUpdate() {
  eng::WheelCollider* wheel = wheelCollider.Get();
  if (!wheel) return;
  wheel->GetWorldPose(wheelWorldPos, wheelWorldRot);
  float radius = wheel->radius();
  float depth = 0;
  for (int i = 0; i < rayCount; ++i) {
    eng::RaycastHit hit;
    if (eng::Physics::Raycast(wheelWorldPos, RayDirection(i), hit, radius, hitMask))
      depth = std::max(depth, radius - hit.distance);
  }
  // With start and current radius 0.5, a hit at 0.3 gives a target of 0.7; a 0.02 second frame
  // covers a fifth of the gap, to 0.54.
  radius += (wheelStartRadius + depth - radius) * eng::Time::deltaTime() * radiusChangeSmoothSpeed;
  // The inner max keeps the clamp's upper bound from falling below its lower one.
  wheel->SetRadius(std::clamp(radius, wheelStartRadius, std::max(wheelStartRadius, maxRadius)));
}
