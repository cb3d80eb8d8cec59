#pragma once
// Per-user key-value storage for small values (switches, counters, dates as text). Each key holds
// one int, float or string; reading a key as another type gives the default. Everything lives in
// memory and is written as one JSON file, "<data folder>/prefs.json", through the atomic save-file
// writer: the frame loop calls FlushIfDirty at the end of every frame and on pause and quit, so a
// change reaches the disk within a frame without a write on frames that change nothing.
#include <string>
#include <string_view>

namespace eng {

class Storage {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Writes the file now; false (logged) when the write failed.
  static bool Save();
  // Writes only when a value changed since the last write; true when it wrote. After a failed
  // write it waits a second before trying again, so a full disk is not hammered every frame.
  static bool FlushIfDirty();
  // Replaces memory with the file's content, or its backup's when the file holds no usable
  // record; false, with empty storage, when neither does. Entries of the wrong type are left out.
  static bool Load();
  // Empties memory without touching the disk.
  static void ResetForTests();
};

}  // namespace eng
