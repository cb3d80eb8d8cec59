#pragma once
// Graphics quality: named levels, each with a shadow mode and a post-processing switch, which
// the game may also set one by one. And the frame-rate and memory overlay switch.
#include <string>
#include <vector>

namespace eng {

enum class ShadowQuality { Disable, HardOnly, All };

class QualitySettings {
 public:
  // "Low", "Medium", "High".
  static const std::vector<std::string>& names();
  static int GetQualityLevel();
  // Applies the level's shadow mode and post-processing; an index out of range is ignored (logged).
  static void SetQualityLevel(int index);

  static ShadowQuality shadows();
  static void SetShadows(ShadowQuality q);
  static bool postProcessing();
  static void SetPostProcessing(bool on);
  // Shadow map edge in pixels for the current shadow mode and the screen: soft shadows get the
  // power of two at or above the screen's shorter side (512 to 2048), hard ones half of it. A
  // finer map than that shows the screen nothing more and only takes memory.
  static int shadowResolution();

  static void Reset();  // High
};

// A small text in the top-left corner of the safe area: frames per second and the process's
// resident memory, drawn over everything.
class FpsOverlay {
 public:
  static bool enabled();
  static void SetEnabled(bool on);
  // Fed by the render system once per frame with the real frame time.
  static void Sample(float unscaledDeltaTime);
  static float framesPerSecond();  // smoothed over about half a second
  static double residentMegabytes();
  static std::string Text();
};

}  // namespace eng
