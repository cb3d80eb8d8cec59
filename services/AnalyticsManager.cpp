/*
 * Turns the game's values into event parameters and hands them to LumaroIntegration. A typical
 * send first asks Enabled(), then writes a developer line, and last checks that the layer has
 * started, so the line appears even when no event goes out. SendOpenUiMenu passes neither check,
 * and SendBattleStart makes both at once and writes no line. The sends are static, and those that
 * report a level or a balance read the saved game at the moment of the call, so a level's end has
 * to be sent while that level is still the current one.
 */
#include "services/AnalyticsManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "foundation/DebugExtensions.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "progression/BattleQuestManager.hpp"
#include "services/LumaroIntegration.hpp"

namespace {

// The manager is enabled: its sends (but the screen move) go ahead.
bool Enabled() {
  // No live manager counts as disabled, so a gated send made before the first Awake is dropped
  // without even a developer line.
  const AnalyticsManager* self = AnalyticsManager::instance();
  return self && self->AnalyticsEnabled;
}

std::string GameType(bool isQuest) { return isQuest ? "quest" : ""; }

}  // namespace

void AnalyticsManager::Awake() {
  // The first manager claims the slot and outlives scene loads. A later one destroys its whole
  // game object, so other components placed on that object go with it.
  if (!instance_) {
    instance_.Reset(this);
    eng::DontDestroyOnLoad(gameObject());
  } else if (instance_.Get() != this) {
    eng::Destroy(gameObject());
  }
}

void AnalyticsManager::SendOpenUiMenu(int level_id, const std::string& current_screen,
                                      const std::string& target_screen, const std::string& button_name) {
  const std::string level = std::to_string(level_id);
  DebugExtensions::Log("level_id: " + level + ", current_screen: " + current_screen + ", target_screen: " +
                       target_screen + ", button_name: " + button_name);
  LumaroIntegration::RaiseOpenUiMenuEvent(level, current_screen, target_screen, button_name);
}

// Builds the id by joining text, not by adding: quest enemy 7 gives "1000007" and enemy 12 gives
// "10000012", while an ordinary level 7 gives "7". A quest event without a quest manager falls
// back to the plain level number after a warning.
std::string AnalyticsManager::LevelId(bool isQuest) {
  if (isQuest) {
    if (const BattleQuestManager* quest = BattleQuestManager::Instance())
      return "100000" + std::to_string(quest->GetCurrentEnemyData().ID);
    eng::Log::Warning("VORN| A battle-quest event without the battle quest; the level number stands for its level id");
  }
  return std::to_string(Vornik::JsonDataSaveLoadManager::CurrentLevelNo());
}

void AnalyticsManager::SendLevelStart(const std::string& _currPilotID, const std::string& _currSkinID, bool isQuest) {
  if (!Enabled()) return;
  const std::string levelId = LevelId(isQuest);
  const std::string type = GameType(isQuest);
  DebugExtensions::Log("VORN| ANALYTICS_SendLevelStart LevelNO: " + levelId + " | _currPilotID: " + _currPilotID +
                       " | _currSkinID: " + _currSkinID + ", _gameType: " + type);
  if (!LumaroIntegration::IsStarted()) return;
  LumaroIntegration::RaiseLevelStartEvent(levelId, _currPilotID, _currSkinID, type, true);
}

// Takes the finished id from its caller and does not go through LevelId(), so a battle quest has
// to pass its prefixed id itself.
void AnalyticsManager::SendBattleStart(const std::string& level_id) {
  if (!Enabled() || !LumaroIntegration::IsStarted()) return;
  LumaroIntegration::RaiseBattleStartEvent(level_id);
}

std::string_view LevelFinishedResultName(LevelFinishedResult result) {
  switch (result) {
    case LevelFinishedResult::win: return "win";
    case LevelFinishedResult::lose: return "lose";
    case LevelFinishedResult::manual_restart: return "manual_restart";
  }
  // Reached when the value was cast from a number outside the enum. The switch has no default,
  // which lets the compiler warn when a new result is added without a name.
  return "win";
}

std::string_view TransactionTypeName(TransactionType type) {
  switch (type) {
    case TransactionType::game_reward: return "game_reward";
    case TransactionType::buy: return "buy";
    case TransactionType::ad_watch: return "ad_watch";
  }
  return "game_reward";
}

std::string_view ChangeConditionName(ChangeCondition condition) {
  switch (condition) {
    case ChangeCondition::milestone: return "milestone";
    case ChangeCondition::buy: return "buy";
    case ChangeCondition::ad_watch: return "ad_watch";
  }
  return "milestone";
}

