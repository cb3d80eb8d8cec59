#pragma once
// The daily battle quest. For now it holds the quest flags the rest of the game tests and the
// start-up calls; the schedule, fights and rewards come with the economy.
#include "foundation/Singleton.hpp"

class BattleQuestManager : public Vornik::Singleton<BattleQuestManager> {
 public:
  // Quest mode: a quest fight is being prepared or fought.
  static inline bool IsQuestEnable = false;
  // The quest asked for its panel after a reload (next battle, or a retry after the lost-battle ad).
  static inline bool IsNextBattleButtonClicked = false;
  static inline bool IsBattleLostAdCompleted = false;

  // The quest menu is open: the inventory and the grid work on the quest's lists.
  bool IsBattleQuestMenuOpened = false;

  // Sets the quest up from the battle-quest level on.
  void Load();
  // Shows the player's pilot, then the three opponents' pilots, on the quest panel.
  void SetPlayerCharacter();
  void SetCharacters();
};
