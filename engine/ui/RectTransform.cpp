/*
 * Works out where an interface element sits from its anchors, pivot and size, and keeps that in
 * step with the object's Transform, which other code may move as well. Every placement goes
 * through Place, which records the reference point, local position and transform version it left
 * behind. Sync checks the transform against that record and turns an outside move into a new
 * anchored position before placing again. Setters therefore sync before they change a layout
 * value, and the methods that depend on the position sync before reading it.
 */
#include "engine/ui/RectTransform.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/World.hpp"

namespace eng::ui {

RectTransform::RectTransform() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

RectTransform* RectTransform::parentRect() const {
  Transform* p = transform()->parent();
  return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::ParentSize() const {
  const RectTransform* p = parentRect();
  return p ? p->size() : Vector2::zero();
}

Vector2 RectTransform::AnchorReference() const {
  // The parent's size walks up to the root, so it is measured once for both its corner and span.
  const RectTransform* p = parentRect();
  const Vector2 ps = p ? p->size() : Vector2::zero();
  const Vector2 parentMin = p ? Vector2(-p->pivot_.x * ps.x, -p->pivot_.y * ps.y) : Vector2::zero();
  // On one axis: a parent 200 wide with pivot 0.5 begins at -100; anchors 0 and 0.5 with pivot 0.5
  // give a = 0.25, so the reference is -100 + 50 = -50.
  const Vector2 a(Mathf::LerpUnclamped(anchorMin_.x, anchorMax_.x, pivot_.x),
                  Mathf::LerpUnclamped(anchorMin_.y, anchorMax_.y, pivot_.y));
  return parentMin + Vector2::Scale(ps, a);
}

void RectTransform::Place(Vector2 anchored) const {
  Transform* t = transform();
  const Vector2 ref = AnchorReference();
  const Vector3 lp = t->localPosition();
  const Vector3 want(ref.x + anchored.x, ref.y + anchored.y, lp.z);
  // z is carried over from the transform, and nothing is written when x and y already match.
  if (lp.x != want.x || lp.y != want.y) t->SetLocalPosition(want);
  anchored_ = anchored;
  placedReference_ = ref;
  // Read after the write above, so that Sync does not take this placement for an outside move.
  placedVersion_ = t->version();
  placedLocal_ = Vector2(want.x, want.y);
  placed_ = true;
  keepAnchored_ = false;
}

void RectTransform::OnTransformParentChanged() {
  const Vector3 lp = transform()->localPosition();
  // An unchanged local position means the local pose was kept, so Sync can reuse anchored_ under
  // the new parent. Otherwise placed_ is dropped, which makes Sync measure from the new parent's
  // reference rather than the recorded one.
  keepAnchored_ = placed_ && Vector2(lp.x, lp.y) == placedLocal_;
  if (!keepAnchored_) placed_ = false;
}

void RectTransform::Sync() const {
  const Transform* t = transform();
  if (keepAnchored_) {
    Place(anchored_);
    return;
  }
  if (!placed_ || t->version() != placedVersion_) {
    // Moved by someone else (or never placed): the move becomes the anchored position, measured
    // from the reference the element was last placed against.
    const Vector2 ref = placed_ ? placedReference_ : AnchorReference();
    const Vector3 lp = t->localPosition();
    anchored_ = Vector2(lp.x, lp.y) - ref;
  }
  Place(anchored_);
}

Vector2 RectTransform::anchoredPosition() const {
  Sync();
  return anchored_;
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
  Sync();
  Place(p);
}

void RectTransform::SetAnchorMin(Vector2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(Vector2 v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  // Takes in an outside move while the old anchors still hold; Place then applies the same
  // anchored position to the new reference.
  Sync();
  anchorMin_ = min;
  anchorMax_ = max;
  Place(anchored_);
}

void RectTransform::SetPivot(Vector2 v) {
  Sync();
  pivot_ = v;
  Place(anchored_);
}

void RectTransform::SetSizeDelta(Vector2 v) {
  Sync();
  sizeDelta_ = v;
  Place(anchored_);
}

// Recurses up through the parents' rectangles. Without a parent rectangle the size is just
// sizeDelta_.
Vector2 RectTransform::size() const {
  const Vector2 ps = ParentSize();
  return Vector2::Scale(ps, anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect RectTransform::rect() const {
  const Vector2 s = size();
  return Rect(-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y);
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_); }
Vector2 RectTransform::offsetMax() const {
  return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

void RectTransform::SetOffsetMin(Vector2 v) {
  // offsetMax syncs and must be read before sizeDelta_ changes. With pivot 0.5, size delta 100 and
  // anchored 0 the max is 50; setting the min to -30 gives size delta 80 and anchored 10, which
  // leaves the max at 50.
  const Vector2 max = offsetMax();
  sizeDelta_ = max - v;
  Place(v + Vector2::Scale(sizeDelta_, pivot_));
}

void RectTransform::SetOffsetMax(Vector2 v) {
  const Vector2 min = offsetMin();
  sizeDelta_ = v - min;
  Place(min + Vector2::Scale(sizeDelta_, pivot_));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float s) {
  const int i = static_cast<int>(axis);
  Vector2 d = sizeDelta_;
  // With a parent 400 wide, anchors 0 to 0.5 and s = 300, the anchors span 200 and the size delta
  // becomes 100.
  d[i] = s - ParentSize()[i] * (anchorMax_[i] - anchorMin_[i]);
  SetSizeDelta(d);
}

void RectTransform::Stretch() {
  Sync();
  anchorMin_ = Vector2::zero();
  anchorMax_ = Vector2::one();
  sizeDelta_ = Vector2::zero();
  Place(Vector2::zero());
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  Sync();
  const Rect r = rect();
  const Transform* t = transform();
  corners[0] = t->TransformPoint(Vector3(r.xMin(), r.yMin(), 0));
  corners[1] = t->TransformPoint(Vector3(r.xMin(), r.yMax(), 0));
  corners[2] = t->TransformPoint(Vector3(r.xMax(), r.yMax(), 0));
  corners[3] = t->TransformPoint(Vector3(r.xMax(), r.yMin(), 0));
}

Rect RectTransform::WorldRect() const {
  Vector3 c[4];
  GetWorldCorners(c);
  // Rotation or a negative scale can put any corner at an extreme, so all four are compared.
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, c[i].x);
    x1 = std::max(x1, c[i].x);
    y0 = std::min(y0, c[i].y);
    y1 = std::max(y1, c[i].y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

bool RectTransform::WorldToLocal(Vector2 world, Vector2& local) const {
  Sync();
  // The element's plane is z = 0 of its own space; a screen point looks straight down z.
  const Matrix4x4 m = transform()->localToWorldMatrix();
  const float a = m.at(0, 0), b = m.at(0, 1), c = m.at(1, 0), d = m.at(1, 1);
  const float det = a * d - b * c;
  if (std::abs(det) < 1e-12f) return false;
  const float x = world.x - m.at(0, 3), y = world.y - m.at(1, 3);
  // Applies the inverse of the 2x2 part after taking off the translation. With scale 2 and x
  // translation 10, world x 30 gives (2 * 20) / 4 = 10.
  local = Vector2((d * x - b * y) / det, (-c * x + a * y) / det);
  return true;
}

bool RectTransform::ContainsWorldPoint(Vector2 world) const {
  Vector2 local;
  if (!WorldToLocal(world, local)) return false;
  const Rect r = rect();
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

RectTransform* CreateRect(const std::string& name, Transform* parent) {
  World& world = parent ? parent->gameObject()->world() : World::Current();
  Object* o = world.CreateObject(name, parent);
  if (parent) o->SetLayer(parent->gameObject()->layer());
  return o->AddComponent<RectTransform>();
}

RectTransform* RectOf(Object* object) {
  if (!object) return nullptr;
  if (auto* r = object->GetComponent<RectTransform>()) return r;
  return object->AddComponent<RectTransform>();
}

}  // namespace eng::ui
