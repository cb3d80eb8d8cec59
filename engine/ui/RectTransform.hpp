#pragma once
// The rectangle of an interface element, laid out in its parent's rectangle.
//
// Anchors are fractions of the parent's rectangle (anchorMin bottom-left, anchorMax top-right);
// the element's own size is the anchors' span of the parent plus sizeDelta; the pivot is a
// fraction of the element's rectangle, the point that stands at anchoredPosition from the anchors'
// reference point (the anchors' span at the pivot's fraction) and that rotation and scale turn
// about. offsetMin and offsetMax are the element's corners relative to its anchor corners.
//
// The object's Transform is where the element is: its local position is the pivot's position in
// the parent's rectangle space (pivot at the origin of the parent's space), and on a screen canvas
// the world position of any element is its pivot's screen point in pixels. Moving the transform
// (directly, or by a tween) moves anchoredPosition with it; when the parent's rectangle changes
// the element keeps its anchoredPosition and its local position follows.
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace eng::ui {

enum class Axis { Horizontal = 0, Vertical = 1 };

class RectTransform : public Component {
 public:
  RectTransform();

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  Vector2 anchoredPosition() const;
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 v);
  void SetSizeDelta(Vector2 v);
  void SetAnchoredPosition(Vector2 p);

  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);

  // The rectangle in its own space: the pivot at the origin.
  Rect rect() const;
  Vector2 size() const;
  // Sets the size along one axis, keeping the anchors (sizeDelta takes the difference).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Fills the parent: anchors 0..1, no offsets.
  void Stretch();

  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vector3 corners[4]) const;
  // The box around the world corners (screen pixels on a screen canvas).
  Rect WorldRect() const;
  // The point of the element's own space under a world (screen) point; false when the element
  // is flattened so no point maps back.
  bool WorldToLocal(Vector2 world, Vector2& local) const;
  bool ContainsWorldPoint(Vector2 world) const;

  // The parent's rectangle component, if the parent has one.
  RectTransform* parentRect() const;

  // Puts the transform where anchors and anchoredPosition say, taking a move of the transform
  // made since into anchoredPosition first. Layout passes call it parent first.
  void Sync() const;

  // A new parent. When the local pose was kept the element keeps its anchored position in the
  // new parent; when the world pose was kept the position is read again against the new parent.
  void OnTransformParentChanged() override;

 private:
  Vector2 ParentSize() const;
  Vector2 AnchorReference() const;
  void Place(Vector2 anchored) const;

  Vector2 anchorMin_ = Vector2(0.5f, 0.5f);
  Vector2 anchorMax_ = Vector2(0.5f, 0.5f);
  Vector2 pivot_ = Vector2(0.5f, 0.5f);
  Vector2 sizeDelta_ = Vector2(100, 100);
  mutable Vector2 anchored_;
  mutable Vector2 placedReference_;
  mutable uint32_t placedVersion_ = 0;
  mutable Vector2 placedLocal_;
  mutable bool placed_ = false;
  mutable bool keepAnchored_ = false;
};

// An object with a RectTransform under `parent` (a widget's object), on the parent's layer.
RectTransform* CreateRect(const std::string& name, Transform* parent);
// The RectTransform of an object, added when missing.
RectTransform* RectOf(Object* object);

}  // namespace eng::ui
