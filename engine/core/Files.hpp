#pragma once
// The per-user data folder and the save files in it. A save file is named by the game
// ("Game_data") and lives as "<folder>/Game_data.json". Writes are atomic: the text goes to a
// temporary file that is flushed to disk and then renamed over the old file, whose last good copy
// is kept as "Game_data.json.bak". A file that cannot be parsed is never overwritten or deleted:
// reading moves it aside as "Game_data.json.corrupt-YYYYMMDD-HHMMSS" and falls back to the backup.
// Names are names, never paths: one holding "/", "\", ".." is refused.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Json.hpp"

namespace eng {

// Any file's bytes; none when it is missing, or cannot be read (logged).
std::optional<std::string> ReadWholeFile(const std::string& path);

class DataFolder {
 public:
  // Used as given; an empty dir returns to the default.
  static void SetPath(const std::string& dir);
  // The folder, created on first use: the path set, else $XDG_DATA_HOME/quarvel, else
  // ~/.local/share/quarvel.
  static const std::string& Path();

  // Plain files in the folder, named in full ("notes.txt"); written atomically, without a backup.
  static bool WriteText(std::string_view fileName, std::string_view text);
  // None when the file is missing or cannot be read (logged).
  static std::optional<std::string> ReadText(std::string_view fileName);
};

class JsonFile {
 public:
  // "<folder>/<fileName>.json"; empty for a refused name.
  static std::string PathOf(std::string_view fileName);

  // Replaces the file whole; false (logged) when the name is refused or the write failed, in
  // which case the previous file is still in place.
  static bool Write(std::string_view fileName, std::string_view text);
  // The text of the file, or of its backup when the file is missing or corrupt; none when
  // neither holds a record (a JSON object). An empty file counts as missing; a file holding
  // anything else is moved aside as corrupt.
  static std::optional<std::string> Read(std::string_view fileName);
  // The file or its backup is present.
  static bool Exists(std::string_view fileName);
  // Removes the file and its backup (copies moved aside as corrupt stay); true when one was there.
  static bool Delete(std::string_view fileName);

  template <class T>
  static bool Save(std::string_view fileName, const T& record) {
    const std::string text = ToJson(record);
    return Write(fileName, text);
  }

  // True when a record was read into record; false leaves it as it was.
  template <class T>
  static bool Load(std::string_view fileName, T& record) {
    const std::optional<std::string> text = Read(fileName);
    return text.has_value() && FromJson(*text, record, std::string(fileName) + ".json");
  }
};

}  // namespace eng
