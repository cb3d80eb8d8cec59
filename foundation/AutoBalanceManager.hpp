#pragma once
// The enemy auto-balance: win and loss streaks and permanent enemy tier upgrades kept in the
// saved game. For now it makes the record at the start of a level and tells which part types the
// scene counts as simple and as weapons; the streaks and upgrades come with the fight's end.
#include <vector>

#include "foundation/Singleton.hpp"
#include "truck/GameItemTypes.hpp"

namespace Vornik {

class AutoBalanceManager : public Singleton<AutoBalanceManager> {
 public:
  // Set by the scene; empty in a new manager.
  std::vector<GameItemTypeEnum> definedSimpleItems;
  std::vector<GameItemTypeEnum> definedWeaponItems;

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
