#pragma once
// The per-user data folder and the save files in it. A save file is named by the game
// ("Game_data") and lives as "<folder>/Game_data.json". Each save file holds one record, judged
// on every read and write against the record it should hold:
//   sound     every key of the record, each with a value of its type, and nothing after it;
//   damaged   a record with faults (a key missing or unknown, a value of the wrong type, text
//             after it): read as far as it goes, with a log line per fault;
//   unusable  no record at all (not JSON, not an object, not one key of the record read).
// A save is atomic and keeps the file in place until one rename replaces it: the new text goes
// to "Game_data.json.tmp", flushed to disk; the file being replaced is copied, to
// "Game_data.json.bak" when it is sound, otherwise aside; then the temporary file is renamed over
// the file. So at
// every moment the file holds the newest complete save, or the temporary copy does when the
// rename was cut off, which the next read completes. Only a sound file ever becomes the backup.
// Bytes are never dropped: an unusable file is moved aside as
// "Game_data.json.corrupt-YYYYMMDD-HHMMSS" when read (and the backup read instead), a damaged one
// is copied there when replaced. Names are names, never paths: one holding "/", "\", ".." is
// refused.
#include <functional>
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

// Judges a text as the record a save file should hold, logging nothing; context names the file.
using RecordCheck = std::function<ReadReport(std::string_view text, std::string_view context)>;

// Called before each change that saving or reading a save file makes in the folder. Tests look at
// the folder there, as a kill at that moment would leave it; the game sets none.
inline std::function<void()> BeforeDataFolderChange;

class JsonFile {
 public:
  // "<folder>/<fileName>.json"; empty for a refused name.
  static std::string PathOf(std::string_view fileName);

  // Replaces the file whole; check judges the file being replaced. False (logged) when the name
  // is refused or the write failed, in which case the previous file is still in place.
  static bool Write(std::string_view fileName, std::string_view text, const RecordCheck& check);
  // The text of the file, or of its backup when the file is missing or unusable; none when
  // neither holds a record. An empty file counts as missing.
  static std::optional<std::string> Read(std::string_view fileName, const RecordCheck& check);
  // The file or its backup is present.
  static bool Exists(std::string_view fileName);
  // Removes the file and its backup (copies moved aside as corrupt stay); true when one was there.
  static bool Delete(std::string_view fileName);

  // The check of a file that holds a T.
  template <class T>
  static ReadReport Check(std::string_view text, std::string_view context) {
    T probe{};
    return ReadRecord(text, probe, context);
  }

  template <class T>
  static bool Save(std::string_view fileName, const T& record) {
    return Write(fileName, ToJson(record), Check<T>);
  }

  // True when a record was read into record (its faults already logged); false leaves it as it
  // was.
  template <class T>
  static bool Load(std::string_view fileName, T& record) {
    const std::optional<std::string> text = Read(fileName, Check<T>);
    return text.has_value() && ReadRecord(*text, record, fileName).parsed;
  }
};

}  // namespace eng
