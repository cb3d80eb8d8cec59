#include "progression/CoinManager.hpp"

#include "engine/core/Log.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "foundation/SoundManager.hpp"
#include "screens/UIManager.hpp"

namespace Vornik::QV::Manager {

void CoinManager::AddCoin(int coin, bool /*isBattleQuest*/) {
  auto& game = JsonDataSaveLoadManager::GameData;
  if (!game) {
    eng::Log::Error("VORN| CoinManager::AddCoin: no saved game in memory; " + std::to_string(coin) +
                    " coins are not added");
    return;
  }
  game->CoinData.Coin += coin;
  if (UIManager* ui = UIManager::Instance()) ui->SetCoinText();
  OnCoinChangedEvent.Invoke(game->CoinData.Coin);
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(SoundType::CoinAdd, SoundWeaponType::None);
}

}  // namespace Vornik::QV::Manager
