#pragma once
// The save files, and the saved game in memory.
//
// DataSaveLoad: one JSON file per record in the per-user data folder, named after the record's
// file name plus ".json" and written and read whole. Writes go through the engine's atomic writer,
// so a write cut short never leaves a half file behind; a file that holds no usable record is
// moved aside (and its last good copy read instead), never read as a fresh game and later
// overwritten; one with faults gives way to a sound backup, is read as far as it goes when there
// is none, and never becomes the backup copy; a file far larger than any save is refused unread.
//
// JsonDataSaveLoadManager: the saved game (JsonData) for the whole run, and the moments it goes to
// "Game_data": application pause (once per pause) and quit, never while the loading scene is
// active; also at once after a step tutorial, at the developer fast win, when a fight ends, right
// after every reward is paid (SaveNow), and together with every write of "Map_data"
// (SaveAlongsideGameData), so a crash loses nothing paid and the two files never disagree.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Files.hpp"
#include "engine/core/Json.hpp"
#include "engine/core/Log.hpp"
#include "foundation/JsonData.hpp"
#include "foundation/Singleton.hpp"

class DataSaveLoad {
 public:
  // The file's full path: "<data folder>/<fileName>.json"; empty for a refused name.
  static std::string GetPath(std::string_view fileName);

  // The record the file holds; none when there is no file (or it is empty) and when neither it nor
  // its backup holds a usable record of this type (logged). A record with faults is read as far
  // as it goes (each fault logged).
  template <class T>
  static std::optional<T> ReadFromJson(std::string_view fileName) {
    T record{};
    if (!eng::JsonFile::Load(fileName, record)) return std::nullopt;
    return record;
  }

  // Writes the record's compact JSON text (made before the file is touched); an empty name writes
  // nothing. False (logged) when nothing was written: the previous file is then still in place.
  template <class T>
  static bool SaveIntoJsonFile(const T& classType, std::string_view fileName) {
    return WriteText<T>(eng::ToJson(classType), fileName);
  }
  // The same for a text already made from a T.
  template <class T>
  static bool WriteText(const std::string& text, std::string_view fileName) {
    return !fileName.empty() && eng::JsonFile::Write(fileName, text, eng::JsonFile::Check<T>);
  }

  // Removes the file (and its backup) when it exists.
  static void DeleteFile(std::string_view fileName);
};

namespace Vornik {

class JsonDataSaveLoadManager : public Singleton<JsonDataSaveLoadManager> {
 public:
  // The saved game in memory; none until the loading scene has read it.
  static inline std::optional<JsonData> GameData;
  // The record has been written since the application last came back to the foreground.
  static inline bool isDataSaved = false;

  // GameData becomes what "Game_data" holds, or a fresh record when there is none. A record
  // already in memory is kept, and written when it changed since it was last read or written or
  // when the file lost it meanwhile (damaged, emptied, removed), so a reload of the loading scene
  // never drops progress nor falls back to an older backup; if that write fails the record in
  // memory is kept all the same. A file rewritten on disk since then by other code (the developer level jump) is the
  // newer state: it is read, and the changes in memory give way to it.
  static void LoadGameDataFromJsonFile();
  // Writes GameData to "Game_data"; false when there is no record or the write failed. Does not
  // touch isDataSaved.
  static bool SaveGameDataToJson();
  // The same at a moment whose gain must not wait for the next pause (a fight's end, a reward
  // paid, named by after); a failed write is logged, the record staying in memory for the next
  // pause or quit.
  static bool SaveNow(std::string_view after);
  // The saved current level's number; 0 without a saved game or a current level.
  static int CurrentLevelNo();
  // Writes GameData, then another save file that must agree with it (the chapter map), so that a
  // kill between the two writes leaves the other file behind the saved game, never ahead: the
  // game's start brings a map that lags the saved level up to it (MapManager::Setup), while
  // nothing could tell what a saved game behind the map had lost. When GameData cannot be written
  // the other file is not written either.
  template <class T>
  static bool SaveAlongsideGameData(const T& record, std::string_view fileName) {
    return SaveGameDataToJson() && DataSaveLoad::SaveIntoJsonFile(record, fileName);
  }
  // The record in memory differs from what was last read from or written to "Game_data".
  static bool HasUnsavedChanges();

  void OnApplicationPause(bool pause) override;
  void OnApplicationQuit() override;

 private:
  static bool IsLoadingSceneActive();
  static inline std::string lastSyncedText_;
};

}  // namespace Vornik
