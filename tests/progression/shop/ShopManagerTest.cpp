/*
 * Checks the shop's rules by driving a real ShopManager in a fresh game world: purchases with
 * coins, purchases by watched ads, saving and loading, level locks and notify marks. A test builds
 * a Shop with a chosen balance and level, calls the manager as a button or a finished ad would,
 * then reads the outcome from the live items, the saved record, the card widgets, the log or the
 * recorded analytics events. The save data, the key storage and the recorded events are global, so
 * the set-up of Shop has to come before a test prepares or reads them. A card has to be linked
 * before LoadData if its texts are to be checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Storage.hpp"
#include "engine/net/Analytics.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Selectable.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "opponents/CharacterSelectSystem.hpp"
#include "progression/CoinManager.hpp"
#include "progression/ShopManager.hpp"
#include "progression/shop/ShopCatalog.hpp"
#include "progression/shop/UIShopItem.hpp"
#include "services/AnalyticsManager.hpp"
#include "services/LumaroIntegration.hpp"
#include "tests/foundation/GameFixture.hpp"

namespace {

using A = AdRewardType;
using Vornik::JsonDataSaveLoadManager;
using Vornik::QV::Manager::CoinManager;

// The pointers refer to components created in f's world and are not deleted here. coins stays null
// when the Shop is built without a wallet.
struct Shop {
  qvtest::GameFixture f;
  ShopManager* shop = nullptr;
  CoinManager* coins = nullptr;
  CharacterSelectSystem* seat = nullptr;

  explicit Shop(int balance, int level = 13, bool wallet = true) {
    // The save record is replaced before the first component is added, so a component that reads
    // it while being created finds this balance and level and nothing left by an earlier test.
    JsonDataSaveLoadManager::GameData.emplace();
    JsonDataSaveLoadManager::GameData->CurrentLevelData = Vornik::LevelData(0, level, 0);
    JsonDataSaveLoadManager::GameData->CoinData.Coin = balance;
    eng::Object* managers = f.world->CreateObject("Managers");
    managers->AddComponent<Vornik::GameManager>();
    shop = managers->AddComponent<ShopManager>();
    if (wallet) coins = managers->AddComponent<CoinManager>();
    seat = f.world->CreateObject("Seat")->AddComponent<CharacterSelectSystem>();
    shop->Items = ShopCatalog::Items();
    shop->BonusLevelItems = ShopCatalog::BonusLevelItems();
    f.world->CreateObject("Analytics")->AddComponent<AnalyticsManager>();
    LumaroIntegration::Start();
    // Cleared as the last step, so event counts start from the test's own actions and not from
    // what the set-up recorded.
    eng::Analytics::ClearRecorded();
  }
  // A card for the item, with its texts and panels, as the shop screen makes them.
  UIShopItem* Card(int id) {
    eng::Object* o = f.world->CreateObject("Card " + std::to_string(id));
    auto* card = o->AddComponent<UIShopItem>();
    auto part = [&](const char* name) { return f.world->CreateObject(name, &o->transform()); };
    card->adWatchedTMP = part("Ads")->AddComponent<eng::ui::Text>();
    card->coinPriceTMP = part("Price")->AddComponent<eng::ui::Text>();
    card->selected = part("Selected");
    card->giveCoinPanel = part("Coin Panel");
    card->watchAdPanel = part("Ad Panel");
    card->selectButton = part("Select")->AddComponent<eng::ui::Button>();
    // This link is how the manager reaches the card from the item. The id is used as an unchecked
    // position in Items, so it must lie within the catalog.
    shop->Items[static_cast<size_t>(id)].UIShop.object = o;
    return card;
  }
  ShopData& Item(int id) { return shop->Items[static_cast<size_t>(id)]; }
  static int Balance() { return JsonDataSaveLoadManager::GameData->CoinData.Coin; }
  static const std::vector<ShopData>& Saved() { return JsonDataSaveLoadManager::GameData->CurrentPurchasedShopItemsData.PurchasedItems; }
  // Searches by ID and not by position, and gives null when the record has no such item. The
  // pointer goes into the saved vector, so look it up again after any call that may rewrite the
  // record.
  static const ShopData* SavedItem(int id) {
    for (const ShopData& s : Saved())
      if (s.ID == id) return &s;
    return nullptr;
  }
  static size_t Events(const std::string& name) {
    const auto& all = eng::Analytics::recorded();
    return static_cast<size_t>(std::count_if(all.begin(), all.end(), [&](const auto& r) { return r.name == name; }));
  }
  // Gives the ID only when exactly one item of the kind is selected. Otherwise the result is
  // negative and tells the count: none gives -1, two give -3, so a double selection can't pass for
  // a valid ID.
  int Selected(ShopData::ShopItemTypeEnum kind) const {
    int id = -1, count = 0;
    for (const ShopData& item : shop->Items)
      if (item.ShopItemType == kind && item.IsSelected) {
        id = item.ID;
        ++count;
      }
    return count == 1 ? id : -count - 1;
  }
};

TEST(ShopCatalog, FifteenItemsByPositionWithTheStartingPilotAndSkinOwnedAndSelected) {
  const std::vector<ShopData> items = ShopCatalog::Items();
  ASSERT_EQ(items.size(), 15u);
  for (size_t i = 0; i < items.size(); ++i) {
    const ShopData& item = items[i];
    EXPECT_EQ(item.ID, static_cast<int>(i));
    // Going from index to reward type and back must return the same index, or an ad or a tap would
    // act on another item.
    EXPECT_EQ(ShopManager::GetIndexByAdrewardType(ShopManager::GetAdRewardTypeByIndex(item.ID)), item.ID);
    const bool skin = i >= 6 && i <= 11;
    EXPECT_EQ(item.ShopItemType == ShopData::ShopItemTypeEnum::Skin, skin) << i;
    EXPECT_EQ(item.IsPurchased, i == 0 || i == 6) << i;
    EXPECT_EQ(item.IsSelected, i == 0 || i == 6) << i;
    // The two starting items are owned already, so the limits on price and ad count don't apply to
    // them.
    if (item.IsPurchased) continue;
    if (item.IsReward) {
      EXPECT_TRUE(item.RewardMaxCount >= 2 && item.RewardMaxCount <= 5) << i;
    } else {
      EXPECT_TRUE(item.Price >= 500 && item.Price <= 3000) << i;
    }
  }
  for (int bonus : {2, 8, 10, 12, 14}) EXPECT_TRUE(items[static_cast<size_t>(bonus)].IsReward) << bonus;
  EXPECT_EQ(ShopManager::GetIndexByAdrewardType(A::ClaimMultiplier), -1);
}

// A double tap on a price pays once; the balance equal to the price buys and leaves nothing.
TEST(ShopManager, ACoinPurchaseChargesOnceAndSelectsTheItem) {
  // Item 1 costs exactly 500. The first tap leaves 0, so a second charge would fail for lack of
  // coins as well; the log line below is what shows that the second tap stopped because the item
  // was already bought.
  Shop s(500);
  s.shop->CoinButtonClicked(A::Pilot_1);
  s.shop->CoinButtonClicked(A::Pilot_1);
  EXPECT_EQ(Shop::Balance(), 0);
  EXPECT_TRUE(s.Item(1).IsPurchased);
  EXPECT_EQ(s.Selected(ShopData::ShopItemTypeEnum::Pilot), 1);
  EXPECT_EQ(CharacterSelectSystem::SelectedPlayerCharacter(), CharacterTypeEnum::cat);
  EXPECT_EQ(Shop::Events("unlock"), 1u);
  EXPECT_EQ(Shop::Events("transaction"), 1u);
  EXPECT_TRUE(s.f.Logged("bought already; nothing changes and nothing is charged"));
}

TEST(ShopManager, NoCoinsNoWalletNoPurchase) {
  {
    // One coin short of the price of 500.
    Shop s(499);
    s.shop->CoinButtonClicked(A::Pilot_1);
    EXPECT_FALSE(s.Item(1).IsPurchased);
    EXPECT_EQ(Shop::Balance(), 499);
  }
  {
    // The wallet refuses (here: there is none): nothing is bought for free.
    Shop s(5000, 13, false);
    s.shop->CoinButtonClicked(A::Pilot_1);
    EXPECT_FALSE(s.Item(1).IsPurchased);
    EXPECT_EQ(Shop::Events("unlock"), 0u);
    EXPECT_TRUE(s.f.Logged("the item is not bought"));
  }
}

// Every change reaches the saved record at once, without a later selection to carry it.
TEST(ShopManager, EveryChangeIsInTheSavedRecord) {
  Shop s(3000);
  s.shop->UnlockItem(A::Pilot_3);
  ASSERT_NE(Shop::SavedItem(3), nullptr);
  EXPECT_TRUE(Shop::SavedItem(3)->IsPurchased);
  s.shop->RewardedAdCompleted(A::Pilot_5);
  ASSERT_NE(Shop::SavedItem(5), nullptr);
  EXPECT_EQ(Shop::SavedItem(5)->RewardCurrentCount, 1);
  s.shop->CoinButtonClicked(A::Skin_1);
  EXPECT_TRUE(Shop::SavedItem(7)->IsPurchased);
  EXPECT_TRUE(Shop::SavedItem(7)->IsSelected);
  // Selecting skin 7 must also clear skin 6, the starting one, in the record, or a later load
  // would find two selected skins.
  EXPECT_FALSE(Shop::SavedItem(6)->IsSelected);
  EXPECT_EQ(Shop::Saved().size(), 15u);
}

// An ad for an item already bought, or for a kind that names no item, changes nothing: no
// un-buying, no count toward item 0, no switch back to the first pilot.
TEST(ShopManager, AnAdForABoughtItemOrForNoItemOnlyLogs) {
  // Pilot_0 is owned from the start, ClaimMultiplier maps to index -1, and Pilot_3 is bought and
  // selected just below.
  const A kinds[] = {A::Pilot_0, A::ClaimMultiplier, A::Pilot_3};
  for (A kind : kinds) {
    SCOPED_TRACE(std::string(AdRewardTypeName(kind)));
    Shop s(0);
    s.Item(3).IsPurchased = true;
    // With pilot 3 selected beforehand, an unwanted switch back to pilot 0 becomes visible.
    s.shop->SelectItem(s.Item(3), false, false);
    eng::Analytics::ClearRecorded();
    s.shop->RewardedAdCompleted(kind);
    EXPECT_TRUE(s.Item(0).IsPurchased);
    EXPECT_TRUE(s.Item(3).IsPurchased);
    EXPECT_EQ(s.Item(0).RewardCurrentCount, 0);
    EXPECT_EQ(s.Selected(ShopData::ShopItemTypeEnum::Pilot), 3);
    EXPECT_EQ(Shop::Events("unlock"), 0u);
  }
}

TEST(ShopManager, AdsCountUpThenBuyAndSelect) {
  // Level 40 is well past the lock on bonus item 2, so the card shows the ad count and not the
  // level text.
  Shop s(0, 40);
  UIShopItem* card = s.Card(2);
  s.shop->LoadData();
  EXPECT_EQ(card->adWatchedTMP->text, "0/3 ADS WATCHED");
  s.shop->RewardedAdCompleted(A::Pilot_2);
  s.shop->RewardedAdCompleted(A::Pilot_2);
  EXPECT_EQ(card->adWatchedTMP->text, "2/3 ADS WATCHED");
  EXPECT_FALSE(s.Item(2).IsPurchased);
  s.shop->RewardedAdCompleted(A::Pilot_2);
  EXPECT_TRUE(s.Item(2).IsPurchased);
  EXPECT_EQ(s.Selected(ShopData::ShopItemTypeEnum::Pilot), 2);
  EXPECT_TRUE(card->selected->activeSelf());
  EXPECT_FALSE(card->watchAdPanel->activeSelf());
  EXPECT_EQ(Shop::Events("unlock"), 1u);
}

TEST(ShopManager, ABonusRewardBuysItsItemWithoutSelectingIt) {
  Shop s(0, 26);
  s.shop->RewardedAdCompleted(A::BonusReward_Skin_2);
  EXPECT_TRUE(s.Item(8).IsPurchased);
  EXPECT_FALSE(s.Item(8).IsSelected);
  EXPECT_EQ(s.Selected(ShopData::ShopItemTypeEnum::Skin), 6);
}

// A saved ID the shop has no item of is skipped, and the rest of the saved state is restored.
TEST(ShopManager, LoadSkipsASavedIdThatNamesNoItem) {
  Shop s(0);
  std::vector<ShopData> saved = ShopCatalog::Items();
  saved[6].IsSelected = false;
  saved[9].IsPurchased = true;
  saved[9].IsSelected = true;
  // The extra entry in front shifts the others by one, so skin 9 now sits at position 10. It is
  // restored only if loading matches by ID and carries on after the unknown 40.
  saved.insert(saved.begin(), saved[3]);
  saved.front().ID = 40;
  JsonDataSaveLoadManager::GameData->CurrentPurchasedShopItemsData.PurchasedItems = saved;
  s.shop->LoadData();
  EXPECT_TRUE(s.f.Logged("names ID 40"));
  EXPECT_TRUE(s.Item(9).IsPurchased);
  EXPECT_TRUE(s.Item(9).IsSelected);
}

TEST(ShopManager, BonusItemsAreLockedUpToTheirLevelOutsideNewGamePlus) {
  struct Case {
    int level;
    bool newGamePlus;
    const char* text;
  };
  // Item 2 is still locked at level 15 and opens at 16; in new game+ it is open at 15 already. The
  // new game+ case stands last, so its stored key can't reach the other two.
  const Case cases[] = {{15, false, "Level 15 Reward"}, {16, false, "0/3 ADS WATCHED"}, {15, true, "0/3 ADS WATCHED"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + (c.newGamePlus ? " new game+" : ""));
    if (c.newGamePlus) eng::Storage::SetInt(Vornik::GameManager::newGameKey, 5);
    Shop s(0, c.level);
    // Stored again after the set-up, so the key is in place when LoadData runs even if building
    // the Shop reset the storage.
    if (c.newGamePlus) eng::Storage::SetInt(Vornik::GameManager::newGameKey, 5);
    UIShopItem* card = s.Card(2);
    s.shop->LoadData();
    EXPECT_EQ(card->adWatchedTMP->text, c.text);
    // The select button stays off in all three cases, since an open item still has to be bought
    // with ads.
    EXPECT_EQ(card->selectButton->interactable, false);
  }
}

TEST(ShopManager, NotifyIconsLightOnlyBelowTheBalanceAndTheTutorialShowsOnceAtLevelSix) {
  struct Case {
    int balance;
    int level;
    bool pilots, skins, tutorial;
  };
  // The cheapest coin pilot costs 500 and the cheapest coin skin 800.
  const Case cases[] = {{500, 6, false, false, true}, {501, 7, true, false, false}, {801, 13, true, true, false}};
  // A balance of 500 could buy the pilot but lights no mark, because the price must be below the
  // balance; 501 lights pilots, and 801 lights skins too.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.balance));
    Shop s(c.balance, c.level);
    s.shop->pilotNotifyIcon = s.f.world->CreateObject("pilots mark");
    s.shop->skinNotifyICon = s.f.world->CreateObject("skins mark");
    s.shop->shopButtonNotifyIcon = s.f.world->CreateObject("shop mark");
    s.shop->shopTutorial = s.f.world->CreateObject("tutorial");
    // Hidden first, so finding it active afterwards proves that the check turned it on.
    s.shop->shopTutorial->SetActive(false);
    s.shop->CheckForAvailablePriceForNotify();
    EXPECT_EQ(s.shop->pilotNotifyIcon->activeSelf(), c.pilots);
    EXPECT_EQ(s.shop->skinNotifyICon->activeSelf(), c.skins);
    EXPECT_EQ(s.shop->shopButtonNotifyIcon->activeSelf(), c.pilots || c.skins);
    EXPECT_EQ(s.shop->shopTutorial->activeSelf(), c.tutorial);
    // The first case stores 1 and the next expects 0, so this relies on each Shop starting without
    // the key.
    EXPECT_EQ(eng::Storage::GetInt(ShopManager::kShopHasShownKey, 0), c.tutorial ? 1 : 0);
  }
}

}  // namespace
