#include "services/AnalyticsManager.hpp"

#include "engine/core/World.hpp"
#include "foundation/DebugExtensions.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "services/LumaroIntegration.hpp"

void AnalyticsManager::Awake() {
  if (!instance_) {
    instance_.Reset(this);
    eng::DontDestroyOnLoad(gameObject());
  } else if (instance_.Get() != this) {
    eng::Destroy(gameObject());
  }
}

void AnalyticsManager::SendLevelStart(const std::string& _currPilotID, const std::string& _currSkinID, bool isQuest) {
  AnalyticsManager* self = instance();
  if (!self || !self->AnalyticsEnabled) return;
  const auto& game = Vornik::JsonDataSaveLoadManager::GameData;
  const int levelNo = game && game->CurrentLevelData ? game->CurrentLevelData->LevelNO : 0;
  const std::string levelId = std::to_string(levelNo);
  const std::string type = isQuest ? "quest" : "";
  DebugExtensions::Log("VORN| ANALYTICS_SendLevelStart LevelNO: " + levelId + " | _currPilotID: " + _currPilotID +
                       " | _currSkinID: " + _currSkinID + ", _gameType: " + type);
  if (!LumaroIntegration::IsStarted()) return;
  LumaroIntegration::RaiseLevelStartEvent(levelId, _currPilotID, _currSkinID, type, true);
}

void AnalyticsManager::SendBattleStart(const std::string& level_id) {
  AnalyticsManager* self = instance();
  if (!self || !self->AnalyticsEnabled || !LumaroIntegration::IsStarted()) return;
  LumaroIntegration::RaiseBattleStartEvent(level_id);
}
