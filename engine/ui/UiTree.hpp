#pragma once
// The walk over a canvas tree that finds what touches can land on. Internal to engine/ui.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/Canvas.hpp"

namespace eng::ui {

class Graphic;

struct Touchable {
  Handle<Graphic> graphic;
  bool clipped = false;
  Rect clip;  // screen pixels, when clipped by a RectMask2D above it
};

// Appends the touchable graphics under `object` in drawing order (the last one is on top).
void CollectTouchables(Object* object, GroupState state, bool clipped, Rect clip, std::vector<Touchable>& out);

}  // namespace eng::ui
