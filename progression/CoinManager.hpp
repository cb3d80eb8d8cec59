#pragma once
// The game's only wallet: every gain and every spending of coins goes through AddCoin and
// WithdrawCoin, so the coin label, the shop's notify icons and every listener of the change event
// stay in step with the saved balance. The balance lives in the saved game (CoinData.Coin) and
// reaches "Game_data" whenever the record is written; the manager keeps no copy of it.
#include "engine/core/Event.hpp"
#include "foundation/Singleton.hpp"

namespace Vornik::QV::Manager {

class CoinManager : public Vornik::Singleton<CoinManager> {
 public:
  using OnCoin = eng::Event<int>;

  CoinManager() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  // Raised with the balance after every change, listeners in the order they were added.
  OnCoin OnCoinChangedEvent;

  // Adds coin to the balance, then in this order: the coin label (isBattleQuest picks the quest's
  // coin animation once there are animations), the event, the coin sound, and outside a fight the
  // shop's notify icons. The balance stops at the largest int instead of wrapping. A negative
  // amount, or no saved game, changes nothing (logged).
  void AddCoin(int coin, bool isBattleQuest);
  // Spends coin when the balance covers it: the event, the coin label at once, and outside a fight
  // the shop's notify icons; no sound. False, with nothing changed, when the balance is short; a
  // negative amount or no saved game is refused too (logged).
  bool WithdrawCoin(int coin);
};

}  // namespace Vornik::QV::Manager
