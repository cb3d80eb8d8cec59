/*
 * Holds two process-wide states, the quality settings and the overlay's frame-time average, each
 * in a function-local static built on first use. Choosing a level copies its table row over the
 * shadow mode and post-processing switch, which the single setters can then change on their own.
 * Frame times feed the average, and the overlay text is formatted from it on demand.
 */
#include "engine/render/Quality.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <unistd.h>

#include "engine/core/Log.hpp"
#include "engine/render/Screen.hpp"

namespace eng {

namespace {

struct Level {
  ShadowQuality shadows;
  bool post;
};
// Rows are in the order of names(), whose size is the bound SetQualityLevel checks.
constexpr Level kLevels[] = {{ShadowQuality::Disable, false}, {ShadowQuality::HardOnly, false}, {ShadowQuality::All, true}};

// These defaults equal the last row of kLevels, so Reset needs no lookup.
struct QualityState {
  int level = 2;
  ShadowQuality shadows = ShadowQuality::All;
  bool post = true;
};
QualityState& Q() {
  static QualityState s;
  return s;
}

struct OverlayState {
  bool on = false;
  float fps = 0;
  float smoothedDt = 0;
};
OverlayState& O() {
  static OverlayState s;
  return s;
}

}  // namespace

const std::vector<std::string>& QualitySettings::names() {
  static const auto* n = new std::vector<std::string>{"Low", "Medium", "High"};
  return *n;
}

int QualitySettings::GetQualityLevel() { return Q().level; }

void QualitySettings::SetQualityLevel(int index) {
  if (index < 0 || index >= static_cast<int>(names().size())) {
    Log::Error("QualitySettings: level " + std::to_string(index) + " does not exist");
    return;
  }
  Q().level = index;
  Q().shadows = kLevels[index].shadows;
  Q().post = kLevels[index].post;
}

ShadowQuality QualitySettings::shadows() { return Q().shadows; }
// The level index stays as it was, so GetQualityLevel may name a level whose shadow mode no longer
// applies.
void QualitySettings::SetShadows(ShadowQuality q) { Q().shadows = q; }
bool QualitySettings::postProcessing() { return Q().post; }
void QualitySettings::SetPostProcessing(bool on) { Q().post = on; }
int QualitySettings::shadowResolution() {
  const int shorter = std::min(Screen::width(), Screen::height());
  // For a 1920x1080 screen this goes 512, 1024, 2048; 1280x720 stops at 1024, or 512 with hard
  // shadows.
  int soft = 512;
  while (soft < shorter && soft < 2048) soft *= 2;
  return Q().shadows == ShadowQuality::All ? soft : soft / 2;
}
void QualitySettings::Reset() { Q() = QualityState{}; }

bool FpsOverlay::enabled() { return O().on; }
void FpsOverlay::SetEnabled(bool on) { O().on = on; }

void FpsOverlay::Sample(float dt) {
  OverlayState& o = O();
  if (dt <= 0) return;
  // An exponential average whose memory is about half a second at any frame rate.
  const float k = o.smoothedDt == 0 ? 1 : std::min(1.0f, dt / 0.5f);
  // The first sample has k = 1 and sets the average outright, as does any frame of half a second
  // or more. At 0.02 s, k is 0.04.
  o.smoothedDt += (dt - o.smoothedDt) * k;
  o.fps = 1 / o.smoothedDt;
}

float FpsOverlay::framesPerSecond() { return O().fps; }

double FpsOverlay::residentMegabytes() {
  std::ifstream f("/proc/self/statm");
  // statm counts in pages; the first field is read only to reach the second.
  long long pages = 0, resident = 0;
  if (!(f >> pages >> resident)) return 0;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

std::string FpsOverlay::Text() {
  char buf[96];
  const float fps = framesPerSecond();
  std::snprintf(buf, sizeof buf, "FPS %.0f (%.1f ms)\nMEM %.0f MB", static_cast<double>(fps),
                fps > 0 ? 1000.0 / static_cast<double>(fps) : 0.0, residentMegabytes());
  return buf;
}

}  // namespace eng
