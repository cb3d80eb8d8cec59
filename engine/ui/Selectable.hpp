#pragma once
// Widgets the player presses: the Selectable base (interactable, colour tint by state), buttons,
// toggles and sliders.
//
// A selectable is interactable when its flag is on, it is enabled on an active object, and every
// canvas group above it is interactable. Its target graphic is tinted with the colour block's
// colour for the state (normal, pressed, disabled) times colorMultiplier; the tint changes at
// once (no fade).
//
// Button listeners: the scene wires its listeners with onClick.AddPersistentListener; the game's
// code adds its own with AddListener, and onClick.RemoveAllListeners() removes only those.
#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/EventSystem.hpp"

namespace eng::ui {

class Graphic;
class RectTransform;

struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor = Color(0.96f, 0.96f, 0.96f, 1);
  Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1);
  Color selectedColor = Color(0.96f, 0.96f, 0.96f, 1);
  Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;  // kept for the scenes' data; tints change at once
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  enum class Transition { None, ColorTint };
  Selectable();

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Handle<Graphic> targetGraphic;  // the Graphic on the same object when not set

  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }

  void Awake() override;
  void LateUpdate() override { ApplyTint(); }
  void OnDisable() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;

 protected:
  void ApplyTint();
  bool pressed_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;
  // What a tap does: the listeners run when the button is interactable.
  void Press();
  void OnPointerClick(PointerEventData& e) override;
};

// On and off; `graphic` (the check mark) is enabled exactly while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Handle<Graphic> graphic;
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);  // raises onValueChanged when it changes
  void SetIsOnWithoutNotify(bool on);

  void Start() override { ShowState(); }
  void OnPointerClick(PointerEventData& e) override;

 private:
  void ShowState();
  bool isOn_ = false;
};

// A value between minValue and maxValue, set by pressing or dragging along its rectangle.
// fillRect fills up to the value; handleRect stands at it.
class Slider : public Selectable,
               public IInitializePotentialDragHandler,
               public IDragHandler,
               public IBeginDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Direction direction = Direction::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Handle<RectTransform> fillRect;
  Handle<RectTransform> handleRect;
  Event<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v);  // clamped (and rounded when wholeNumbers); raises onValueChanged on change
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  void LateUpdate() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
  void OnBeginDrag(PointerEventData&) override {}
  void OnDrag(PointerEventData& e) override;

 private:
  float Clean(float v) const;
  void SetFromPointer(Vector2 screen);
  void ShowValue();
  float value_ = 0;
};

}  // namespace eng::ui
