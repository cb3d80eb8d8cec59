#pragma once
// Layout groups place their active children (those with a RectTransform) inside their own
// rectangle, minus padding, each frame before the children are laid out. Children are anchored
// to the group's top-left corner; their pivots stay as they are.
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/render/Text.hpp"

namespace eng::ui {

class RectTransform;

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
 public:
  LayoutGroup();
  Padding padding;
  TextAlignment childAlignment = TextAlignment::UpperLeft;  // where the children sit in spare room

  // Places the children now (the layout pass calls it).
  virtual void ApplyLayout() = 0;

 protected:
  std::vector<RectTransform*> Children() const;
  // Puts a child's rectangle with its top-left corner at (x, y) below and right of the group's
  // top-left corner (inside the padding), with the given size.
  void Place(RectTransform* child, float x, float y, Vector2 size) const;
  // Alignment shares: 0 left/top, 0.5 centre, 1 right/bottom.
  float AlignX() const;
  float AlignY() const;
};

// A row (horizontal) or a column (vertical) of children, `spacing` apart. A controlled size is
// set by the group: along the row, equal shares of the room when expanding; across it, the full
// room when expanding. An uncontrolled size stays the child's own, and expanding then gives each
// child an equal slot to sit in.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
  float spacing = 0;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool reverseArrangement = false;

  void ApplyLayout() override;

 private:
  bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Rows of equal cells, filled left to right from the top.
class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  Vector2 cellSize = Vector2(100, 100);
  Vector2 spacing;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void ApplyLayout() override;
};

}  // namespace eng::ui
