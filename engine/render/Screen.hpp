#pragma once
// Device facts: the screen's size in pixels, its density, the safe area and the orientation.
// The platform sets them (the SDL window, or the headless defaults of a 1080 x 2340 phone at
// 420 dpi); the game only reads them. The safe area is the whole screen on the desktop unless a
// notch is simulated.
#include "engine/core/Math.hpp"

namespace eng {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  // Pixels, bottom-left origin, inside the screen.
  static Rect safeArea();
  // Portrait when the screen is at least as tall as it is wide.
  static ScreenOrientation orientation();

  // ---- set by the platform
  static void SetSize(int width, int height);
  static void SetDpi(float dpi);
  // A phone-like cut-out: the top 6 % and bottom 3 % of the height become unsafe.
  static void SimulateNotch(bool on);
  static bool notchSimulated();
  // Explicit insets in pixels (left, bottom, right, top); replaces the simulated notch.
  static void SetSafeAreaInsets(float left, float bottom, float right, float top);
  // Back to the headless defaults.
  static void Reset();
};

}  // namespace eng
