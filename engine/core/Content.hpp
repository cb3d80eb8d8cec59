#pragma once
// Read-only content assets (the designers' data: enemy, player and level databases), loaded by a
// path relative to the content root, such as "Enemy_Databases/3_enemy". Paths come from data and
// game code, so one that could leave the root (absolute, "..", a backslash, a link pointing out)
// is refused.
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
  // a log line, for a refused path or a missing asset.
  static std::optional<std::string> LoadText(std::string_view path);

  // Fills record from a JSON asset; false leaves it as it was.
  template <class T>
  static bool Load(std::string_view path, T& record) {
    const std::optional<std::string> text = LoadText(path);
    return text.has_value() && FromJson(*text, record, path);
  }
};

}  // namespace eng
