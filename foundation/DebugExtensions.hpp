#pragma once
// The developer log: lines that reach the engine log only while developer logging is switched on
// (the per-user key "Cheat_Disable_Debug_KEY" holds 5, read anew at every call), optionally
// wrapped in a colour tag. dontCheckIsEnable is accepted for the callers' sake and changes
// nothing: every line is gated by the switch.
#include <string>
#include <string_view>

#include "engine/core/Math.hpp"

class DebugExtensions {
 public:
  static constexpr const char* kSwitchKey = "Cheat_Disable_Debug_KEY";

  static bool IsEnabled();

  static void Log(std::string_view message, bool dontCheckIsEnable = false);
  static void LogError(std::string_view message, bool dontCheckIsEnable = false);
  // A colour of (almost) no length becomes white.
  static void Log(std::string_view message, eng::Color color, bool dontCheckIsEnable = false);
  // The colour is used as given (a zero colour gives black).
  static void LogError(std::string_view message, eng::Color color, bool dontCheckIsEnable = false);

  // The shortest text that reads back as the same float ("133.6", "4.9", "50"), as the lines
  // print their amounts.
  static std::string Number(float value);

  // "<color=#RRGGBB>message</color>".
  static std::string ColorTagged(std::string_view message, eng::Color color);
};