void AnalyticsManager::SendLevelEnd(LevelFinishedResult _currResult, float _beginTime, const std::string& _reason,
                                    const std::string& _health, bool isQuest) {
  if (!Enabled()) return;
  const auto& game = Vornik::JsonDataSaveLoadManager::GameData;
  // Both the save and its level data may be absent. The enemy is then reported as 0, so a 0 in the
  // event does not prove that enemy 0 was fought.
  const bool hasLevel = game && game->CurrentLevelData;
  const std::string levelId = LevelId(isQuest);
  const std::string enemy = std::to_string(hasLevel ? game->CurrentLevelData->EnemyDataIndex : 0);
  const std::string result(LevelFinishedResultName(_currResult));
  const std::string type = GameType(isQuest);
  DebugExtensions::Log("VORN| ANALYTICS_SendLevelEnd LevelNO: " + levelId + " | _currResult: " + result +
                       " | _reason: " + _reason + " | _health: " + _health + ", _gameType: " + type);
  if (!LumaroIntegration::IsStarted()) return;
  // _beginTime must come from the same clock as timeSinceLevelLoad, and the send must happen
  // before another scene load restarts that clock. Each part is cut to whole seconds by itself: a
  // fight begun at 42.7 and ended at 100.2 reports 42 and 57, which add up to 99.
  const int timeInBuilder = static_cast<int>(_beginTime);
  const int timeInFight = static_cast<int>(eng::Time::timeSinceLevelLoad() - _beginTime);
  LumaroIntegration::RaiseLevelFinishedEvent(levelId, result, timeInBuilder, timeInFight, _health, _reason, enemy,
                                             type);
}

void AnalyticsManager::SendTransaction(TransactionType _type, const std::string& _content, const std::string& _detail,
                                       int _addedSoftCoint) {
  if (!Enabled()) return;
  const auto& game = Vornik::JsonDataSaveLoadManager::GameData;
  // The balance is read as saved right now, so whether it already includes _addedSoftCoint depends
  // on whether the caller credited the coins before this send. Without a save it is 0.
  const int total = game ? game->CoinData.Coin : 0;
  // This is the plain level number even during a battle quest; the prefixed quest id from
  // LevelId() is not used here.
  const std::string levelNo = std::to_string(Vornik::JsonDataSaveLoadManager::CurrentLevelNo());
  const std::string type(TransactionTypeName(_type));
  DebugExtensions::Log("VORN| ANALYTICS_SendTransaction _type: " + type + ", _content: " + _content +
                       ", _detail:" + _detail + ", _totalSoftCoin: " + std::to_string(total) +
                       ", _addedSoftCoint: " + std::to_string(_addedSoftCoint) +
                       ", addedHard_c: 0, totalHard_c: 0, _levelNo: " + levelNo);
  if (!LumaroIntegration::IsStarted()) return;
  LumaroIntegration::RaiseTransactionEvent(type, _detail, _content, _addedSoftCoint, total, 0, 0, levelNo);
}

void AnalyticsManager::SendUpgrade(const std::string& _itemId, const std::string& _levelId,
                                   ChangeCondition _currCondition) {
  if (!Enabled()) return;
  const std::string condition(ChangeConditionName(_currCondition));
  DebugExtensions::Log("VORN| ANALYTICS_SendUpgrade _itemId: " + _itemId + " | _levelId: " + _levelId +
                       " | _currCondition: " + condition);
  if (!LumaroIntegration::IsStarted()) return;
  LumaroIntegration::RaiseUpgradeEvent(_itemId, _levelId, condition);
}

void AnalyticsManager::SendUnlock(const std::string& _itemId, ChangeCondition _currCondition) {
  if (!Enabled()) return;
  const std::string condition(ChangeConditionName(_currCondition));
  DebugExtensions::Log("VORN| ANALYTICS_SendUnlock _itemId: " + _itemId + " | _currCondition: " + condition);
  if (!LumaroIntegration::IsStarted()) return;
  LumaroIntegration::RaiseUnlockEvent(_itemId, condition);
}

// During a battle quest the offer may be renamed before it is sent. The first-fight flag is tested
// first and replaces whatever kind was passed; without it, ClaimMultiplier goes out as
// BattleQuestClaimMultiplier and other kinds keep their names.
void AnalyticsManager::SendAdOffer(AdRewardType _adRewwardType) {
  if (!Enabled()) return;
  if (BattleQuestManager::IsQuestEnable) {
    BattleQuestManager* quest = BattleQuestManager::Instance();
    if (quest && quest->IsFightButtonOpenUpgradePanelAdOffer) {
      // The flag is used up by one offer, so the next one is reported under its own kind. It is
      // cleared even when the layer has not started, but stays set when analytics is disabled,
      // because that check returns earlier.
      quest->IsFightButtonOpenUpgradePanelAdOffer = false;
      _adRewwardType = AdRewardType::BattleQuestPanelUpgrade_FirstFight;
    } else if (_adRewwardType == AdRewardType::ClaimMultiplier) {
      _adRewwardType = AdRewardType::BattleQuestClaimMultiplier;
    }
  }
  const std::string kind(AdRewardTypeName(_adRewwardType));
  DebugExtensions::Log("VORN| ANALYTICS_SendAdOffer _adRewwardType: " + kind);
  if (!LumaroIntegration::IsStarted()) return;
  LumaroIntegration::RaiseAdOfferEvent(kind);
}

void AnalyticsManager::SendRateUs(int _starCount) {
  if (!Enabled()) return;
  DebugExtensions::Log("VORN| ANALYTICS_SendRateUs _starCount: " + std::to_string(_starCount));
  if (!LumaroIntegration::IsStarted()) return;
  LumaroIntegration::RaiseRateUsEvent(_starCount);
}
