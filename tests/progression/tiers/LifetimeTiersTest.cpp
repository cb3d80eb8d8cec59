#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Storage.hpp"
#include "engine/net/Analytics.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "progression/UpgradeManagerVAR2.hpp"
#include "progression/UpgradePanelButtonsManager.hpp"
#include "progression/tiers/UpgradeItemMultiplier.hpp"
#include "tests/foundation/GameFixture.hpp"

namespace {

using T = GameItemTypeEnum;
using L = ItemLevelType;
using Vornik::GameManager;
using Vornik::JsonDataSaveLoadManager;

struct Tiers {
  qvtest::GameFixture f;
  UpgradeManagerVAR2* upgrades = nullptr;

  explicit Tiers(int level, bool newGamePlus = false) {
    JsonDataSaveLoadManager::GameData.emplace();
    JsonDataSaveLoadManager::GameData->CurrentLevelData = Vornik::LevelData(0, level, 0);
    if (newGamePlus) eng::Storage::SetInt(GameManager::newGameKey, 5);
    upgrades = f.world->CreateObject("Tiers")->AddComponent<UpgradeManagerVAR2>();
  }
  static UpgradeManagerVAR2::UpgradeData& Saved() { return JsonDataSaveLoadManager::GameData->LifetimeUpgradedItemsData; }
  static L SavedTier(T type) {
    for (const auto& item : Saved().UpgradedItems)
      if (item.ItemTypeEnum == type) return item.LevelTypeEnum;
    return static_cast<L>(-1);
  }
};

// The cap and the next-step test agree over the levels where the cap changes, in a first game and
// in new game+, for every tier.
TEST(LifetimeTiers, CapAndNextStepByLevelTierAndNewGamePlus) {
  struct Case {
    int level;
    bool newGamePlus;
    L cap;
    bool next[kItemLevelTypeCount];  // Plastic, Iron, Gold, Diamond
  };
  const Case cases[] = {
      {0, false, L::Iron, {true, false, false, true}},     {5, false, L::Iron, {true, false, false, true}},
      {6, false, L::Gold, {true, true, false, true}},      {10, false, L::Gold, {true, true, false, true}},
      {11, false, L::Diamond, {true, true, true, true}},   {0, true, L::Diamond, {true, true, true, true}},
      {5, true, L::Diamond, {true, true, true, true}},     {6, true, L::Diamond, {true, true, true, true}},
      {10, true, L::Diamond, {true, true, true, true}},    {11, true, L::Diamond, {true, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + (c.newGamePlus ? " new game+" : ""));
    Tiers t(c.level, c.newGamePlus);
    EXPECT_EQ(UpgradeManagerVAR2::GetMaxLevelType(), c.cap);
    for (int tier = 0; tier < kItemLevelTypeCount; ++tier) {
      GamePanelButtonData entry;
      entry.LevelType = static_cast<L>(tier);
      EXPECT_EQ(UpgradePanelButtonsManager::IsNextLevelAvailable(entry), c.next[tier])
          << ItemLevelTypeName(entry.LevelType);
    }
  }
}

TEST(LifetimeTiers, TheLiveListHoldsOneEntryPerTypeAndLoadOverlaysTheSavedTiers) {
  Tiers t(3);
  ASSERT_EQ(t.upgrades->CurrentUpgradedItemsData.size(), static_cast<size_t>(kGameItemTypeCount));
  Tiers::Saved() = UpgradeManagerVAR2::UpgradeData(true);
  Tiers::Saved().UpgradedItems = {{T::Gun, L::Gold, 0}, {static_cast<T>(77), L::Iron, 0}};
  t.upgrades->LoadData();
  EXPECT_EQ(t.upgrades->CurrentUpgradedItemsData.size(), static_cast<size_t>(kGameItemTypeCount));
  EXPECT_EQ(t.upgrades->CurrentTier(T::Gun), L::Gold);
  EXPECT_EQ(t.upgrades->CurrentTier(T::Wheel), L::Plastic);
}

// A saved tier that is no tier (a hand-edited or corrupt file) is skipped and logged, and the
// type keeps the tier it had; at level 0 nothing is loaded.
TEST(LifetimeTiers, LoadSkipsASavedTierOutsidePlasticToDiamond) {
  struct Case {
    int level;
    int savedTier;
    L expected;
    bool logged;
  };
  const Case cases[] = {{4, 7, L::Plastic, true}, {4, -1, L::Plastic, true}, {4, 3, L::Diamond, false},
                        {0, 2, L::Plastic, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " tier " + std::to_string(c.savedTier));
    Tiers t(c.level);
    Tiers::Saved() = UpgradeManagerVAR2::UpgradeData(true);
    Tiers::Saved().UpgradedItems = {{T::Block, static_cast<L>(c.savedTier), 0}};
    t.upgrades->LoadData();
    EXPECT_EQ(t.upgrades->CurrentTier(T::Block), c.expected);
    EXPECT_EQ(t.f.Logged("is no tier"), c.logged);
  }
}

// A step stores its tier; a tier beyond Diamond stores nothing and a lower tier never replaces a
// higher one (the free Iron of level 10 must not take back a bought Gold). Both are logged.
TEST(LifetimeTiers, AStepNeverStoresBeyondDiamondNorLowersAStoredTier) {
  struct Case {
    const char* name;
    std::vector<L> steps;
    L stored;
    const char* logged;
  };
  const Case cases[] = {
      {"first step", {L::Iron}, L::Iron, ""},
      {"bought gold, then the free iron", {L::Iron, L::Gold, L::Iron}, L::Gold, "keeps its lifetime tier Gold over Iron"},
      {"beyond diamond", {L::Diamond, static_cast<L>(4)}, L::Diamond, "beyond Diamond"},
      {"the same tier again", {L::Gold, L::Gold}, L::Gold, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tiers t(12);
    for (L step : c.steps) t.upgrades->UpgradeLifetimeItem(T::Body, step);
    EXPECT_TRUE(Tiers::Saved().HasData);
    EXPECT_EQ(Tiers::Saved().UpgradedItems.size(), 1u);
    EXPECT_EQ(Tiers::SavedTier(T::Body), c.stored);
    EXPECT_EQ(t.upgrades->CurrentTier(T::Body), c.stored);
    if (*c.logged) {
      EXPECT_TRUE(t.f.Logged(c.logged));
    }
  }
}

TEST(LifetimeTiers, MultiplierPriceRoundsHalvesToEvenAndIsZeroForAMissingTier) {
  UpgradeItemMultiplier prices;
  prices.multiplierValues = {{L::Iron, 2.5f}, {L::Gold, 0.125f}, {L::Iron, 9}};
  EXPECT_EQ(prices.GetPrice(L::Iron, 100), 250);     // the first entry of the tier
  EXPECT_EQ(prices.GetPrice(L::Gold, 100), 12);      // 12.5 to the even 12
  EXPECT_EQ(prices.GetPrice(L::Gold, 300), 38);      // 37.5 to the even 38
  EXPECT_EQ(prices.GetPrice(L::Plastic, 100), 0);
}

}  // namespace
