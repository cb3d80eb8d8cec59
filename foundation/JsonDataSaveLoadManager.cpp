#include "foundation/JsonDataSaveLoadManager.hpp"

#include "engine/core/World.hpp"
#include "foundation/GameSetup.hpp"

std::string DataSaveLoad::GetPath(std::string_view fileName) { return eng::JsonFile::PathOf(fileName); }

void DataSaveLoad::DeleteFile(std::string_view fileName) {
  if (fileName.empty()) return;
  eng::JsonFile::Delete(fileName);
}

namespace Vornik {

void JsonDataSaveLoadManager::LoadGameDataFromJsonFile() {
  std::optional<JsonData> read;
  JsonData record;
  const eng::SaveSource from = eng::JsonFile::LoadFrom(JsonData::FileName, record);
  if (from != eng::SaveSource::None) {
    BoundSavedNumbers(record, DataSaveLoad::GetPath(JsonData::FileName));
    read = std::move(record);
  }
  // A record already in memory is the newest state, unless the file itself was rewritten since it
  // was last read or written here (the developer level jump does that before it reloads the
  // loading scene): then the file wins. A backup read in place of a damaged or missing file does
  // not count as a rewrite: the record in memory is newer than the backup.
  const bool fileHoldsRecord = from == eng::SaveSource::File;
  const bool fileRewrittenElsewhere = fileHoldsRecord && eng::ToJson(*read) != lastSyncedText_;
  if (GameData && !fileRewrittenElsewhere) {
    // Written when the disk does not hold it: changed since, or the file was lost meanwhile.
    if ((HasUnsavedChanges() || !fileHoldsRecord) && !SaveGameDataToJson()) {
      eng::Log::Error("VORN| The saved game in memory could not be written; keeping it instead of reading " +
                      std::string(JsonData::FileName));
    }
    return;
  }
  if (read) {
    GameData = std::move(read);
    lastSyncedText_ = eng::ToJson(*GameData);
  } else {
    GameData = JsonData{};
    lastSyncedText_.clear();  // nothing on disk matches it yet
  }
}

int JsonDataSaveLoadManager::CurrentLevelNo() {
  return GameData && GameData->CurrentLevelData ? GameData->CurrentLevelData->LevelNO : 0;
}

bool JsonDataSaveLoadManager::SaveGameDataToJson() {
  if (!GameData) return false;
  std::string text = eng::ToJson(*GameData);
  if (!DataSaveLoad::WriteText<JsonData>(text, JsonData::FileName)) return false;
  lastSyncedText_ = std::move(text);
  return true;
}

bool JsonDataSaveLoadManager::SaveNow(std::string_view after) {
  if (SaveGameDataToJson()) return true;
  eng::Log::Error("VORN| The saved game could not be written after " + std::string(after) +
                  "; it stays in memory until the next pause or quit");
  return false;
}

bool JsonDataSaveLoadManager::HasUnsavedChanges() {
  return GameData && eng::ToJson(*GameData) != lastSyncedText_;
}

bool JsonDataSaveLoadManager::IsLoadingSceneActive() {
  eng::World* world = eng::World::CurrentOrNull();
  return world && world->GetActiveScene().name == kLoadingSceneName;
}

void JsonDataSaveLoadManager::OnApplicationPause(bool pause) {
  if (!pause) {
    isDataSaved = false;
    return;
  }
  if (isDataSaved || !GameData) return;
  if (IsLoadingSceneActive()) return;
  if (SaveGameDataToJson()) isDataSaved = true;
}

void JsonDataSaveLoadManager::OnApplicationQuit() {
  if (isDataSaved) return;
  if (IsLoadingSceneActive()) return;
  if (GameData && SaveGameDataToJson()) isDataSaved = true;
}

}  // namespace Vornik
