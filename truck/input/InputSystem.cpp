/*
 * Turns the touch list into shared static flags, a position and a tracked finger id once per
 * frame. Update follows the tracked finger if there is one; otherwise it tests the first touch
 * against the touchable area before taking a finger up. PhaseStep sets the flags from the touch
 * phase, and HalfStep then derives the left and right state from them. The conversions read the
 * same static position, so it must be written before they are called.
 */
#include "truck/input/InputSystem.hpp"

#include <algorithm>

#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Screen.hpp"

namespace Vornik::VornInput {

namespace {

const eng::Camera* ConversionCamera() {
  const InputSystem* input = InputSystem::Instance();
  return input ? input->currentCamera.Get() : nullptr;
}

// Without a camera the pixels are divided by the screen size, so x 540 on a width of 1080 gives
// 0.5; the floor of 1 prevents division by zero.
eng::Vector2 ScreenToViewport(const eng::Camera* cam, eng::Vector3 screenPoint) {
  if (cam) {
    const eng::Vector3 p = cam->ScreenToViewportPoint(screenPoint);
    return {p.x, p.y};
  }
  const float w = static_cast<float>(std::max(1, eng::Screen::width()));
  const float h = static_cast<float>(std::max(1, eng::Screen::height()));
  return {screenPoint.x / w, screenPoint.y / h};
}

}  // namespace

// ---- touchable area and interface rectangles

InputAreaProperty& InputAreaProperty::SetAreaWidth(float min, float max) {
  minScreenWidth = min;
  maxScreenWidth = max;
  return *this;
}

InputAreaProperty& InputAreaProperty::SetAreaHeight(float min, float max) {
  minScreenHeight = min;
  maxScreenHeight = max;
  return *this;
}

// The interface rectangles can veto a point first, and the edges of the area itself count as
// inside. Areas built by DefineArea carry no list of their own, so the nested check ends there.
bool InputAreaProperty::CheckFingerInArea(eng::Vector2 p) const {
  const UIAreaList* areas = uiAreas.Get();
  if (areas && !areas->CheckAreaIsFree(p)) return false;
  return minScreenWidth <= p.x && p.x <= maxScreenWidth && minScreenHeight <= p.y && p.y <= maxScreenHeight;
}

InputAreaProperty UIAreaDefiner::DefineArea(const eng::Camera* cam) const {
  InputAreaProperty area;
  if (!minWidthPoint || !maxWidthPoint || !minHeightPoint || !maxHeightPoint) {
    // The area is rebuilt on each check, so the flag keeps this warning from repeating for the
    // same rectangle.
    if (!warnedMissingCorner_)
      eng::Log::Warning("VORN| interface rectangle '" + name() + "' lacks a corner object; it covers nothing");
    warnedMissingCorner_ = true;
    // No value is both at least 1 and at most 0, so this area contains no point.
    area.SetAreaWidth(1, 0).SetAreaHeight(1, 0);
    return area;
  }
  auto viewport = [cam](const eng::Handle<eng::Object>& corner) {
    return ScreenToViewport(cam, corner->transform().position());
  };
  area.SetAreaWidth(viewport(minWidthPoint).x, viewport(maxWidthPoint).x);
  area.SetAreaHeight(viewport(minHeightPoint).y, viewport(maxHeightPoint).y);
  return area;
}

// Rectangles are measured afresh here, so moved corners count at once; empty handles are skipped,
// and an empty list leaves the whole screen free.
bool UIAreaList::CheckAreaIsFree(eng::Vector2 p) const {
  const eng::Camera* cam = currentCamera.Get();
  return std::none_of(areas.begin(), areas.end(), [&](const eng::Handle<UIAreaDefiner>& definer) {
    return definer && definer->DefineArea(cam).CheckFingerInArea(p);
  });
}

void InputAreaProperties::ChangeInputArea(int index) {
  // An index outside the list is ignored and the present area stays.
  if (index < 0 || index >= static_cast<int>(areaProperties.size())) return;
  if (InputSystem* input = InputSystem::Instance()) input->SetTouchableArea(areaProperties[static_cast<size_t>(index)]);
}

// ---- conversions

eng::Vector2 InputSystem::GetFingerScreenToViewportPoint() {
  const eng::Camera* cam = ConversionCamera();
  if (!cam) return {0, 0};
  return ScreenToViewport(cam, eng::Vector3(FingerPosition.x, FingerPosition.y, 0));
}

eng::Vector2 InputSystem::GetFingerScreenToWorldPoint() {
  return GetScreenToWorldPoint(eng::Vector3(FingerPosition.x, FingerPosition.y, 0));
}

eng::Vector2 InputSystem::GetScreenToWorldPoint(eng::Vector3 screenPoint) {
  const eng::Camera* cam = ConversionCamera();
  if (!cam) return {0, 0};
  const eng::Vector3 p = cam->ScreenToWorldPoint(screenPoint);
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

float InputSystem::GetJoystickRadius() {
  const InputSystem* input = Instance();
  return input ? input->joystickRadius : 0;
}

eng::Camera* InputSystem::GetCamera() const { return currentCamera.Get(); }

void InputSystem::SetTouchableArea(std::shared_ptr<InputAreaProperty> property) {
  if (!property) {
    // Update uses the area without a null check, so a null must not replace it.
    eng::Log::Error("VORN| InputSystem: no touchable area given; keeping '" + TouchableAreaProperty->Name + "'");
    return;
  }
  TouchableAreaProperty = std::move(property);
}

// Sets just the id, replacing any finger tracked before; the next Update finds it and follows it
// without the area test. A finger already ending is refused, as there would be nothing left to
// follow.
bool InputSystem::TakeFinger(int fingerId) {
  const std::vector<eng::Touch>& touches = eng::Input::touches();
  const auto under = std::find_if(touches.begin(), touches.end(), [fingerId](const eng::Touch& t) {
    return t.fingerId == fingerId && t.phase != eng::TouchPhase::Ended && t.phase != eng::TouchPhase::Canceled;
  });
  if (under == touches.end()) return false;
  TrackedFingerId = under->fingerId;
  return true;
}

void InputSystem::ResetStatics() {
  IsTouch = IsFirstTouch = IsTouchEnd = false;
  FingerPosition = {0, 0};
  TrackedFingerId = -1;
  isLeftRightAreaEnable_ = false;
  leftRightAreaTouch_ = InputLeftRightAreaTouch();
}

// ---- the per-frame touch state

void InputSystem::SetFlags(bool isTouch, bool isFirstTouch, bool isTouchEnd) {
  IsTouch = isTouch;
  IsFirstTouch = isFirstTouch;
  IsTouchEnd = isTouchEnd;
}

// FingerPosition is not cleared, so it still holds the last position after the flags drop.
void InputSystem::ResetTouch() {
  SetFlags(false, false, false);
  leftRightAreaTouch_.SetLeftTouch(false);
  leftRightAreaTouch_.SetRightTouch(false);
}

// A touch's first frame sets IsFirstTouch without IsTouch, which follows from the next moved or
// stationary frame.
void InputSystem::PhaseStep(const eng::Touch& touch) {
  FingerPosition = touch.position;
  switch (touch.phase) {
    case eng::TouchPhase::Began: SetFlags(false, true, false); break;
    case eng::TouchPhase::Moved:
    case eng::TouchPhase::Stationary: SetFlags(true, false, false); break;
    case eng::TouchPhase::Ended:
    case eng::TouchPhase::Canceled: SetFlags(false, false, true); break;
  }
  // An ended touch frees the id, so IsTouchEnd lasts one frame: the next Update resets the flags
  // or takes up another touch.
  TrackedFingerId = (IsTouch || IsFirstTouch) ? touch.fingerId : -1;
}

// A finger at exactly 0.5 counts for neither side, and both sides are off in a touch's first and
// last frames because IsTouch is false then.
void InputSystem::HalfStep() {
  const float x = GetFingerScreenToViewportPoint().x;
  leftRightAreaTouch_.SetLeftTouch(x < halfOfScreen && IsTouch);
  leftRightAreaTouch_.SetRightTouch(x > halfOfScreen && IsTouch);
}

void InputSystem::Update() {
  const std::vector<eng::Touch>& touches = eng::Input::touches();
  // A tracked finger skips the area test, so a drag may leave the area or cross the interface
  // without being dropped.
  if (TrackedFingerId >= 0) {
    const auto tracked = std::find_if(touches.begin(), touches.end(),
                                      [](const eng::Touch& t) { return t.fingerId == TrackedFingerId; });
    if (tracked != touches.end()) {
      PhaseStep(*tracked);
    } else {
      // Gone without an end (the input was reset): end it here, so nothing stays held by a
      // finger that no longer exists.
      TrackedFingerId = -1;
      SetFlags(false, false, true);
    }
    HalfStep();
    return;
  }
  if (touches.empty()) {
    ResetTouch();
    return;
  }
  // The position is stored before the test because the viewport conversion reads it from there; a
  // refused touch therefore still moves it.
  FingerPosition = touches.front().position;
  if (!TouchableAreaProperty->CheckFingerInArea(GetFingerScreenToViewportPoint())) {
    ResetTouch();
    return;
  }
  if (fingerType == FingerType::SingleFinger) {
    PhaseStep(touches.front());
  } else {
    // Each step overwrites the one before, so the last touch in the list decides the flags, the
    // position and the tracked id.
    for (const eng::Touch& touch : touches) PhaseStep(touch);
  }
  HalfStep();
}

void InputSystem::Awake() {
  Singleton<InputSystem>::Awake();
  // The left and right state starts afresh with a new instance, while the touch flags and the
  // tracked id carry over.
  leftRightAreaTouch_ = InputLeftRightAreaTouch();
}

}  // namespace Vornik::VornInput
