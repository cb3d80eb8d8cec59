#pragma once
// The game's one entry for analytics: each send turns the game's values into the parameters of a
// named event for the publisher layer. For now it sends the screen moves, the level start, the
// battle start, the level end, the transactions and the upgrades; the other events come with the services.
#include <string>
#include <string_view>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "services/AdTypes.hpp"

// How a level ended, as "level_end" names it.
enum class LevelFinishedResult { win, lose, manual_restart };
std::string_view LevelFinishedResultName(LevelFinishedResult result);

// The kind of a coin "transaction".
enum class TransactionType { game_reward = 0, buy = 1, ad_watch = 2 };
std::string_view TransactionTypeName(TransactionType type);

// How something was gained: by play, with coins, or for a watched advertisement.
enum class ChangeCondition { milestone = 0, buy = 1, ad_watch = 2 };
std::string_view ChangeConditionName(ChangeCondition condition);

class AnalyticsManager : public eng::Component {
 public:
  AnalyticsManager() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  // The live manager; the first one survives scene loads and a later one destroys its object.
  static AnalyticsManager* instance() { return instance_.Get(); }

  bool AnalyticsEnabled = true;

  // "ui": a move from one screen to another, with the level number and the button pressed. Sent
  // whether or not analytics is enabled and whether or not the layer has started (it queues).
  static void SendOpenUiMenu(int level_id, const std::string& current_screen, const std::string& target_screen,
                             const std::string& button_name);

  // "level_start" with the level id, the pilot and skin ids and the game type ("quest" in a
  // battle quest), asking the layer to measure the frame rate.
  static void SendLevelStart(const std::string& _currPilotID, const std::string& _currSkinID, bool isQuest);

  // "battle_start" with the level id.
  static void SendBattleStart(const std::string& level_id);

  // "level_end" with the level id, the result, the build time (_beginTime, the scene time at which
  // the fight started) and the fight time (since then) in whole seconds, the reason, the level's
  // enemy, the game type and the health summary.
  static void SendLevelEnd(LevelFinishedResult _currResult, float _beginTime, const std::string& _reason,
                           const std::string& _health, bool isQuest);

  // "transaction" with the coins added (or spent, negative) and the saved balance.
  static void SendTransaction(TransactionType _type, const std::string& _content, const std::string& _detail,
                              int _addedSoftCoint);

  // "upgrade": a part type reached a tier, and how.
  static void SendUpgrade(const std::string& _itemId, const std::string& _levelId, ChangeCondition _currCondition);

  // "ad_offer": a rewarded button was seen offering its reward.
  static void SendAdOffer(AdRewardType _adRewwardType);

  void Awake() override;

 private:
  static inline eng::Handle<AnalyticsManager> instance_;
};
