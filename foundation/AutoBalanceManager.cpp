#include "foundation/AutoBalanceManager.hpp"

#include "foundation/JsonDataSaveLoadManager.hpp"

namespace Vornik {

void AutoBalanceManager::LoadData() {
  auto& game = JsonDataSaveLoadManager::GameData;
  if (game && !game->CurrentAutoBalance.HasData) game->CurrentAutoBalance = AutoBalanceData(true);
}

}  // namespace Vornik
