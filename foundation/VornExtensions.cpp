/*
 * Sorts for a median, rounds numbers through text, limits vectors per component and starts
 * routines on a living host.
 */
#include "foundation/VornExtensions.hpp"

#include <cstdio>
#include <cstdlib>

double VornExtensions::CalculateMedian(std::vector<int>& values) {
  if (values.empty()) {
    eng::Log::Error("VORN| CalculateMedian: no values; returning 0");
    return 0;
  }
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  if (n % 2 == 1) return values[n / 2];
  // Widening to double before the addition keeps two large ints from overflowing: 1, 2, 3, 4 gives
  // (2 + 3) / 2 = 2.5.
  return (static_cast<double>(values[n / 2 - 1]) + values[n / 2]) / 2.0;
}

float VornExtensions::CutLongValues(float value, int length) {
  // 64 characters are enough for the widest result: a sign, 39 digits of the largest float, the
  // point, 15 decimals and the terminator make 57.
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", std::clamp(length, 0, 15), static_cast<double>(value));
  return std::strtof(text, nullptr);
}

eng::Vector3 VornExtensions::CutLongValues(eng::Vector3 value, int length) {
  return {CutLongValues(value.x, length), CutLongValues(value.y, length), CutLongValues(value.z, length)};
}

eng::Vector3 VornExtensions::Clamp(eng::Vector3 value, eng::Vector3 min, eng::Vector3 max) {
  auto one = [](float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); };
  return {one(value.x, min.x, max.x), one(value.y, min.y, max.y), one(value.z, min.z, max.z)};
}

eng::RoutineHandle VornExtensions::StartCoroutine(eng::Routine routine, eng::Component* host) {
  if (!host || !host->IsAlive()) {
    eng::Log::Error("VORN| StartCoroutine: no component to run the routine on");
    return {};
  }
  return host->StartCoroutine(std::move(routine));
}
