#pragma once
// The game's only wallet: every gain of coins in play goes through AddCoin, so the coin label and
// every listener of the change event stay in step with the saved balance. The balance lives in the
// saved game (CoinData.Coin) and reaches the file with it; spending comes with the shop.
#include "engine/core/Event.hpp"
#include "foundation/Singleton.hpp"

namespace Vornik::QV::Manager {

class CoinManager : public Vornik::Singleton<CoinManager> {
 public:
  CoinManager() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  // Raised with the new balance after every change.
  eng::Event<int> OnCoinChangedEvent;

  // Adds coin to the saved balance, refreshes the coin label, raises the event and plays the coin
  // sound. isBattleQuest picks the quest's coin animation once there are animations. Writes no file.
  void AddCoin(int coin, bool isBattleQuest);
};

}  // namespace Vornik::QV::Manager
