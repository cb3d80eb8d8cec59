/*
 * Runs a truck on two clocks. While the fight is live, Update runs the input and then rebuilds the
 * box; FixedUpdate passes the stored horizontalInput on to the movement. The two share only that
 * value, so several physics steps may use the same throttle. The SetReference calls wire the
 * pieces, and a missing one is skipped.
 */
#include "truck/driving/TruckController.hpp"

#include "engine/physics/Rigidbody.hpp"
#include "foundation/GameManager.hpp"
#include "truck/input/InputSystem.hpp"
#include "truck/driving/TruckManager.hpp"
#include "truck/driving/TruckPhysicsSettings.hpp"

namespace Vornik::QV::Truck {

TruckController& TruckController::SetReference(TruckInput* _input) {
  input.Reset(_input);
  return *this;
}

TruckController& TruckController::SetReference(TruckMovement* _movement) {
  movement.Reset(_movement);
  return *this;
}

TruckController& TruckController::SetReference(TruckBounds* _bounds) {
  boundsShape.Reset(_bounds);
  return *this;
}

void TruckController::CalculateBounds() {
  TruckBounds* bounds = boundsShape.Get();
  if (!bounds) return;
  const TruckManager* record = truckManager.Get();
  const GameItem* body = record ? record->GetBody() : nullptr;
  const eng::Rigidbody* rb = body ? body->Rb.Get() : nullptr;
  // Without a body that has a rigid body, the box is centred on this object instead.
  const eng::Vector3 centre = rb ? rb->position() : gameObject()->transform().position();
  bounds->CalculateBounds(centre, eng::Vector3::one());
}

void TruckController::Update() {
  const GameManager* game = GameManager::Instance();
  if (!game || !game->IsFightLive()) return;
  if (TruckInput* in = input.Get()) in->Run();
  CalculateBounds();
}

void TruckController::FixedUpdate() {
  // Under the older movement a step without touch ends here, so Engine is not called even with a
  // zero throttle.
  if (TruckPhysicsSettings::GetPhysicsSettings().UseOldMovementSystem && !VornInput::InputSystem::IsTouch) return;
  TruckMovement* move = movement.Get();
  const TruckInput* in = input.Get();
  if (!move || !in) return;  // nothing to drive, or nothing to drive with
  const float v = in->horizontalInput;
  // With isInverseMovement set and a throttle of 0.8, the direction check gets -0.8 while Engine
  // still gets 0.8.
  move->CheckVelocityDirectionWithInput(isInverseMovement ? -v : v);
  move->Engine(v);
}

}  // namespace Vornik::QV::Truck
