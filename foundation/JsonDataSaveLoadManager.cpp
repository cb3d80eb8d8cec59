#include "foundation/JsonDataSaveLoadManager.hpp"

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
  if (GameData && HasUnsavedChanges() && !SaveGameDataToJson()) {
    eng::Log::Error("VORN| The saved game in memory could not be written; keeping it instead of reading " +
                    std::string(JsonData::FileName));
    return;
  }
  std::optional<JsonData> read = DataSaveLoad::ReadFromJson<JsonData>(JsonData::FileName);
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
