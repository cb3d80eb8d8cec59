#pragma once
// The per-user data folder and the save files in it. A save file is named by the game
// ("Game_data") and lives as "<folder>/Game_data.json". Each save file holds one record, judged
// on every read and write against the record it should hold:
//   sound     every key of the record, each with a value of its type, and nothing after it;
//   damaged   a record with faults (a key missing or unknown, a value of the wrong type, text
//             after it): read as far as it goes, with a log line per fault, unless its backup
//             is sound, which is read instead;
//   unusable  no record at all (not JSON, not an object, not one key of the record read, larger
//             than kMaxDataFileBytes).
// A save is atomic and keeps the file in place until one rename replaces it: the new text goes
// to "Game_data.json.tmp", flushed to disk; the file being replaced is copied, to
// "Game_data.json.bak" when it is sound, otherwise aside; then the temporary file is renamed over
// the file. So at
// every moment the file holds the newest complete save, or the temporary copy does when the
// rename was cut off, which the next read completes. Only a sound file ever becomes the backup.
// Bytes are never dropped: an unusable file is moved aside as
// "Game_data.json.corrupt-YYYYMMDD-HHMMSS" when read (and the backup read instead), and so is a
// damaged one whose sound backup is read; a damaged one is copied there when replaced. Names are
// names, never paths: one holding "/", "\", ".." is refused.
//
// Each file a read or a save looks at is read and parsed once.
#include <concepts>
#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Json.hpp"

namespace eng {

// The most bytes a save or content file may hold: hundreds of times any real one (a chapter map
// of a long game is some tens of kilobytes, the largest content asset 40 KB), yet little enough that
// a hostile file cannot stall the start or exhaust a phone's memory. A larger file is refused
// unread.
inline constexpr std::size_t kMaxDataFileBytes = std::size_t{8} << 20;

// Any file's bytes; none when it is missing, cannot be read, or holds more than maxBytes (logged).
std::optional<std::string> ReadWholeFile(const std::string& path,
                                         std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

class DataFolder {
 public:
  // Used as given; an empty dir returns to the default.
  static void SetPath(const std::string& dir);
  // The folder, created on first use: the path set, else $XDG_DATA_HOME/quarvel, else
  // ~/.local/share/quarvel.
  static const std::string& Path();

  // Plain files in the folder, named in full ("notes.txt"); written atomically, without a backup.
  static bool WriteText(std::string_view fileName, std::string_view text);
  // None when the file is missing, cannot be read or holds more than kMaxDataFileBytes (logged).
  static std::optional<std::string> ReadText(std::string_view fileName);
};

// Judges a text as the record a save file should hold, logging nothing; context names the file.
using RecordCheck = std::function<ReadReport(std::string_view text, std::string_view context)>;
// Reads a save file's text into a record of its own in slot (0: the file, 1: its backup), logging
// nothing, and reports what it met; a later read into a slot replaces what it held.
using RecordRead = std::function<ReadReport(std::string_view text, std::string_view context, int slot)>;

// Where a read found its record.
enum class SaveSource { None, File, Backup };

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
  // Reads the file, or its backup when the file is missing, unusable, or damaged while the backup
  // is sound; the slot read names the record to keep. An empty file counts as missing.
  static SaveSource Read(std::string_view fileName, const RecordRead& read);
  // The file or its backup is present.
  static bool Exists(std::string_view fileName);
  // Removes the file and its backup (copies moved aside as corrupt stay); true when one was there.
  static bool Delete(std::string_view fileName);

  // Reads a save file's text into record as far as it goes, logging nothing, and reports what it
  // met. A record type that can say why a record that reads is still of no use
  // (UnusableReason(), empty when it is of use) has such a record refused.
  template <class T>
  static ReadReport ReadInto(std::string_view text, T& record, std::string_view context) {
    ReadReport report = ReadRecord(text, record, context);
    if constexpr (requires(const T& r) { { r.UnusableReason() } -> std::convertible_to<std::string>; }) {
      if (report.parsed && report.taken) {
        report.refused = record.UnusableReason();
        if (!report.refused.empty()) report.taken = false;
      }
    }
    return report;
  }

  // The check of a file that holds a T.
  template <class T>
  static ReadReport Check(std::string_view text, std::string_view context) {
    T probe{};
    return ReadInto(text, probe, context);
  }

  template <class T>
  static bool Save(std::string_view fileName, const T& record) {
    return Write(fileName, ToJson(record), Check<T>);
  }

  // Where the record read into record came from (its faults already logged); None leaves record as
  // it was. Keys the text lacks keep the values record held.
  template <class T>
  static SaveSource LoadFrom(std::string_view fileName, T& record) {
    std::optional<T> candidates[2];
    const SaveSource from = Read(fileName, [&](std::string_view text, std::string_view context, int slot) {
      std::optional<T>& candidate = candidates[slot];
      candidate = record;
      return ReadInto(text, *candidate, context);
    });
    if (from != SaveSource::None) record = std::move(*candidates[from == SaveSource::File ? 0 : 1]);
    return from;
  }

  // True when a record was read into record (its faults already logged); false leaves it as it
  // was.
  template <class T>
  static bool Load(std::string_view fileName, T& record) {
    return LoadFrom(fileName, record) != SaveSource::None;
  }
};

}  // namespace eng
