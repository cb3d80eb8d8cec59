#pragma once
// Read-only content assets (the designers' data: enemy, player and level databases), loaded by a
// path relative to the content root, such as "Enemy_Databases/3_enemy". Paths come from data and
// game code, so one that could leave the root (absolute, "..", a backslash, a link pointing out)
// is refused, and so is an asset larger than kMaxDataFileBytes.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Json.hpp"

namespace eng {

class Content {
 public:
  // The folder holding the assets; "content" (relative to the working folder) until set.
  static void SetRoot(const std::string& dir);
  static const std::string& Root();

  // The asset's text: the path as given, else with ".json", else with ".txt" appended. None, with
  // a log line, for a refused path or asset or a missing asset.
  static std::optional<std::string> LoadText(std::string_view path);

  // Fills record from a JSON asset; false leaves it as it was. Keys of the record that the asset
  // lacks keep the record's values, named in one log line: an asset of the wrong shape (another
  // record's text, an empty object) is never taken silently.
  template <class T>
  static bool Load(std::string_view path, T& record) {
    const std::optional<std::string> text = LoadText(path);
    ReadReport report;
    if (!text.has_value() || !FromJson(*text, record, path, &report)) return false;
    if (report.missingCount > 0) LogMissingKeys(path, report);
    return true;
  }

 private:
  static void LogMissingKeys(std::string_view path, const ReadReport& report);
};

}  // namespace eng
