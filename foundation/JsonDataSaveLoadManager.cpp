#include "foundation/JsonDataSaveLoadManager.hpp"

#include <filesystem>
#include <system_error>

#include "engine/core/World.hpp"
#include "foundation/GameSetup.hpp"

std::string DataSaveLoad::GetPath(std::string_view fileName) { return eng::JsonFile::PathOf(fileName); }

bool DataSaveLoad::WriteText(const std::string& text, std::string_view fileName) {
  if (fileName.empty()) return false;
  return eng::JsonFile::Write(fileName, text);
}

void DataSaveLoad::DeleteFile(std::string_view fileName) {
  if (fileName.empty()) return;
  eng::JsonFile::Delete(fileName);
}

namespace Vornik {

void JsonDataSaveLoadManager::LoadGameDataFromJsonFile() {
  std::optional<JsonData> read = DataSaveLoad::ReadFromJson<JsonData>(JsonData::FileName);
  // Unsaved changes in memory are written first, unless the file itself was rewritten since it
  // was last read or written here (the developer level jump does that before it reloads the
  // loading scene): then the file is the newer state and wins.
  // (A backup read in place of a missing or damaged file does not count.)
  std::error_code ignored;
  const bool fileRewrittenElsewhere = read && std::filesystem::exists(DataSaveLoad::GetPath(JsonData::FileName), ignored) &&
                                      eng::ToJson(*read) != lastSyncedText_;
  if (GameData && HasUnsavedChanges() && !fileRewrittenElsewhere) {
    if (!SaveGameDataToJson()) {
      eng::Log::Error("VORN| The saved game in memory could not be written; keeping it instead of reading " +
                      std::string(JsonData::FileName));
    }
    return;  // the record in memory is what the file now holds
  }
  if (read) {
    GameData = std::move(read);
    lastSyncedText_ = eng::ToJson(*GameData);
  } else {
    GameData = JsonData{};
    lastSyncedText_.clear();  // nothing on disk matches it yet
  }
}

bool JsonDataSaveLoadManager::SaveGameDataToJson() {
  if (!GameData) return false;
  std::string text = eng::ToJson(*GameData);
  if (!DataSaveLoad::WriteText(text, JsonData::FileName)) return false;
  lastSyncedText_ = std::move(text);
  return true;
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
