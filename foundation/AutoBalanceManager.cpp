/*
 * Updates the auto-balance record inside the saved game and answers questions about the scene's
 * part lists. LoadData makes the record ready, the win and loss events count streaks in it, and
 * both upgrade calls go through UpgradeRandomItem, which ends by adding points through
 * OverallUpgradePoint. The two point totals decide whether a further enemy upgrade may happen.
 * With no saved game loaded, the methods that write to it return without a change.
 */
#include "foundation/AutoBalanceManager.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "foundation/VornExtensions.hpp"

namespace Vornik {

namespace {

bool Holds(const std::vector<GameItemTypeEnum>& list, GameItemTypeEnum type) {
  return std::find(list.begin(), list.end(), type) != list.end();
}

// Lets the static draws, which have no object of their own, reach the manager. The caller's name
// goes into the log line, and a null result tells the caller to use its own fallback.
const AutoBalanceManager* Registered(const char* caller) {
  const AutoBalanceManager* manager = AutoBalanceManager::Instance();
  if (!manager)
    eng::Log::Error(std::string("VORN| AutoBalanceManager::") + caller + ": no manager in the scene; nothing to draw from");
  return manager;
}

}  // namespace

void AutoBalanceManager::LoadData() {
  auto& game = JsonDataSaveLoadManager::GameData;
  if (game && !game->CurrentAutoBalance.HasData) game->CurrentAutoBalance = AutoBalanceData(true);
}

void AutoBalanceManager::OnGameWinEvent() {
  auto& game = JsonDataSaveLoadManager::GameData;
  if (!game) return;
  const int levelNo = JsonDataSaveLoadManager::CurrentLevelNo();
  // With the default of 25, a win on level 25 leaves the win streak as it was and a win on level
  // 26 raises it.
  if (levelNo > enemyUpgradeLevel) ++game->CurrentAutoBalance.WinStrike;
  game->CurrentAutoBalance.LoseStrike = 0;
  if (game->EnemyTempData.HasData) game->EnemyTempData = EnemyTempUpgradedData(false);
}

void AutoBalanceManager::OnGameOverEvent() {
  auto& game = JsonDataSaveLoadManager::GameData;
  if (!game) return;
  game->CurrentAutoBalance.WinStrike = 0;
  ++game->CurrentAutoBalance.LoseStrike;
}

void AutoBalanceManager::EnemyLifetimeUpgradeRandomSimpleItem() { UpgradeRandomItem(definedSimpleItems, false, 1); }

void AutoBalanceManager::EnemyLifetimeUpgradeRandomWeaponItem() { UpgradeRandomItem(definedWeaponItems, true, 2); }

void AutoBalanceManager::OverallUpgradePoint(PlayerType playerType, int oup) {
  auto& game = JsonDataSaveLoadManager::GameData;
  if (!game) return;
  if (playerType == PlayerType::Enemy)
    game->CurrentAutoBalance.EnemyOUP += oup;
  else if (playerType == PlayerType::Player)
    game->CurrentAutoBalance.PlayerOUP += oup;
}

void AutoBalanceManager::UpgradeRandomItem(std::vector<GameItemTypeEnum>& kind, bool weapons, int points) {
  auto& game = JsonDataSaveLoadManager::GameData;
  if (!game) return;
  AutoBalanceData& balance = game->CurrentAutoBalance;
  // A lead of exactly 2 still passes: from 2 against 0 a weapon upgrade makes it 4 against 0, and
  // the next call stops here until the player's points have caught up.
  if (balance.EnemyOUP - balance.PlayerOUP > 2) return;
  std::vector<EnemyUpgradeData>& saved = weapons ? balance.EnemyWeaponItemsUpgradeData : balance.EnemySimpleItemsUpgradeData;
  // The list is the manager's own, passed by reference, so a type erased here is also gone for
  // IsSimpleItem or IsWeapon and for the static draws.
  for (const EnemyUpgradeData& entry : saved)
    if (entry.LevelType == ItemLevelType::Diamond) std::erase(kind, entry.ItemType);
  if (kind.empty()) return;
  const GameItemTypeEnum type = VornExtensions::GetRandomItem(kind);
  auto it = std::find_if(saved.begin(), saved.end(), [type](const EnemyUpgradeData& e) { return e.ItemType == type; });
  if (it != saved.end()) {
    it->LevelType = static_cast<ItemLevelType>(std::min(static_cast<int>(it->LevelType) + 1,
                                                        static_cast<int>(ItemLevelType::Diamond)));
  } else {
    saved.push_back(EnemyUpgradeData{type, ItemLevelType::Iron});
  }
  // Points are added only once a tier has been recorded, so the early returns leave both totals
  // alone.
  OverallUpgradePoint(PlayerType::Enemy, points);
}

bool AutoBalanceManager::IsSimpleItem(GameItemTypeEnum itemType) const { return Holds(definedSimpleItems, itemType); }

bool AutoBalanceManager::IsWeapon(GameItemTypeEnum itemType) const { return Holds(definedWeaponItems, itemType); }

GameItemTypeEnum AutoBalanceManager::GetRandomSimpleItemType() {
  const AutoBalanceManager* manager = Registered("GetRandomSimpleItemType");
  if (!manager) return GameItemTypeEnum::Body;
  return VornExtensions::GetRandomItem(manager->definedSimpleItems,
                                       [](GameItemTypeEnum type) { return type != GameItemTypeEnum::Body; });
}

std::optional<GameItemTypeEnum> AutoBalanceManager::GetRandomWeaponItemType() {
  const AutoBalanceManager* manager = Registered("GetRandomWeaponItemType");
  if (!manager) return std::nullopt;
  if (manager->definedWeaponItems.empty()) {
    eng::Log::Error("VORN| AutoBalanceManager::GetRandomWeaponItemType: the scene lists no weapon types; none drawn");
    return std::nullopt;
  }
  return VornExtensions::GetRandomItem(manager->definedWeaponItems);
}

}  // namespace Vornik
