/*
 * Passes drive and brake requests to the part's wheel colliders and raises OnForce or OnBrake for
 * listeners. Driving and braking undo each other's torque on the wheels they reach, while
 * LateUpdate separately copies changed suspension settings. OnIce alters both requests.
 */
#include "truck/driving/WheelController.hpp"

#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/WheelCollider.hpp"
#include "foundation/SharedTypes.hpp"
#include "truck/driving/TruckPhysicsSettings.hpp"

namespace Vornik::QV::Truck {

void WheelController::Awake() {
  // A body assigned beforehand is kept; otherwise the one on this object is used.
  if (!rb) rb.Reset(gameObject()->GetComponent<eng::Rigidbody>());
}

void WheelController::ApplyMotorTorque(float motorTorque, float mass) {
  OnForce.Invoke();
  for (const auto& handle : wheelColliders) {
    eng::WheelCollider* wheel = handle.Get();
    if (!wheel || !wheel->isGrounded()) continue;  // a wheel in the air keeps what it had
    wheel->SetMass(mass);
    // The brake torque set by an earlier ApplyBrakeTorque stays on the wheel until cleared here.
    wheel->SetBrakeTorque(0);
    wheel->SetMotorTorque(OnIce ? 0.1f * motorTorque : motorTorque);
  }
}

void WheelController::ApplyBrakeTorque(float brakeTorque, float mass, bool /*isAutoBrake*/) {
  // The effect follows the first wheel's ground; a part without wheels counts as in the air.
  eng::WheelHit hit;
  const eng::WheelCollider* first = wheelColliders.empty() ? nullptr : wheelColliders.front().Get();
  // Air or ice raises OnForce, and ground on the ground layer raises OnBrake; a first wheel
  // resting on another layer raises neither.
  if (!first || !first->GetGroundHit(hit) || OnIce) {
    OnForce.Invoke();
  } else if (const eng::Collider* ground = hit.collider();
             ground && ground->gameObject()->layer() == Vornik::Layers::GroundLayer) {
    OnBrake.Invoke();
  }
  // On ice the wheels keep the motor and brake torques they already had.
  if (OnIce) return;

  eng::Rigidbody* body = rb.Get();
  // Speed is read once, before the loop slows the body, so all the wheels get the same brake
  // torque.
  const float speed = body ? body->velocity().magnitude() : 0;
  const float dt = eng::Time::fixedDeltaTime();
  for (const auto& handle : wheelColliders) {
    eng::WheelCollider* wheel = handle.Get();
    if (!wheel) continue;
    wheel->SetMass(mass);
    wheel->SetMotorTorque(0);
    wheel->SetBrakeTorque(brakeTorque * speed);
    if (body && wheel->isGrounded() && speed > 0.1f) {
      eng::Vector3 v = body->velocity();
      // This runs once per grounded wheel, so the slowing compounds: with a 0.02 second step, 10
      // becomes 9.6 after one wheel and 9.216 after two. The y velocity is left alone, so falling
      // is not braked.
      v.x -= 2 * dt * v.x;
      v.z -= 2 * dt * v.z;
      body->SetVelocity(v);
    }
  }
}

void WheelController::LateUpdate() {
  // On the build grid the wheels are off; they take the settings once the fight switches them on.
  bool anyOn = false;
  for (const auto& handle : wheelColliders)
    if (const eng::WheelCollider* wheel = handle.Get()) anyOn = anyOn || wheel->enabled();
  if (!anyOn) return;
  const QVPhysicsSettingsValuesScriptable& settings = TruckPhysicsSettings::GetPhysicsSettings();
  if (!settings.UseOldSuspensionSystem) return;
  if (eng::Object* hitObject = wheel_Hit_Collider.Get()) hitObject->SetActive(!settings.DisableWheel_Hit_Collider);
  if (eng::Collider* hit = hit_Collider.Get()) hit->SetIsTrigger(!settings.DisableHitCollider_Trigger);
  // The current fields remember what was last copied, so the wheels are rewritten just when a
  // setting changes.
  if (currentWheelMass == settings.WheelMass && currentSuspensionDistance == settings.WheelSuspensionDistance &&
      currentSuspensionSpring == settings.WheelSuspensionSpring &&
      currentSuspensionDamper == settings.WheelSuspensionDamper)
    return;
  currentWheelMass = settings.WheelMass;
  currentSuspensionDistance = settings.WheelSuspensionDistance;
  currentSuspensionSpring = settings.WheelSuspensionSpring;
  currentSuspensionDamper = settings.WheelSuspensionDamper;
  for (const auto& handle : wheelColliders) {
    eng::WheelCollider* wheel = handle.Get();
    if (!wheel) continue;
    wheel->SetMass(currentWheelMass);
    wheel->SetSuspensionDistance(currentSuspensionDistance);
    // The spring is read, changed and written back so that its other fields keep their values.
    eng::JointSpring spring = wheel->suspensionSpring();
    spring.spring = currentSuspensionSpring;
    spring.damper = currentSuspensionDamper;
    wheel->SetSuspensionSpring(spring);
  }
}

}  // namespace Vornik::QV::Truck
