#pragma once
// The enemy auto-balance: win and loss streaks and permanent enemy tier upgrades kept in the
// saved game. It makes the record at the start of a level, counts the streaks at each fight's end,
// raises enemy part types after bonus and boss wins, and tells which part types the scene counts
// as simple and as weapons.
#include <optional>
#include <vector>

#include "foundation/Singleton.hpp"
#include "truck/parts/GameItemTypes.hpp"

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
  // After a bonus-level win: one random simple type of the enemy one tier up, worth 1 point; after a
  // boss-level win one random weapon type, worth 2. Nothing once the enemy is more than 2 points
  // ahead; a type at Diamond is no longer drawn until the scene loads again.
  void EnemyLifetimeUpgradeRandomSimpleItem();
  void EnemyLifetimeUpgradeRandomWeaponItem();
  // Adds upgrade points to a side.
  void OverallUpgradePoint(PlayerType playerType, int oup);

  // A saved record without data becomes a fresh one with data: zero streaks, empty lists.
  void LoadData();

  bool IsSimpleItem(GameItemTypeEnum itemType) const;
  bool IsWeapon(GameItemTypeEnum itemType) const;

  // Draws from the registered manager's lists. Body answers when there is no manager (logged) and
  // when the simple list holds nothing but Body.
  static GameItemTypeEnum GetRandomSimpleItemType();
  // None (logged) without a manager or with an empty weapon list; the caller then draws no weapon.
  static std::optional<GameItemTypeEnum> GetRandomWeaponItemType();

 private:
  void UpgradeRandomItem(std::vector<GameItemTypeEnum>& kind, bool weapons, int points);
};

}  // namespace Vornik
