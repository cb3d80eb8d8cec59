/*
 * Scrolls a content rectangle inside a viewport and, on top of that, settles such a view on whole
 * pages. Bounds are measured in the viewport's space, and the scroll view shifts the content
 * through MoveContent, which converts the shift for the content's parent. Drag events move the
 * content directly, while LateUpdate runs the spring, inertia and clamping once the drag has ended
 * and reports changes. The paging component shares the content's anchored position: it stops the
 * inertia and eases the content to the target of its current page unless a drag is going on.
 */
#include "engine/ui/ScrollRect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"

namespace eng::ui {

namespace {

// How far an over-stretched drag shows: less and less the further it goes, never a whole view.
float RubberDelta(float overStretch, float viewSize) {
  // Also keeps the division below from meeting a zero view size.
  if (viewSize <= 0) return 0;
  // For a view of 100, a stretch of 100 shows as about 35.5 and one of 1000 as about 84.6; the
  // result nears 100 without reaching it.
  return (1 - 1 / (std::abs(overStretch) * 0.55f / viewSize + 1)) * viewSize * Mathf::Sign(overStretch);
}

// Measures r in the space of another rectangle by way of its world corners, so differing scales
// and rotations are accounted for. A flattened space gives a default Rect.
Rect LocalBounds(const RectTransform& r, const RectTransform& space) {
  Vector3 c[4];
  r.GetWorldCorners(c);
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (auto& w : c) {
    Vector2 l;
    if (!space.WorldToLocal(Vector2(w.x, w.y), l)) return Rect();
    x0 = std::min(x0, l.x);
    y0 = std::min(y0, l.y);
    x1 = std::max(x1, l.x);
    y1 = std::max(y1, l.y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

}  // namespace

// ---------------------------------------------------------------- scroll rect

ScrollRect::ScrollRect() {
  wantsUpdate_ = false;
  wantsFixedUpdate_ = false;
}

// Falls back to the view's own rectangle, which may be missing too, so callers check for null.
RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.Get()) return v;
  return GetComponent<RectTransform>();
}

Rect ScrollRect::ViewBounds() const {
  const RectTransform* v = View();
  return v ? v->rect() : Rect();
}

Rect ScrollRect::ContentBounds() const {
  const RectTransform* c = content.Get();
  const RectTransform* v = View();
  return c && v ? LocalBounds(*c, *v) : Rect();
}

bool ScrollRect::ToViewLocal(Vector2 screen, Vector2& local) const {
  const RectTransform* v = View();
  return v && v->WorldToLocal(screen, local);
}

void ScrollRect::MoveContent(Vector2 delta) {
  RectTransform* c = content.Get();
  const RectTransform* v = View();
  if (!c || !v) return;
  // The delta goes from viewport space to world space and then into the space of the content's
  // parent, where the anchored position is measured.
  Vector3 d = v->transform()->TransformVector(Vector3(delta.x, delta.y, 0));
  if (const Transform* p = c->transform()->parent()) d = p->InverseTransformVector(d);
  c->SetAnchoredPosition(c->anchoredPosition() + Vector2(d.x, d.y));
}

// Returns the shift that would bring the content back within bounds, zero on an axis that is in
// bounds or switched off. With a view from 0 to 100 and content from 20 to 300, the left edge has
// a gap of 20 and the result is -20.
Vector2 ScrollRect::OutOfBounds(Vector2 delta) const {
  Rect c = ContentBounds();
  c.x += delta.x;
  c.y += delta.y;
  const Rect v = ViewBounds();
  Vector2 off;
  const bool axes[2] = {horizontal, vertical};
  for (int a = 0; a < 2; ++a) {
    if (!axes[a]) continue;
    const float cMin = a == 0 ? c.xMin() : c.yMin(), cMax = a == 0 ? c.xMax() : c.yMax();
    const float vMin = a == 0 ? v.xMin() : v.yMin(), vMax = a == 0 ? v.xMax() : v.yMax();
    if (cMax - cMin < vMax - vMin) off[a] = a == 0 ? vMin - cMin : vMax - cMax;  // small content: left or top
    else if (cMin > vMin) off[a] = vMin - cMin;
    else if (cMax < vMax) off[a] = vMax - cMax;
  }
  return off;
}

Vector2 ScrollRect::normalizedPosition() const {
  const Rect c = ContentBounds(), v = ViewBounds();
  Vector2 n;
  for (int a = 0; a < 2; ++a) {
    const float span = (a == 0 ? c.width : c.height) - (a == 0 ? v.width : v.height);
    const float cMin = a == 0 ? c.xMin() : c.yMin(), vMin = a == 0 ? v.xMin() : v.yMin();
    // Content 300 wide in a view of 100 has a span of 200; with its left edge 50 before the
    // view's, the position is 50 / 200 = 0.25. Content that does not exceed the view has no range
    // to divide by, so it reports one of the two ends.
    n[a] = span > 1e-3f ? (vMin - cMin) / span : (vMin > cMin ? 1.0f : 0.0f);
  }
  return n;
}

// The inverse of normalizedPosition on one axis: with a span of 200 and a view starting at 0, a
// value of 0.25 puts the content's edge at -50. The value is not clamped, and content without a
// span stays where it is.
void ScrollRect::SetAxis(int axis, float value) {
  const Rect c = ContentBounds(), v = ViewBounds();
  const float span = (axis == 0 ? c.width : c.height) - (axis == 0 ? v.width : v.height);
  if (span <= 1e-3f) return;
  const float cMin = axis == 0 ? c.xMin() : c.yMin(), vMin = axis == 0 ? v.xMin() : v.yMin();
  const float want = vMin - value * span;
  Vector2 d;
  d[axis] = want - cMin;
  MoveContent(d);
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
  SetAxis(0, p.x);
  SetAxis(1, p.y);
}
void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetAxis(0, x); }
void ScrollRect::SetVerticalNormalizedPosition(float y) { SetAxis(1, y); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  RectTransform* c = content.Get();
  // When the pointer can't be mapped into the view no drag starts, and OnDrag then ignores the
  // moves that follow.
  if (!c || !ToViewLocal(e.position, pointerStart_)) return;
  dragging_ = true;
  velocity_ = Vector2::zero();
  contentStart_ = c->anchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& e) {
  RectTransform* c = content.Get();
  Vector2 local;
  if (!dragging_ || !c || !ToViewLocal(e.position, local)) return;
  Vector2 d = local - pointerStart_;
  if (!horizontal) d.x = 0;
  if (!vertical) d.y = 0;
  // From where the drag began, so the content stays under the finger.
  const Vector2 now = c->anchoredPosition();
  const Vector2 goal = contentStart_ + d;
  MoveContent(goal - now);
  if (movementType == MovementType::Unrestricted) return;
  const Vector2 off = OutOfBounds();
  if (off == Vector2::zero()) return;
  const Rect v = ViewBounds();
  // The content has already been moved the full distance, so this takes back the excess. Clamped
  // takes back all of it. Elastic leaves the rubber part: 100 past the edge of a 100 view, 64.5 is
  // undone and 35.5 stays visible.
  Vector2 fix = off;
  if (movementType == MovementType::Elastic) {
    fix.x = off.x == 0 ? 0 : off.x - RubberDelta(off.x, v.width);
    fix.y = off.y == 0 ? 0 : off.y - RubberDelta(off.y, v.height);
  }
  MoveContent(fix);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
  RectTransform* c = content.Get();
  if (!c) return;
  const float dt = Time::unscaledDeltaTime();
  // A frame with no elapsed time moves nothing, and the velocity division further down needs dt
  // above zero as well.
  if (!dragging_ && dt > 0) {
    const Vector2 off = OutOfBounds();
    Vector2 step;
    for (int a = 0; a < 2; ++a) {
      if (movementType == MovementType::Elastic && off[a] != 0) {
        float speed = springVelocity_[a];
        // Damps from 0 towards the whole correction, so p is this frame's share of it. The speed
        // is kept in springVelocity_ for the next frame, which measures a smaller correction.
        const float p = Mathf::SmoothDamp(0, off[a], speed, std::max(1e-3f, elasticity), INFINITY, dt);
        springVelocity_[a] = std::abs(speed) < 1 ? 0 : speed;
        velocity_[a] = 0;
        // With less than half a unit left the whole correction is applied, so the spring comes to
        // an end.
        step[a] = std::abs(off[a] - p) < 0.5f ? off[a] : p;
      } else if (inertia && velocity_[a] != 0) {
        // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a speed
        // of 1000 is down to 135 after one second.
        velocity_[a] *= std::pow(decelerationRate, dt);
        if (std::abs(velocity_[a]) < 1) velocity_[a] = 0;
        step[a] = velocity_[a] * dt;
        springVelocity_[a] = 0;
      } else {
        velocity_[a] = 0;
        springVelocity_[a] = 0;
      }
    }
    if (step != Vector2::zero()) MoveContent(step);
    if (movementType == MovementType::Clamped) {
      // Measured again because the step above may have carried the content over an edge.
      const Vector2 fix = OutOfBounds();
      if (fix != Vector2::zero()) MoveContent(fix);
    }
  }
  const Vector2 after = c->anchoredPosition();
  // Smooths the drag speed that inertia takes over on release; at 60 frames per second each frame
  // moves it a sixth of the way to the latest speed. Without an earlier position the measured
  // speed is zero.
  if (dragging_ && inertia && dt > 0) velocity_ = Vector2::Lerp(velocity_, (after - (hasLast_ ? lastContent_ : after)) / dt, dt * 10);
  if (hasLast_ && after != lastContent_) onValueChanged.Invoke(normalizedPosition());
  // Stores the position read before the event, so a move made by a listener is noticed in the next
  // LateUpdate.
  lastContent_ = after;
  hasLast_ = true;
}

// ---------------------------------------------------------------- paged scroll-snap

HorizontalScrollSnap::HorizontalScrollSnap() {
  wantsUpdate_ = false;
  wantsFixedUpdate_ = false;
}

// Collected afresh on each call, so a page index counts the children that are active now, in child
// order.
std::vector<RectTransform*> HorizontalScrollSnap::Pages() const {
  std::vector<RectTransform*> out;
  const ScrollRect* s = Scroll();
  const RectTransform* c = s ? s->content.Get() : nullptr;
  if (!c) return out;
  for (Transform* t : c->transform()->children())
    if (t->gameObject()->activeSelf())
      if (auto* r = t->gameObject()->GetComponent<RectTransform>()) out.push_back(r);
  return out;
}

int HorizontalScrollSnap::pageCount() const { return static_cast<int>(Pages().size()); }

float HorizontalScrollSnap::TargetFor(int page) const {
  const ScrollRect* s = Scroll();
  const auto pages = Pages();
  RectTransform* c = s ? s->content.Get() : nullptr;
  // Without pages the target is the present position, so nothing would move.
  if (!c || pages.empty()) return c ? c->anchoredPosition().x : 0.0f;
  const RectTransform* view = s->viewport ? s->viewport.Get() : s->GetComponent<RectTransform>();
  const Rect p = LocalBounds(*pages[static_cast<size_t>(std::clamp(page, 0, static_cast<int>(pages.size()) - 1))], *view);
  // The shift that centres the page in the view. At equal scales, a page centred 300 right of the
  // view's centre with the content at -100 gives a target of -400.
  const float shift = view->rect().center().x - p.center().x;
  // The shift is in the view's space; the content's parent is normally the view itself.
  Vector3 d = view->transform()->TransformVector(Vector3(shift, 0, 0));
  if (const Transform* parent = c->transform()->parent()) d = parent->InverseTransformVector(d);
  return c->anchoredPosition().x + d.x;
}

int HorizontalScrollSnap::Nearest() const {
  const ScrollRect* s = Scroll();
  const RectTransform* c = s ? s->content.Get() : nullptr;
  const int n = pageCount();
  if (!c || n == 0) return 0;
  const float x = c->anchoredPosition().x;
  int best = 0;
  for (int i = 1; i < n; ++i)
    if (std::abs(TargetFor(i) - x) < std::abs(TargetFor(best) - x)) best = i;
  return best;
}

void HorizontalScrollSnap::GoToScreen(int page) {
  const int n = pageCount();
  if (n == 0) return;
  // Asking for a page past either end settles on the end page again, without raising
  // onPageChanged.
  page = std::clamp(page, 0, n - 1);
  const bool changed = page != page_;
  page_ = page;
  settling_ = true;
  if (ScrollRect* s = Scroll()) s->StopMovement();
  ShowDots();
  // Raised after the page and dots are updated, so listeners see the new state. The movement
  // itself is left to LateUpdate.
  if (changed) onPageChanged.Invoke(page_);
}

void HorizontalScrollSnap::NextScreen() { GoToScreen(page_ + 1); }
void HorizontalScrollSnap::PreviousScreen() { GoToScreen(page_ - 1); }

void HorizontalScrollSnap::Refresh() {
  // Moves page_ into range when pages have gone, without raising onPageChanged.
  page_ = std::clamp(page_, 0, std::max(0, pageCount() - 1));
  settling_ = true;
  ShowDots();
}

void HorizontalScrollSnap::ShowDots() {
  for (size_t i = 0; i < pagination.size(); ++i)
    if (Toggle* t = pagination[i].Get()) t->SetIsOnWithoutNotify(static_cast<int>(i) == page_);
}

void HorizontalScrollSnap::Start() { Refresh(); }
void HorizontalScrollSnap::OnEnable() { settling_ = true; }

void HorizontalScrollSnap::LateUpdate() {
  ScrollRect* s = Scroll();
  RectTransform* c = s ? s->content.Get() : nullptr;
  if (!c || !settling_ || s->isDragging()) return;
  s->StopMovement();
  const float x = c->anchoredPosition().x;
  const float target = TargetFor(page_);
  // At speed 8 and 60 frames per second each frame covers about 13 percent of the remaining
  // distance. The cap of 1 keeps a long frame from overshooting.
  const float k = std::min(1.0f, Time::unscaledDeltaTime() * transitionSpeed);
  float next = x + (target - x) * k;
  if (std::abs(target - next) < 0.5f) {
    next = target;
    settling_ = false;
  }
  c->SetAnchoredPosition(Vector2(next, c->anchoredPosition().y));
}

void HorizontalScrollSnap::OnBeginDrag(PointerEventData&) {
  settling_ = false;
  if (const ScrollRect* s = Scroll(); s && s->content) dragStartX_ = s->content->anchoredPosition().x;
}

void HorizontalScrollSnap::OnEndDrag(PointerEventData&) {
  const ScrollRect* s = Scroll();
  if (!s || !s->content) return;
  const float moved = s->content->anchoredPosition().x - dragStartX_;
  // Content moving left means the next page: -60 with a threshold of 50 turns one page on, however
  // far beyond the threshold it went. A shorter drag settles on the nearest page.
  if (std::abs(moved) >= swipeThreshold) GoToScreen(page_ + (moved < 0 ? 1 : -1));
  else GoToScreen(Nearest());
}

}  // namespace eng::ui
