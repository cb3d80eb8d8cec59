/*
 * Converts finger and screen positions to viewport points, world points and rays through the
 * camera held by the input system's instance, and gives access to its joystick. The conversions
 * look the camera up on each call and fall back to a zero point or a default ray without one. A
 * result of (0, 0) can therefore also mean that there was no camera.
 */
#include "truck/InputSystem.hpp"

#include "engine/render/Camera.hpp"

namespace Vornik::VornInput {

namespace {
const eng::Camera* ConversionCamera() {
  const InputSystem* input = InputSystem::Instance();
  return input ? input->currentCamera.Get() : nullptr;
}
}  // namespace

eng::Vector2 InputSystem::GetFingerScreenToViewportPoint() {
  const eng::Camera* cam = ConversionCamera();
  if (!cam) return {0, 0};
  const eng::Vector3 p = cam->ScreenToViewportPoint(eng::Vector3(FingerPosition.x, FingerPosition.y, 0));
  return {p.x, p.y};
}

eng::Vector2 InputSystem::GetFingerScreenToWorldPoint() {
  return GetScreenToWorldPoint(eng::Vector3(FingerPosition.x, FingerPosition.y, 0));
}

eng::Vector2 InputSystem::GetScreenToWorldPoint(eng::Vector3 screenPoint) {
  const eng::Camera* cam = ConversionCamera();
  if (!cam) return {0, 0};
  const eng::Vector3 p = cam->ScreenToWorldPoint(screenPoint);
  // The depth is dropped here; a caller that needs a direction into the scene uses
  // GetFingerCameraRay instead.
  return {p.x, p.y};
}

eng::Ray InputSystem::GetFingerCameraRay() {
  const eng::Camera* cam = ConversionCamera();
  if (!cam) return eng::Ray();
  return cam->ScreenPointToRay(eng::Vector3(FingerPosition.x, FingerPosition.y, 0));
}

eng::ui::Joystick* InputSystem::GetJoystick() {
  const InputSystem* input = Instance();
  return input ? input->joystick.Get() : nullptr;
}

// Gives 0 without an instance, so a caller that divides by the radius has to check it first.
float InputSystem::GetJoystickRadius() {
  const InputSystem* input = Instance();
  return input ? input->joystickRadius : 0;
}

eng::Camera* InputSystem::GetCamera() const { return currentCamera.Get(); }

void InputSystem::SetTouchableArea(InputAreaProperty* property) { TouchableAreaProperty = property; }

// Clears the touch state only: the camera, the joystick and the touchable area keep their values.
// The finger id goes back together with the flags, so no id outlives its touch.
void InputSystem::ResetStatics() {
  IsTouch = IsFirstTouch = IsTouchEnd = false;
  FingerPosition = {0, 0};
  TrackedFingerId = -1;
  isLeftRightAreaEnable_ = false;
  leftRightAreaTouch_ = InputLeftRightAreaTouch();
}

// Filled in with the touch rules; until then the flags are whatever the caller set.
void InputSystem::Update() {}

void InputSystem::Awake() { Singleton<InputSystem>::Awake(); }

}  // namespace Vornik::VornInput
