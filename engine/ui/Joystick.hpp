#pragma once
// The on-screen joystick. Its own rectangle is the area that takes the finger (give the object a
// raycast-target graphic, which may be clear); `background` is the ring and `handle` the knob, a
// child of the ring anchored at its centre.
// A floating joystick moves its ring to where the finger goes down and back when it lifts; a
// fixed one stays. The value is the knob's offset from the ring's centre over the ring's
// radius, held to length 1, per axis, with a dead zone; it is 0 while no finger holds it.
// Pointer driven, so it works at time scale 0.
#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/EventSystem.hpp"

namespace eng::ui {

class RectTransform;

class Joystick : public Component,
                 public IPointerDownHandler,
                 public IInitializePotentialDragHandler,
                 public IDragHandler,
                 public IPointerUpHandler {
 public:
  enum class Mode { Fixed, Floating };
  enum class AxisOptions { Both, Horizontal, Vertical };
  Joystick();

  Mode mode = Mode::Floating;
  AxisOptions axisOptions = AxisOptions::Both;
  Handle<RectTransform> background;
  Handle<RectTransform> handle;
  float handleRange = 1;  // knob travel, in ring radii
  float deadZone = 0;     // values shorter than this read 0

  float horizontal() const { return value_.x; }
  float vertical() const { return value_.y; }
  Vector2 direction() const { return value_; }
  bool isHeld() const { return held_; }
  // Raised whenever the horizontal value changes, with the new value.
  Event<float> onHorizontalChanged;

  void Awake() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
  void OnDrag(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;

 private:
  void Set(Vector2 v);
  void Follow(Vector2 screen);
  Vector2 value_;
  Vector2 restPosition_;  // the ring's anchored position before the finger went down
  bool held_ = false;
  int finger_ = -1;
};

}  // namespace eng::ui
