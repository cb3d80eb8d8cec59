/*
 * Checks how the coin balance changes, what is announced on a change and how the screen follows
 * it. A Wallet puts fresh game data, the shop and the coin manager into a test world, and its
 * listener writes into the same log as the game, so one list shows the order of events. The
 * balance itself lives in the static game data, which each new Wallet replaces. The last test adds
 * a hand-built UI and steps game time to follow the gain label.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "progression/CoinManager.hpp"
#include "progression/ShopManager.hpp"
#include "screens/AddCoinUI.hpp"
#include "screens/UIManager.hpp"
#include "tests/foundation/GameFixture.hpp"

namespace {

using Vornik::QV::Manager::CoinManager;

// The event listener captures this, so a Wallet must stay where it was built and must not be
// copied or moved.
struct Wallet {
  qvtest::GameFixture f;
  CoinManager* coins = nullptr;
  std::vector<int> raised;  // balances the event carried

  // The game data is filled first because Balance() reaches through it; this also drops what an
  // earlier case left there.
  explicit Wallet(int balance) {
    Vornik::JsonDataSaveLoadManager::GameData.emplace();
    Balance() = balance;
    eng::Object* managers = f.world->CreateObject("Managers");
    managers->AddComponent<ShopManager>();
    coins = managers->AddComponent<CoinManager>();
    // The balance is read at the moment of the event: going from 40 to 65, an event raised before
    // the save would log "event 65, balance 40".
    coins->OnCoinChangedEvent.AddListener([this](int coin) {
      raised.push_back(coin);
      f.log.push_back("event " + std::to_string(coin) + ", balance " + std::to_string(Balance()));
    });
    // Drops the lines written during setup, so that tests can count exactly what one action logs.
    f.log.clear();
  }
  static int& Balance() { return Vornik::JsonDataSaveLoadManager::GameData->CoinData.Coin; }
};

// Spending the exact balance is allowed, and an amount of 0 counts as spent: it raises the event
// with the unchanged 100.
TEST(CoinManager, WithdrawSpendsOnlyWhatTheBalanceCoversAndNeverANegativeAmount) {
  struct Case {
    int balance, amount;
    bool spent;
    int after;
    const char* logged;  // "" for none
  };
  const Case cases[] = {
      {100, 100, true, 0, ""},
      {99, 100, false, 99, ""},
      {100, 30, true, 70, ""},
      {100, 0, true, 100, ""},
      {100, -5, false, 100, "negative"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.balance) + " - " + std::to_string(c.amount));
    Wallet w(c.balance);
    EXPECT_EQ(w.coins->WithdrawCoin(c.amount), c.spent);
    EXPECT_EQ(Wallet::Balance(), c.after);
    // A refused withdrawal raises no event; a granted one raises exactly one, with the new
    // balance.
    EXPECT_EQ(w.raised, c.spent ? std::vector<int>{c.after} : std::vector<int>{});
    EXPECT_EQ(w.f.Logged("notify icons"), c.spent);
    if (*c.logged) {
      EXPECT_TRUE(w.f.Logged(c.logged));
    }
  }
}

// The event carries the new balance, already saved, before the shop looks at its notify icons.
TEST(CoinManager, AddCoinSavesTheBalanceThenRaisesTheEventThenRechecksTheShop) {
  Wallet w(40);
  w.coins->AddCoin(25, false);
  EXPECT_EQ(Wallet::Balance(), 65);
  ASSERT_EQ(w.f.log.size(), 2u);
  EXPECT_EQ(w.f.log[0], "event 65, balance 65");
  EXPECT_NE(w.f.log[1].find("notify icons"), std::string::npos);
}

// INT_MAX - 5 plus 10 does not fit an int, so the gain is cut to what still fits.
TEST(CoinManager, AddCoinStopsAtTheLargestBalanceAndRefusesANegativeAmount) {
  struct Case {
    int balance, amount, after;
    const char* logged;
  };
  const Case cases[] = {
      {INT_MAX - 5, 10, INT_MAX, "stops at"},
      {INT_MAX, 1, INT_MAX, "stops at"},
      {INT_MAX - 5, 5, INT_MAX, ""},
      {100, -30, 100, "negative"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.balance) + " + " + std::to_string(c.amount));
    Wallet w(c.balance);
    w.coins->AddCoin(c.amount, true);
    EXPECT_EQ(Wallet::Balance(), c.after);
    // A gain that is cut short still raises one event, even at INT_MAX, where the balance does not
    // move.
    EXPECT_EQ(w.raised.size(), c.amount >= 0 ? 1u : 0u);
    if (*c.logged) {
      EXPECT_TRUE(w.f.Logged(c.logged));
    }
  }
}

// A gain shows as one "+N" label that collects gains less than a second apart; the balance beside
// it catches up when the label has played out, and a later gain makes a new label.
TEST(CoinManager, GainsCollectInOnePlusLabelAndTheBalanceCatchesUpWhenItEnds) {
  Wallet w(40);
  eng::Object* screens = w.f.world->CreateObject("Screens");
  UIManager* ui = screens->AddComponent<UIManager>();
  ui->coinTMP.Reset(w.f.world->CreateObject("Coin Label")->AddComponent<eng::ui::Text>());
  ui->coinTMP->text = "40";
  int made = 0;
  ui->addCoinUIPrefab = [&](eng::Transform*) {
    ++made;
    eng::Object* label = w.f.world->CreateObject("Plus Label");
    auto* plus = label->AddComponent<AddCoinUI>();
    plus->coinTMP.Reset(label->AddComponent<eng::ui::Text>());
    return plus;
  };
  w.f.Frames(1);

  w.coins->AddCoin(10, false);
  w.f.Seconds(0.5);
  w.coins->AddCoin(10, false);
  ASSERT_TRUE(ui->AddCoinUIInstance);
  EXPECT_EQ(ui->AddCoinUIInstance->coinTMP->text, "+20");
  EXPECT_EQ(ui->coinTMP->text, "40") << "the balance waits for the label";
  // Now 1.3 s after the first gain but 0.8 s after the second: the balance still waits, so the
  // second gain restarted the label's time.
  w.f.Seconds(0.8);
  EXPECT_EQ(ui->coinTMP->text, "40");
  // 1.2 s after the second gain the label is gone and 40 + 20 shows.
  w.f.Seconds(0.4);
  EXPECT_EQ(ui->coinTMP->text, "60");
  EXPECT_FALSE(ui->AddCoinUIInstance);
  EXPECT_EQ(made, 1);

  w.coins->AddCoin(100, false);
  ASSERT_TRUE(ui->AddCoinUIInstance);
  EXPECT_EQ(ui->AddCoinUIInstance->coinTMP->text, "+100");
  EXPECT_EQ(made, 2);
  w.f.Seconds(1.2);
  EXPECT_EQ(ui->coinTMP->text, "160");

  // A withdrawal shows the balance at once.
  EXPECT_TRUE(w.coins->WithdrawCoin(60));
  // No frame runs between the withdrawal and this check.
  EXPECT_EQ(ui->coinTMP->text, "100");
}

}  // namespace
