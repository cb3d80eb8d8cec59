/*
 * Reads the body's z angle as a signed tilt, scales it by a force and a sign, and adds the result
 * as torque about z. IsActing gates both the torque and the stick object, and the setters return
 * the object so that they can be chained.
 */
#include "truck/driving/TruckStabilizator.hpp"

#include <algorithm>

#include "engine/physics/Rigidbody.hpp"
#include "foundation/DeveloperOptions.hpp"
#include "foundation/GameManager.hpp"
#include "truck/driving/TruckPhysicsSettings.hpp"

namespace Vornik::QV::Truck {

TruckStabilizator& TruckStabilizator::SetReference(eng::Rigidbody* _rb) {
  rb.Reset(_rb);
  return *this;
}

TruckStabilizator& TruckStabilizator::SetDirection(RotateDirectionType _direction) {
  rotateDirection = _direction;
  return *this;
}

TruckStabilizator& TruckStabilizator::SetTruckShapeReference(TruckShape* _truckShape) {
  truckShape.Reset(_truckShape);
  return *this;
}

// Angles past 180 wrap to negative before the clamp: 350 gives -10, while 200 gives -160 and is
// held at -90.
float TruckStabilizator::Tilt(float eulerZ) {
  float z = eulerZ;
  if (z > 180) z -= 360;
  return std::clamp(z, -90.0f, 90.0f);
}

// Without a shape the truck counts as grounded, so the body is still levelled.
bool TruckStabilizator::OnGround() const {
  if (DeveloperOptions::Value().IsBodyStableOnSky) return true;
  const TruckShape* shape = truckShape.Get();
  return !shape || shape->IsOnGround;
}

// The older movement can skip the ground check by a setting; the newer one needs the developer
// switch, a body and ground.
bool TruckStabilizator::IsActing() const {
  if (!GameManager::IsFightLiveNow()) return false;
  const QVPhysicsSettingsValuesScriptable& settings = TruckPhysicsSettings::GetPhysicsSettings();
  if (settings.UseOldMovementSystem) return settings.DisableOnGroundCheck || OnGround();
  return DeveloperOptions::Value().IsBodyStable && rb && OnGround();
}

float TruckStabilizator::Force() const {
  if (TruckPhysicsSettings::GetPhysicsSettings().UseOldMovementSystem)
    return TruckPhysicsSettings::GetPhysicsSettings().BodyReturnForce;
  return isEnemy ? stabilizatorForce : DeveloperOptions::Value().BodyReturnForceValue;
}

// Left stands for a body turned to face -x, whose own tilt reads mirrored; a body that faces left
// through mirrored models alone reads its tilt as a right-facing one does and takes that sign, or
// the torque would tip it further over.
float TruckStabilizator::Sign() const {
  const eng::Rigidbody* body = rb.Get();
  const bool turned = body && body->transform()->forward().z < 0;
  return rotateDirection == RotateDirectionType::Left && turned ? 1.0f : -1.0f;
}

eng::Vector3 TruckStabilizator::Torque() const {
  const eng::Rigidbody* body = rb.Get();
  if (!body || !IsActing()) return eng::Vector3::zero();
  const float z = Tilt(body->transform()->eulerAngles().z);
  // A tilt of 10 with force 3000 and sign -1 gives -30000, which turns the body back toward 0.
  return eng::Vector3(0, 0, z * Force() * Sign());
}

void TruckStabilizator::FixedUpdate() {
  // Outside a live fight this returns before the stick is touched, so the stick keeps its last
  // state.
  if (!GameManager::IsFightLiveNow()) return;
  const bool acting = IsActing();
  if (eng::Object* stick = bodyPhysicsStick.Get())
    if (stick->activeSelf() != acting) stick->SetActive(acting);
  if (!acting) return;
  if (eng::Rigidbody* body = rb.Get()) body->AddTorque(Torque());
}

}  // namespace Vornik::QV::Truck
