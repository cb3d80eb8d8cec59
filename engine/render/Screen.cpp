/*
 * Keeps one process-wide record of the screen's size, density and insets, which the setters change
 * and the getters read. The safe area is worked out afresh on each read, so a new size or inset
 * shows at once, and a caller that keeps a result must ask again after a change.
 */
#include "engine/render/Screen.hpp"

#include <algorithm>

namespace eng {
namespace {

struct ScreenState {
  int width = 1080, height = 2340;
  float dpi = 420;
  bool notch = false;
  float left = 0, bottom = 0, right = 0, top = 0;
};

ScreenState& S() {
  static ScreenState s;
  return s;
}

}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
float Screen::dpi() { return S().dpi; }

Rect Screen::safeArea() {
  const ScreenState& s = S();
  const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
  float l = s.left, b = s.bottom, r = s.right, t = s.top;
  // The notch overrides only top and bottom: at 1080 x 2340 they become 140 and 70, so the area
  // spans y 70 to 2200.
  if (s.notch) {
    t = std::round(h * 0.06f);
    b = std::round(h * 0.03f);
  }
  const float x0 = std::clamp(l, 0.0f, w), y0 = std::clamp(b, 0.0f, h);
  // Using x0 and y0 as lower limits makes overlapping insets give an empty area, not a negative
  // size.
  const float x1 = std::clamp(w - r, x0, w), y1 = std::clamp(h - t, y0, h);
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

ScreenOrientation Screen::orientation() {
  return S().height >= S().width ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

void Screen::SetSize(int width, int height) {
  S().width = std::max(1, width);
  S().height = std::max(1, height);
}

void Screen::SetDpi(float dpi) {
  if (dpi > 0) S().dpi = dpi;
}

void Screen::SimulateNotch(bool on) { S().notch = on; }
bool Screen::notchSimulated() { return S().notch; }

void Screen::SetSafeAreaInsets(float left, float bottom, float right, float top) {
  ScreenState& s = S();
  s.notch = false;
  s.left = std::max(0.0f, left);
  s.bottom = std::max(0.0f, bottom);
  s.right = std::max(0.0f, right);
  s.top = std::max(0.0f, top);
}

void Screen::Reset() { S() = ScreenState{}; }

}  // namespace eng
