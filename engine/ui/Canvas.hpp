#pragma once
// The root of an interface tree, and the components that act on whole subtrees.
//
// A Canvas on an object without a canvas above it covers the screen: its rectangle is the screen
// divided by its scale factor, its transform stands at the screen's centre scaled by that factor,
// so every element's world position is its screen point in pixels. Canvases draw over every
// camera, lowest sortingOrder first (then in the order they were enabled); within a canvas,
// parents draw before children and earlier siblings before later ones, and touches go to the
// element drawn last under the finger.
//
// The interface is laid out, drawn and touched by one frame module added with the first enabled
// canvas: touches are handed out in the OnInput slot (so the module must come after the
// InputModule), layout runs there and again after LateUpdate, drawing happens when the render
// system paints its overlay.
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace eng::ui {

class RectTransform;

class Canvas : public Component {
 public:
  Canvas();

  int sortingOrder = 0;
  float referencePixelsPerUnit = 100;

  // From the CanvasScaler on the same object when there is one; otherwise as set (default 1).
  float scaleFactor() const;
  void SetScaleFactor(float s) { scaleFactor_ = s; }

  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // The screen in pixels, for a root canvas.
  Rect pixelRect() const;

  // Places the canvas on the screen and lays out its tree now (the frame does this).
  void UpdateLayout();

  // Enabled root canvases of the current World in drawing order.
  static std::vector<Canvas*> RootCanvases();

  void OnEnable() override;

 private:
  float scaleFactor_ = 1;
  unsigned long long enabledStamp_ = 0;
};

class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  CanvasScaler();

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  float scaleFactor = 1;  // ConstantPixelSize
  Vector2 referenceResolution = Vector2(1080, 2340);
  // 0 matches the width, 1 the height, in between a blend (on a log scale, so halving one
  // dimension and doubling the other cancel out at 0.5).
  float matchWidthOrHeight = 0;
  float referencePixelsPerUnit = 100;

  float ComputeScaleFactor(Vector2 screenSize) const;
};

// Alpha and touch switches for a whole subtree; groups multiply down the tree unless one
// ignores its parents.
class CanvasGroup : public Component {
 public:
  CanvasGroup();
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

// Clips the drawing and the touches of its descendants to its own rectangle.
class RectMask2D : public Component {
 public:
  RectMask2D();
};

// What the groups above an object say: its alpha, whether it may be touched and used.
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState GroupStateOf(const Object* object);

}  // namespace eng::ui
