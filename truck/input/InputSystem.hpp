#pragma once
// The game's reading of the screen. Every frame the engine's touch list becomes three static
// flags and a finger position, but only for a touch that begins inside the touchable area and
// outside every listed interface rectangle, so a finger on a button never also grabs a part.
// Conversions of the finger to viewport and world points and to a camera ray go through the
// manager's conversion camera.
//
// Once a finger is taken up it is followed by the engine's finger id until it ends: other fingers
// coming and going meanwhile change neither the flags nor the position, so a part held by one
// finger never drops where a second finger lands.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ray.hpp"
#include "foundation/Singleton.hpp"

namespace eng {
class Camera;
class Object;
struct Touch;
namespace ui {
class Joystick;
}
}  // namespace eng

namespace Vornik::VornInput {

class UIAreaList;

// Where a touch may start, in viewport fractions (0 to 1 across the screen, y upward).
class InputAreaProperty {
 public:
  std::string Name = "Property Name";
  float minScreenWidth = 0;
  float maxScreenWidth = 1;
  float minScreenHeight = 0;
  float maxScreenHeight = 1;
  eng::Handle<UIAreaList> uiAreas;

  InputAreaProperty& SetAreaWidth(float min, float max);
  InputAreaProperty& SetAreaHeight(float min, float max);
  bool CheckFingerInArea(eng::Vector2 viewportPoint) const;
};

// One interface element's rectangle, given by four corner objects on a screen-space canvas.
class UIAreaDefiner : public eng::Component {
 public:
  eng::Handle<eng::Object> minWidthPoint;
  eng::Handle<eng::Object> maxWidthPoint;
  eng::Handle<eng::Object> minHeightPoint;
  eng::Handle<eng::Object> maxHeightPoint;

  // The rectangle as the corners stand now. Without a camera the corners' pixels are taken
  // against the whole screen.
  InputAreaProperty DefineArea(const eng::Camera* cam) const;

 private:
  mutable bool warnedMissingCorner_ = false;
};

class UIAreaList : public eng::Component {
 public:
  eng::Handle<eng::Camera> currentCamera;
  std::vector<eng::Handle<UIAreaDefiner>> areas;

  bool CheckAreaIsFree(eng::Vector2 viewportPoint) const;
};

class InputLeftRightAreaTouch {
 public:
  bool IsLeftTouch() const { return isLeftTouch_; }
  bool IsRightTouch() const { return isRightTouch_; }
  void SetLeftTouch(bool value) { isLeftTouch_ = value; }
  void SetRightTouch(bool value) { isRightTouch_ = value; }

 private:
  bool isLeftTouch_ = false;
  bool isRightTouch_ = false;
};

class InputSystem : public Singleton<InputSystem> {
 public:
  enum class FingerType { MultipleFinger = 0, SingleFinger = 1 };

  static constexpr float halfOfScreen = 0.5f;

  FingerType fingerType = FingerType::MultipleFinger;
  eng::Handle<eng::Camera> currentCamera;
  // Shared, never copied: whoever holds the record may change it and the test follows.
  std::shared_ptr<InputAreaProperty> TouchableAreaProperty = std::make_shared<InputAreaProperty>();
  float joystickRadius = 0.1f;
  eng::Handle<eng::ui::Joystick> joystick;

  // Run-wide: they keep their values across scene loads.
  static inline bool IsTouch = false;
  static inline bool IsFirstTouch = false;
  static inline bool IsTouchEnd = false;
  static inline eng::Vector2 FingerPosition{0, 0};  // screen pixels, y upward
  // The engine's id of the finger the flags follow; -1 when none is tracked.
  static inline int TrackedFingerId = -1;

  static bool IsLeftRightAreaEnable() { return isLeftRightAreaEnable_; }
  static void SetLeftRightAreaEnableState(bool enable) { isLeftRightAreaEnable_ = enable; }
  static InputLeftRightAreaTouch& LeftRightAreaTouch() { return leftRightAreaTouch_; }

  static eng::Vector2 GetFingerScreenToViewportPoint();
  static eng::Vector2 GetFingerScreenToWorldPoint();
  static eng::Vector2 GetScreenToWorldPoint(eng::Vector3 screenPoint);
  static eng::Ray GetFingerCameraRay();
  static eng::ui::Joystick* GetJoystick();
  static float GetJoystickRadius();
  eng::Camera* GetCamera() const;

  // None keeps the present area (logged).
  void SetTouchableArea(std::shared_ptr<InputAreaProperty> property);

  // The finger of this id drives the flags from the next frame until it lifts, although it began
  // on the interface: a part made from a card drag stays with the finger that made it and is let
  // go wherever that finger lifts. False when no finger of that id is down.
  static bool TakeFinger(int fingerId);

  // Every run-wide flag back to its start value (tests, a new run in one process).
  static void ResetStatics();

  void Update() override;

 protected:
  void Awake() override;

 private:
  static void SetFlags(bool isTouch, bool isFirstTouch, bool isTouchEnd);
  static void ResetTouch();
  static void PhaseStep(const eng::Touch& touch);
  static void HalfStep();

  static inline bool isLeftRightAreaEnable_ = false;
  static inline InputLeftRightAreaTouch leftRightAreaTouch_;
};

// The touchable areas the scene's interface events may switch between.
class InputAreaProperties : public Singleton<InputAreaProperties> {
 public:
  std::vector<std::shared_ptr<InputAreaProperty>> areaProperties;

  void ChangeInputArea(int index);
};

}  // namespace Vornik::VornInput
