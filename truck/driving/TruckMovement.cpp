/*
 * Converts a throttle value into a body force and wheel torques for one physics step. Engine is
 * the entry: it picks the newer or older rules from the settings, pushes the body, then drives or
 * brakes the wheels. CheckVelocityDirectionWithInput has to run before it in the same step, or the
 * counter-brake acts on an outdated inSameDirectionWithInput. Body, wheels and tuning are looked
 * up through the side's record on each call, so a missing one only drops its share of the work.
 */
#include "truck/driving/TruckMovement.hpp"

#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "foundation/DeveloperOptions.hpp"
#include "foundation/GameManager.hpp"
#include "truck/driving/TruckController.hpp"
#include "truck/driving/TruckManager.hpp"
#include "truck/driving/TruckPhysicsSettings.hpp"
#include "truck/driving/WheelController.hpp"

namespace Vornik::QV::Truck {

namespace {

// The fallback is static because a reference to it is returned; a side without tuning drives on
// MovementData's defaults.
const MovementData& DriveOf(const TruckManager* record) {
  static const MovementData fallback;
  return record && record->GetMovementData() ? *record->GetMovementData() : fallback;
}

// The side's wheel controllers that still exist, copied so that a part dying in this step
// cannot change the list being walked.
std::vector<WheelController*> Wheels(const TruckManager* record) {
  std::vector<WheelController*> wheels;
  if (!record) return wheels;
  for (const auto& handle : record->WheelControllers())
    if (WheelController* w = handle.Get()) wheels.push_back(w);
  return wheels;
}

}  // namespace

eng::Rigidbody* TruckMovement::BodyRb() const {
  const TruckManager* record = truckManager.Get();
  return record ? record->GetBodyRb() : nullptr;
}

float TruckMovement::BodyInput(float v) const {
  const TruckManager* record = truckManager.Get();
  const TruckController* controller = record ? record->GetTruckController() : nullptr;
  return controller && controller->IsInverseMovement() ? -v : v;
}

// One wheel on ice is enough to cancel the body push for the step. A truck without wheels is never
// on ice, so it is still pushed, at a third of the force.
bool TruckMovement::AnyWheelOnIce() const {
  for (const WheelController* w : Wheels(truckManager.Get()))
    if (w->OnIce) return true;
  return false;
}

bool TruckMovement::HasWheels() const { return !Wheels(truckManager.Get()).empty(); }

// Without a shape the truck counts as grounded and gets the full push.
bool TruckMovement::IsOffGround() const {
  const TruckShape* shape = truckShape.Get();
  return shape && !shape->IsOnGround;
}

void TruckMovement::CheckVelocityDirectionWithInput(float horizontalInput) {
  const eng::Rigidbody* body = BodyRb();
  if (!body) return;
  const eng::Vector3 v = body->velocity();
  // At 0.1 or slower the directions count as equal, so a truck starting from rest is not braked.
  // Above that, throttle -0.5 at x velocity 3 gives false and Engine brakes.
  inSameDirectionWithInput = v.magnitude() > 0.1f ? InSameDirection(horizontalInput, v.x) : true;
}

void TruckMovement::Engine(float v) {
  const GameManager* game = GameManager::Instance();
  if (!game || !game->IsFightLive()) return;
  const auto& settings = TruckPhysicsSettings::GetPhysicsSettings();
  if (!settings.UseOldMovementSystem) {
    if (v == 0) {
      Brake(true, false);
      return;
    }
    // Only the body push takes the inverted sign; the wheels get the raw throttle.
    BodyPush(BodyInput(v));
    MotorTorque(v, false);
    if (!inSameDirectionWithInput) Brake(false, false);
    return;
  }
  // Runs at zero throttle too: the force is then zero, but the speed limit inside can still slow a
  // coasting body.
  OldBodyPush(BodyInput(v));
  if (!settings.ApplyForceToWheel) return;
  if (v == 0) {
    Brake(true, true);
    return;
  }
  MotorTorque(v, true);
  if (!inSameDirectionWithInput) Brake(false, true);
}

void TruckMovement::BodyPush(float v) {
  if (AnyWheelOnIce()) return;
  const OptionsValueScriptable& options = DeveloperOptions::Value();
  const float k = DriveOf(truckManager.Get()).bodyRbForce * 1000 * eng::Time::fixedDeltaTime();
  // Only the x part scales with the throttle; the y part is the same at any non-zero throttle.
  // With bodyRbForce 100 and a 0.02 s step k is 2000, so throttle 0.5 and BodyForceDirectionX 1
  // give an x of 1000.
  eng::Vector3 force(options.BodyForceDirectionX * v * k, options.BodyForceDirectionY * k, 0);
  if (!HasWheels()) force = force / 3.0f;
  if (IsOffGround()) force = force * (options.GetFlyForcePercentValue * 0.01f);
  if (eng::Rigidbody* body = BodyRb()) body->AddForce(force, eng::ForceMode::Acceleration);
}

void TruckMovement::OldBodyPush(float v) {
  if (AnyWheelOnIce()) return;
  const auto& settings = TruckPhysicsSettings::GetPhysicsSettings();
  const float s = std::fabs(v) * settings.BodySpeed * eng::Time::fixedDeltaTime() * constantTimeForce;
  // The push leans downward in both directions: throttle -0.5, BodySpeed 10 and a 0.02 s step make
  // s 6 and the force (-6, -3, 0).
  eng::Vector3 force((v > 0 ? 1.0f : -1.0f) * s, -0.5f * s, 0);
  if (!HasWheels()) force = force / 3.0f;
  if (!settings.DisableOnGroundCheck && IsOffGround())
    force = force * (DeveloperOptions::Value().GetFlyForcePercentValue * 0.01f);
  eng::Rigidbody* body = BodyRb();
  if (!body) return;
  body->AddForce(force, eng::ForceMode::Acceleration);
  // The limit comes from the side's own tuning, not from the settings asset's MaxSpeed.
  const float maxSpeed = DriveOf(truckManager.Get()).maxSpeed;
  const eng::Vector3 velocity = body->velocity();
  const float speed = velocity.magnitude();
  // Scaling the whole vector keeps its direction: (30, 40, 0) under a limit of 30 becomes (18, 24,
  // 0).
  if (settings.ApplyMaxVelocityLimit && speed > maxSpeed) body->SetVelocity(velocity * (maxSpeed / speed));
}

void TruckMovement::MotorTorque(float v, bool old) {
  const float dt = eng::Time::fixedDeltaTime();
  const auto& settings = TruckPhysicsSettings::GetPhysicsSettings();
  const MovementData& drive = DriveOf(truckManager.Get());
  const float torque = old ? settings.MotorTorque * v * constantTimeForce * dt : drive.motorTorque * v * 1000 * dt;
  const float mass = old ? settings.WheelMass : drive.wheelMassMax;
  for (WheelController* w : Wheels(truckManager.Get())) w->ApplyMotorTorque(torque, mass);
}

void TruckMovement::Brake(bool isAutoBrake, bool old) {
  const float dt = eng::Time::fixedDeltaTime();
  const auto& settings = TruckPhysicsSettings::GetPhysicsSettings();
  const MovementData& drive = DriveOf(truckManager.Get());
  float torque, mass;
  if (old) {
    torque = settings.BrakeTorque * constantTimeForce * dt;
    mass = settings.WheelMass;
  } else {
    torque = drive.brakeTorque * 1000 * dt;
    // Without a body the truck counts as moving: the heavy wheels hold it.
    const eng::Rigidbody* body = BodyRb();
    const bool slow = body && body->velocity().magnitude() <= 0.5f;
    // The light wheels are used only for a released throttle at 0.5 or slower; braking against the
    // motion keeps the heavy ones at any speed.
    mass = isAutoBrake && slow ? drive.wheelMassMin : drive.wheelMassMax;
  }
  for (WheelController* w : Wheels(truckManager.Get())) w->ApplyBrakeTorque(torque, mass, isAutoBrake);
}

}  // namespace Vornik::QV::Truck
