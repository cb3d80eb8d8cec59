/*
 * Gates messages behind a stored switch and formats numbers and colour tags for them; both
 * coloured overloads build their line through ColorTagged.
 */
#include "foundation/DebugExtensions.hpp"

#include <charconv>

#include "engine/core/Log.hpp"
#include "engine/core/Storage.hpp"

bool DebugExtensions::IsEnabled() { return eng::Storage::GetInt(kSwitchKey, 0) == 5; }

std::string DebugExtensions::Number(float value) {
  char text[32];
  // to_chars writes no terminating zero, so the string is built from the start of the buffer to
  // the returned end pointer.
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

std::string DebugExtensions::ColorTagged(std::string_view message, eng::Color color) {
  return "<color=#" + color.ToHtmlRGB() + ">" + std::string(message) + "</color>";
}

void DebugExtensions::Log(std::string_view message, bool) {
  if (IsEnabled()) eng::Log::Info(message);
}

void DebugExtensions::LogError(std::string_view message, bool) {
  if (IsEnabled()) eng::Log::Error(message);
}

void DebugExtensions::Log(std::string_view message, eng::Color color, bool) {
  if (!IsEnabled()) return;
  // The length is compared squared, so the limit is a length of 0.00001.
  if (color.sqrLength() < 1e-10f) color = eng::Color::white();
  eng::Log::Info(ColorTagged(message, color));
}

void DebugExtensions::LogError(std::string_view message, eng::Color color, bool) {
  if (IsEnabled()) eng::Log::Error(ColorTagged(message, color));
}
