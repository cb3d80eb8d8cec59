#include "opponents/EnemyManager.hpp"

#include "foundation/JsonDataSaveLoadManager.hpp"
#include "progression/MapManager.hpp"
#include "truck/TruckManager.hpp"

namespace Vornik::QV::Manager {

const GameItemList& EnemyManager::EnemyItems() {
  static const GameItemList none;
  const EnemyManager* self = Instance();
  return self && self->_TruckManager ? self->_TruckManager->Items() : none;
}

void EnemyManager::Load() {
  auto& game = JsonDataSaveLoadManager::GameData;
  if (!game || !game->CurrentLevelData) return;
  game->CurrentLevelData->EnemyDataIndex = MapManager::GetCurrentEnemyID();
}

int EnemyManager::ChooseEnemyId(int /*levelNo*/, int mapEnemyId) { return mapEnemyId; }
std::optional<EnemyData> EnemyManager::LoadEnemyData(int, const std::string&) { return std::nullopt; }
void EnemyManager::CreateEnemyTruck() {}
void EnemyManager::PlaceEnemyAtPoint() {}
void EnemyManager::MakeItemsPhysicsDynamic() {}
void EnemyManager::SetupTruckShapeToTruck() {}
void EnemyManager::CreateOrEnableBattleQuestEnemy(const EnemyData&) {}
void EnemyManager::EnableCurrentEnemy() {}

}  // namespace Vornik::QV::Manager
