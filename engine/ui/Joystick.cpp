/*
 * Turns one finger's position into a vector of length at most 1 and moves the knob to match.
 * OnPointerDown claims the finger by its id, OnDrag follows only that id, and OnPointerUp releases
 * it and zeroes the value. Follow does the measuring; Set stores the result and reports horizontal
 * changes.
 */
#include "engine/ui/Joystick.hpp"

#include <algorithm>

#include "engine/ui/RectTransform.hpp"

namespace eng::ui {

Joystick::Joystick() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

void Joystick::Awake() { RectOf(gameObject()); }

void Joystick::Set(Vector2 v) {
  const float before = value_.x;
  value_ = v;
  if (value_.x != before) onHorizontalChanged.Invoke(value_.x);
}

void Joystick::Follow(Vector2 screen) {
  RectTransform* bg = background.Get();
  if (!bg) return;
  Vector2 local;
  if (!bg->WorldToLocal(screen, local)) return;
  const Rect r = bg->rect();
  const Vector2 centre = r.center();
  const float radius = std::max(1e-3f, std::min(r.width, r.height) / 2);
  Vector2 v = (local - centre) / radius;
  // The unused axis is dropped before the length is limited: in Horizontal mode an offset of (0.6,
  // 2) reads 0.6, while limiting first would shrink it to about 0.29.
  if (axisOptions == AxisOptions::Horizontal) v.y = 0;
  if (axisOptions == AxisOptions::Vertical) v.x = 0;
  const float m = v.magnitude();
  if (m > 1) v = v / m;
  if (v.magnitude() < deadZone) v = Vector2::zero();
  if (RectTransform* h = handle.Get()) h->SetAnchoredPosition(v * radius * handleRange);
  Set(v);
}

void Joystick::OnPointerDown(PointerEventData& e) {
  if (held_ && e.pointerId != finger_) return;  // one finger at a time
  held_ = true;
  finger_ = e.pointerId;
  RectTransform* bg = background.Get();
  // Read before the ring moves, since OnPointerUp puts a floating ring back here.
  if (bg) restPosition_ = bg->anchoredPosition();
  if (mode == Mode::Floating && bg) {
    // The ring's centre goes under the finger: move its pivot by where the finger is in it.
    Vector2 local;
    if (bg->WorldToLocal(e.position, local)) {
      Vector3 d = bg->transform()->TransformVector(Vector3(local.x - bg->rect().center().x, local.y - bg->rect().center().y, 0));
      // The anchored position is measured in the parent's space, so the world offset is converted
      // to it.
      if (const Transform* p = bg->transform()->parent()) d = p->InverseTransformVector(d);
      bg->SetAnchoredPosition(bg->anchoredPosition() + Vector2(d.x, d.y));
    }
  }
  Follow(e.position);
}

void Joystick::OnDrag(PointerEventData& e) {
  if (held_ && e.pointerId == finger_) Follow(e.position);
}

void Joystick::OnPointerUp(PointerEventData& e) {
  if (!held_ || e.pointerId != finger_) return;
  held_ = false;
  finger_ = -1;
  if (mode == Mode::Floating)
    if (RectTransform* bg = background.Get()) bg->SetAnchoredPosition(restPosition_);
  if (RectTransform* h = handle.Get()) h->SetAnchoredPosition(Vector2::zero());
  Set(Vector2::zero());
}

void Joystick::OnDisable() {
  if (!held_) return;
  PointerEventData e;
  // OnPointerUp ignores other ids, so the made-up event carries the held one.
  e.pointerId = finger_;
  OnPointerUp(e);
}

}  // namespace eng::ui
