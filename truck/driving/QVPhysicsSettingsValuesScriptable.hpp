#pragma once
// The switches between the older and the newer driving, wheel suspension and part dynamics, and
// the older driving's numbers. Defaults are those of a new asset; the shipped values are content
// ("Options/PhysicsSettings").
#include "engine/core/Json.hpp"

namespace Vornik::QV::Truck {

struct QVPhysicsSettingsValuesScriptable {
  bool UseOldMovementSystem = false;
  float BodyReturnForce = 500;   // older stabiliser: upright torque per degree of tilt
  float BodySpeed = 150;         // older body push per second of input
  float MotorTorque = 0;         // older wheel motor torque per second of input
  float BrakeTorque = 0;         // older wheel brake torque per second
  float MaxSpeed = 30;           // cells/s; nothing reads it
  bool DisableOnGroundCheck = true;
  bool ApplyForceToWheel = false;
  bool ApplyMaxVelocityLimit = true;
  bool UseOldSuspensionSystem = false;
  bool DisableWheel_Hit_Collider = true;
  bool DisableHitCollider_Trigger = true;
  float WheelMass = 50;                 // physics-wheel mass under the older driving and suspension
  float WheelSuspensionDistance = 1.3f;  // cells
  float WheelSuspensionSpring = 55000;
  float WheelSuspensionDamper = 6000;
  bool UseOldPhysicsDynamicSystem = false;
  float Gravity = -9.81f;  // cells/s², the y of the physics gravity under the older dynamics
  bool UseOldForceCalculation = true;   // nothing reads it
  bool DisableCollisionForce = true;
  bool UseOldRigidbodySettings = true;  // nothing reads it
};
QV_FIELDS(QVPhysicsSettingsValuesScriptable, UseOldMovementSystem, BodyReturnForce, BodySpeed, MotorTorque,
          BrakeTorque, MaxSpeed, DisableOnGroundCheck, ApplyForceToWheel, ApplyMaxVelocityLimit,
          UseOldSuspensionSystem, DisableWheel_Hit_Collider, DisableHitCollider_Trigger, WheelMass,
          WheelSuspensionDistance, WheelSuspensionSpring, WheelSuspensionDamper, UseOldPhysicsDynamicSystem,
          Gravity, UseOldForceCalculation, DisableCollisionForce, UseOldRigidbodySettings)

}  // namespace Vornik::QV::Truck
