/*
 * Computes positions and sizes for a group's children as a row, a column or a grid. Each
 * ApplyLayout takes the eligible children from Children and works with x to the right and y
 * downwards from the padded top-left corner. It passes each result to Place, which converts it to
 * anchors, size and anchored position. AlignX and AlignY say what share of the spare room goes
 * before the children.
 */
#include "engine/ui/Layout.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.hpp"

namespace eng::ui {

LayoutGroup::LayoutGroup() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

std::vector<RectTransform*> LayoutGroup::Children() const {
  std::vector<RectTransform*> out;
  for (Transform* c : transform()->children()) {
    Object* o = c->gameObject();
    if (!o->activeSelf() || o->IsDestroying()) continue;
    if (auto* r = o->GetComponent<RectTransform>()) out.push_back(r);
  }
  return out;
}

float LayoutGroup::AlignX() const {
  // Reads the alignment value as row * 3 + column: value 5 is column 2, giving 1 here, and row 1,
  // giving 0.5 in AlignY.
  const int column = static_cast<int>(childAlignment) % 3;
  return column * 0.5f;
}

float LayoutGroup::AlignY() const {
  const int row = static_cast<int>(childAlignment) / 3;
  return row * 0.5f;
}

void LayoutGroup::Place(RectTransform* child, float x, float y, Vector2 size) const {
  const Vector2 pivot = child->pivot();
  if (child->anchorMin() != Vector2(0, 1) || child->anchorMax() != Vector2(0, 1))
    child->SetAnchors(Vector2(0, 1), Vector2(0, 1));
  if (child->sizeDelta() != size) child->SetSizeDelta(size);
  // With both anchors at the top-left corner, sizeDelta is the size itself and y runs upwards,
  // hence the minus. A 100 x 40 child with a centred pivot, at x = y = 0 with 10 of padding, lands
  // at (60, -30).
  const Vector2 at(padding.left + x + pivot.x * size.x, -(padding.top + y + (1 - pivot.y) * size.y));
  if (child->anchoredPosition() != at) child->SetAnchoredPosition(at);
}

void HorizontalOrVerticalLayoutGroup::ApplyLayout() {
  auto* self = GetComponent<RectTransform>();
  if (!self) return;
  std::vector<RectTransform*> kids = Children();
  if (reverseArrangement) std::reverse(kids.begin(), kids.end());
  if (kids.empty()) return;
  const int along = vertical_ ? 1 : 0, across = 1 - along;
  const Vector2 room(self->size().x - padding.left - padding.right, self->size().y - padding.top - padding.bottom);
  const bool controlAlong = vertical_ ? childControlHeight : childControlWidth;
  const bool controlAcross = vertical_ ? childControlWidth : childControlHeight;
  const bool expandAlong = vertical_ ? childForceExpandHeight : childForceExpandWidth;
  const bool expandAcross = vertical_ ? childForceExpandWidth : childForceExpandHeight;

  const float n = static_cast<float>(kids.size());
  // Three children in a room of 300 with spacing 15 get (300 - 30) / 3 = 90 each.
  const float share = std::max(0.0f, (room[along] - spacing * (n - 1)) / n);
  std::vector<Vector2> sizes;
  std::vector<float> slots;
  float total = spacing * (n - 1);
  for (RectTransform* k : kids) {
    Vector2 s = k->size();
    if (controlAlong && expandAlong) s[along] = share;
    if (controlAcross && expandAcross) s[across] = room[across];
    // A child larger than its share keeps its size and widens its slot, so the total can exceed
    // the room; the start position is then held at 0.
    const float slot = expandAlong ? std::max(s[along], share) : s[along];
    sizes.push_back(s);
    slots.push_back(slot);
    total += slot;
  }
  const float alignAlong = vertical_ ? AlignY() : AlignX();
  const float alignAcross = vertical_ ? AlignX() : AlignY();
  float pos = std::max(0.0f, room[along] - total) * alignAlong;
  for (size_t i = 0; i < kids.size(); ++i) {
    const Vector2 s = sizes[i];
    const float inSlot = (slots[i] - s[along]) * alignAlong;
    const float acrossPos = (room[across] - s[across]) * alignAcross;
    Vector2 at;
    at[along] = pos + inSlot;
    at[across] = acrossPos;
    Place(kids[i], at.x, at.y, s);
    pos += slots[i] + spacing;
  }
}

void GridLayoutGroup::ApplyLayout() {
  auto* self = GetComponent<RectTransform>();
  if (!self) return;
  const std::vector<RectTransform*> kids = Children();
  if (kids.empty()) return;
  const int n = static_cast<int>(kids.size());
  const float width = self->size().x - padding.left - padding.right;
  const float height = self->size().y - padding.top - padding.bottom;
  int columns = 1;
  switch (constraint) {
    case Constraint::Flexible:
      // A row has one gap fewer than cells, so one spacing is added to the width: 320 with cells
      // of 100 and spacing 10 gives 330 / 110 = 3. The small extra keeps rounding from losing a
      // column that just fits.
      columns = cellSize.x + spacing.x > 0
                    ? std::max(1, static_cast<int>(std::floor((width + spacing.x + 1e-3f) / (cellSize.x + spacing.x))))
                    : n;
      break;
    case Constraint::FixedColumnCount: columns = std::max(1, constraintCount); break;
    // Rounds up, so fewer rows than asked can result: 5 children in 4 rows give 2 columns and so 3
    // rows.
    case Constraint::FixedRowCount: columns = std::max(1, (n + std::max(1, constraintCount) - 1) / std::max(1, constraintCount)); break;
  }
  // Alignment then measures the columns in use, not empty ones.
  columns = std::min(columns, n);
  const int rows = (n + columns - 1) / columns;
  const float usedW = columns * cellSize.x + (columns - 1) * spacing.x;
  const float usedH = rows * cellSize.y + (rows - 1) * spacing.y;
  const float x0 = std::max(0.0f, width - usedW) * AlignX();
  const float y0 = std::max(0.0f, height - usedH) * AlignY();
  for (int i = 0; i < n; ++i) {
    const int col = i % columns, row = i / columns;
    Place(kids[static_cast<size_t>(i)], x0 + col * (cellSize.x + spacing.x), y0 + row * (cellSize.y + spacing.y), cellSize);
  }
}

}  // namespace eng::ui
