#pragma once
// Scroll views: a content rectangle dragged inside a viewport (the view's own rectangle when no
// viewport is set; put a RectMask2D on it to clip). The normalised position runs from 0 (content's
// left or bottom edge at the viewport's) to 1 (its right or top edge at the viewport's).
//
// A drag moves the content with the finger; when it ends, inertia carries it on, slowing by
// decelerationRate per second. Clamped keeps the content within bounds; Elastic lets it go past
// and springs it back over `elasticity` seconds. Motion runs on real time. onValueChanged gets the
// normalised position whenever the content moved during a frame.
//
// HorizontalScrollSnap turns such a view into pages: the content's active children, one
// viewport wide each, that the view settles on one at a time.
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/EventSystem.hpp"

namespace eng::ui {

class RectTransform;
class Toggle;

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };
  ScrollRect();

  Handle<RectTransform> content;
  Handle<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  Event<Vector2> onValueChanged;

  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = Vector2::zero(); }
  bool isDragging() const { return dragging_; }

  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 p);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float x);
  void SetVerticalNormalizedPosition(float y);

  // The content's rectangle and the viewport's, both in the viewport's space.
  Rect ContentBounds() const;
  Rect ViewBounds() const;
  // Moves the content by delta (viewport space) as a drag would, without bounds.
  void MoveContent(Vector2 delta);

  void LateUpdate() override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

 private:
  RectTransform* View() const;
  bool ToViewLocal(Vector2 screen, Vector2& local) const;
  Vector2 OutOfBounds(Vector2 delta = Vector2::zero()) const;
  void SetAxis(int axis, float value);

  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 pointerStart_;
  Vector2 contentStart_;
  Vector2 lastContent_;
  bool hasLast_ = false;
  Vector2 springVelocity_;
};

class HorizontalScrollSnap : public Component, public IBeginDragHandler, public IEndDragHandler {
 public:
  HorizontalScrollSnap();

  float transitionSpeed = 8;     // how fast it settles (per second, on real time)
  float swipeThreshold = 50;     // canvas units dragged that turn a page by themselves
  std::vector<Handle<Toggle>> pagination;  // the page dots: dot i is on while page i shows
  Event<int> onPageChanged;

  int pageCount() const;
  int currentPage() const { return page_; }
  void NextScreen();
  void PreviousScreen();
  void GoToScreen(int page);
  // Reads the pages again (after pages were added, moved or hidden) and shows the dots.
  void Refresh();

  void Start() override;
  void OnEnable() override;
  void LateUpdate() override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

 private:
  ScrollRect* Scroll() const { return GetComponent<ScrollRect>(); }
  std::vector<RectTransform*> Pages() const;
  // The content position (anchored x) that shows page i.
  float TargetFor(int page) const;
  int Nearest() const;
  void ShowDots();

  int page_ = 0;
  bool settling_ = false;
  float dragStartX_ = 0;
};

}  // namespace eng::ui
