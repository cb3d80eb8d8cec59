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

const AutoBalanceManager* Registered(const char* caller) {
  const AutoBalanceManager* manager = AutoBalanceManager::Instance();
  if (!manager)
    eng::Log::Error(std::string("VORN| AutoBalanceManager::") + caller + ": no manager in the scene; returning Body");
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
  const int levelNo = game->CurrentLevelData ? game->CurrentLevelData->LevelNO : 0;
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

bool AutoBalanceManager::IsSimpleItem(GameItemTypeEnum itemType) const { return Holds(definedSimpleItems, itemType); }

bool AutoBalanceManager::IsWeapon(GameItemTypeEnum itemType) const { return Holds(definedWeaponItems, itemType); }

GameItemTypeEnum AutoBalanceManager::GetRandomSimpleItemType() {
  const AutoBalanceManager* manager = Registered("GetRandomSimpleItemType");
  if (!manager) return GameItemTypeEnum::Body;
  return VornExtensions::GetRandomItem(manager->definedSimpleItems,
                                       [](GameItemTypeEnum type) { return type != GameItemTypeEnum::Body; });
}

GameItemTypeEnum AutoBalanceManager::GetRandomWeaponItemType() {
  const AutoBalanceManager* manager = Registered("GetRandomWeaponItemType");
  if (!manager) return GameItemTypeEnum::Body;
  return VornExtensions::GetRandomItem(manager->definedWeaponItems);
}

}  // namespace Vornik
