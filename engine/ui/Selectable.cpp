/*
 * Turns pointer events into state and events for pressable widgets, and shows that state through
 * graphics and anchors. The shared base tracks the press and works out the tint, which is applied
 * on events and again every LateUpdate. Toggle and slider setters store the value, update the
 * visuals and then raise their event, so listeners find the widget already in its new state.
 */
#include "engine/ui/Selectable.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"

namespace eng::ui {

// ---------------------------------------------------------------- selectable

Selectable::Selectable() {
  wantsUpdate_ = false;
  wantsFixedUpdate_ = false;
}

void Selectable::Awake() {
  RectOf(gameObject());
  // A graphic that was set beforehand is kept.
  if (!targetGraphic) targetGraphic.Reset(GetComponent<Graphic>());
}

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && GroupStateOf(gameObject()).interactable;
}

void Selectable::OnDisable() {
  // Ends the press here, so the widget does not still count as pressed when it is enabled again.
  pressed_ = false;
  ApplyTint();
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (IsInteractable()) pressed_ = true;
  ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  ApplyTint();
}

void Selectable::ApplyTint() {
  Graphic* g = targetGraphic.Get();
  if (!g) return;
  if (transition == Transition::None) {
    g->tint = Color::white();
    return;
  }
  // Disabled takes precedence over pressed, so a widget switched off during a press shows the
  // disabled colour.
  const Color c = !IsInteractable() ? colors.disabledColor : pressed_ ? colors.pressedColor : colors.normalColor;
  g->tint = c * colors.colorMultiplier;
  // A multiplier above 1 may brighten the colour channels, but alpha stops at 1.
  g->tint.a = std::min(1.0f, g->tint.a);
}

// ---------------------------------------------------------------- button

void Button::Press() {
  if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

// ---------------------------------------------------------------- toggle

void Toggle::SetIsOn(bool on) {
  // Ends the recursion when a listener sets the same value again.
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowState();
}

void Toggle::ShowState() {
  if (Graphic* g = graphic.Get(); g && g->enabled() != isOn_) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

// ---------------------------------------------------------------- slider

float Slider::Clean(float v) const {
  // Ordered here because minValue may be greater than maxValue, and std::clamp needs its low bound
  // first. A NaN or infinite input becomes the lower bound.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (!std::isfinite(v)) v = lo;
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  const float c = Clean(v);
  // Compared after cleaning: with whole numbers, going from 2.1 to 2.4 stays at 2 and raises
  // nothing.
  if (c == value_) return;
  value_ = c;
  ShowValue();
  onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clean(v);
  ShowValue();
}

float Slider::normalizedValue() const {
  // Equal ends would leave no range to divide by.
  return maxValue == minValue ? 0.0f : Mathf::InverseLerp(minValue, maxValue, value_);
}

void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(minValue, maxValue, t)); }

void Slider::ShowValue() {
  const float t = normalizedValue();
  const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  const int axis = vertical ? 1 : 0;
  if (RectTransform* fill = fillRect.Get()) {
    Vector2 mn = Vector2::zero(), mx = Vector2::one();
    // At t = 0.25 the fill covers 0 to 0.25 of its parent, or 0.75 to 1 when reversed; the other
    // axis stays fully stretched.
    if (reversed) mn[axis] = 1 - t;
    else mx[axis] = t;
    if (fill->anchorMin() != mn || fill->anchorMax() != mx) fill->SetAnchors(mn, mx);
  }
  if (RectTransform* handle = handleRect.Get()) {
    Vector2 mn = Vector2::zero(), mx = Vector2::one();
    mn[axis] = mx[axis] = reversed ? 1 - t : t;
    if (handle->anchorMin() != mn || handle->anchorMax() != mx) handle->SetAnchors(mn, mx);
  }
}

void Slider::LateUpdate() {
  // Repeated each frame so that changes to the public range or direction show without a call to
  // SetValue.
  ShowValue();
  ApplyTint();
}

void Slider::SetFromPointer(Vector2 screen) {
  const RectTransform* r = GetComponent<RectTransform>();
  Vector2 local;
  if (!r || !r->WorldToLocal(screen, local)) return;
  const Rect rect = r->rect();
  const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  // rect.x is the left edge measured from the pivot. With width 200 and pivot 0.5, a local x of
  // -50 gives (-50 + 100) / 200 = 0.25, or 0.75 after the reversal below.
  float t = vertical ? (rect.height > 0 ? (local.y - rect.y) / rect.height : 0)
                     : (rect.width > 0 ? (local.x - rect.x) / rect.width : 0);
  t = Mathf::Clamp01(t);
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
  // Checked on every move, so a slider disabled during a drag stops following the pointer.
  if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace eng::ui
