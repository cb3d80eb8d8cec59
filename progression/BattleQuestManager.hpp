#pragma once
// The daily battle quest. For now it holds the quest flags the rest of the game tests, the
// start-up calls, and what the Fight press reads of the day (its opponents, the first-fight
// upgrade panel); the schedule, fights and rewards come with the economy.
#include <vector>

#include "engine/core/Math.hpp"
#include "foundation/Singleton.hpp"
#include "opponents/CharacterTypes.hpp"
#include "opponents/EnemyData.hpp"
#include "services/AdTypes.hpp"

class BattleQuestManager : public Vornik::Singleton<BattleQuestManager> {
 public:
  // Quest mode: a quest fight is being prepared or fought.
  static inline bool IsQuestEnable = false;
  // The quest asked for its panel after a reload (next battle, or a retry after the lost-battle ad).
  static inline bool IsNextBattleButtonClicked = false;
  static inline bool IsBattleLostAdCompleted = false;

  static constexpr const char* kUpgradePanelOpenedFirstTimeKey = "BQ_Upgrade_PanelOpened_firstTime_KEY";

  // The quest menu is open: the inventory and the grid work on the quest's lists.
  bool IsBattleQuestMenuOpened = false;
  // One-shot marks of the first-fight upgrade panel, each cleared by the analytics that reads it:
  // the next ad offer, and the panel's close.
  bool IsFightButtonOpenUpgradePanelAdOffer = false;
  bool IsFightButtonOpenFirstFightUpgradePanelSendAnalytics = false;
  // The day's opponents and their pilots, and the fights won today.
  std::vector<EnemyData> battleEnemies;
  std::vector<CharacterTypeEnum> battleCharacters;
  int battleCount = 0;
  // What the upgrade-all button's advertisement grants.
  AdRewardType upgradeButtonRewardType = AdRewardType::BattleQuestPanelUpgrade;

  // Sets the quest up from the battle-quest level on.
  void Load();
  // Shows the player's pilot, then the three opponents' pilots, on the quest panel.
  void SetPlayerCharacter();
  void SetCharacters();

  // The quest's upgrade panel has been opened once ("BQ_Upgrade_PanelOpened_firstTime_KEY" holds 5).
  static bool IsUpgradePanelOpenedFirsttime();
  static void SetUpgradePanelOpenedFirsttime(bool opened);
  void SetUpgradeButtonRewardType(bool isFirstFight);
  // The current battle's opponent and its pilot; a new record and None (logged) when the day has none.
  EnemyData GetCurrentEnemyData() const;
  CharacterTypeEnum GetCharacter() const;
  static void DisableNextBattleButtonClicked() { IsNextBattleButtonClicked = false; }

  // Fights won today.
  int BattleCount() const { return battleCount; }
  // Back on the quest map after the win screen of a quest fight (developer log for now).
  void OpenBattleWinMenu();
  // Where the coins of a quest prize fly from; the origin until the quest map's prizes exist.
  eng::Vector3 GetPrizeMoneyBagPosition() const;

  // Rewards of the quest's advertisements (developer log until the quest's rewards exist): one
  // more of the target part, the retry after a lost battle, the upgrade of every part.
  void OnGetmoreAdCompleted();
  void BattleLost_AdCompleted();
  void Upgrade_AdCompleted(bool isFirstFight);
};
