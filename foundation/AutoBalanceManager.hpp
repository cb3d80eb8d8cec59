#pragma once
// The enemy auto-balance: win and loss streaks and permanent enemy tier upgrades kept in the
// saved game. It makes the record at the start of a level, counts the streaks at each fight's end
// and tells which part types the scene counts as simple and as weapons; the enemy tier upgrades
// come with the win screen's rewards.
#include <vector>

#include "foundation/Singleton.hpp"
#include "truck/GameItemTypes.hpp"

namespace Vornik {

class AutoBalanceManager : public Singleton<AutoBalanceManager> {
 public:
  // Set by the scene; empty in a new manager.
  std::vector<GameItemTypeEnum> definedSimpleItems;
  std::vector<GameItemTypeEnum> definedWeaponItems;
  int enemyUpgradeLevel = 25;  // wins count into the win streak only on levels above it

  // A won fight: the win streak grows above enemyUpgradeLevel, the loss streak ends and the
  // temporary enemy upgrades are dropped.
  void OnGameWinEvent();
  // A lost fight: the win streak ends and the loss streak grows.
  void OnGameOverEvent();

  // A saved record without data becomes a fresh one with data: zero streaks, empty lists.
  void LoadData();

  bool IsSimpleItem(GameItemTypeEnum itemType) const;
  bool IsWeapon(GameItemTypeEnum itemType) const;

  // Draws from the registered manager's lists. Body answers when there is no manager, when the
  // weapon list is empty (logged: the scene must list weapons) and when the simple list holds
  // nothing but Body.
  static GameItemTypeEnum GetRandomSimpleItemType();
  static GameItemTypeEnum GetRandomWeaponItemType();
};

}  // namespace Vornik
