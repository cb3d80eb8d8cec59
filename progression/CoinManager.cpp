#include "progression/CoinManager.hpp"

#include <limits>
#include <string>

#include "engine/core/Log.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "foundation/SoundManager.hpp"
#include "progression/ShopManager.hpp"
#include "screens/UIManager.hpp"

namespace Vornik::QV::Manager {
namespace {

// The saved game, or none (logged) when there is nothing to hold the balance or the amount is
// negative: a negative gain would be a hidden spending, a negative spending a hidden gain.
JsonData* Wallet(const char* operation, int coin) {
  auto& game = JsonDataSaveLoadManager::GameData;
  if (!game) {
    eng::Log::Error(std::string("VORN| CoinManager::") + operation + ": no saved game in memory; " +
                    std::to_string(coin) + " coins are left alone");
    return nullptr;
  }
  if (coin < 0) {
    eng::Log::Error(std::string("VORN| CoinManager::") + operation + ": refused a negative amount of " +
                    std::to_string(coin) + " coins");
    return nullptr;
  }
  return &*game;
}

// The shop's notify icons follow the balance only outside a fight; they are looked at again on
// the next change outside one or when the shop opens.
void RecheckShopOutsideFight() {
  const GameManager* manager = GameManager::Instance();
  if (manager && manager->IsFightLive()) return;
  if (ShopManager* shop = ShopManager::Instance()) shop->CheckForAvailablePriceForNotify();
}

}  // namespace

void CoinManager::AddCoin(int coin, bool isBattleQuest) {
  JsonData* game = Wallet("AddCoin", coin);
  if (!game) return;
  int& balance = game->CoinData.Coin;
  if (balance > std::numeric_limits<int>::max() - coin) {
    eng::Log::Warning("VORN| CoinManager::AddCoin: the balance stops at " +
                      std::to_string(std::numeric_limits<int>::max()) + " coins");
    balance = std::numeric_limits<int>::max();
  } else {
    balance += coin;
  }
  // The gain shows as a "+N" beside the balance, which catches up when that label has played.
  if (UIManager* ui = UIManager::Instance()) {
    if (isBattleQuest)
      ui->PlayBattleQuestCoinAnimation(coin);
    else
      ui->PlayCoinTextSetAnimation(coin);
  }
  OnCoinChangedEvent.Invoke(balance);
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(SoundType::CoinAdd, SoundWeaponType::None);
  RecheckShopOutsideFight();
}

bool CoinManager::WithdrawCoin(int coin) {
  JsonData* game = Wallet("WithdrawCoin", coin);
  if (!game) return false;
  int& balance = game->CoinData.Coin;
  if (balance < coin) return false;
  balance -= coin;
  OnCoinChangedEvent.Invoke(balance);
  if (UIManager* ui = UIManager::Instance()) ui->SetCoinText();
  RecheckShopOutsideFight();
  return true;
}

}  // namespace Vornik::QV::Manager
