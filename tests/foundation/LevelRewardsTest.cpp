// The rewards of a won level that come without the win screen: the free cat of level 5 and the
// body's free tiers of the boss levels 10, 20 and 30, in a first game only, each with its
// analytics; a free tier never takes back a bought one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Storage.hpp"
#include "engine/net/Analytics.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "progression/ShopManager.hpp"
#include "progression/UpgradeManagerVAR2.hpp"
#include "progression/shop/ShopCatalog.hpp"
#include "services/AnalyticsManager.hpp"
#include "services/LumaroIntegration.hpp"
#include "tests/foundation/GameFixture.hpp"

namespace {

using L = ItemLevelType;

struct Win {
  qvtest::GameFixture f;
  Vornik::GameManager* game = nullptr;
  ShopManager* shop = nullptr;
  UpgradeManagerVAR2* upgrades = nullptr;

  Win(int level, bool newGamePlus) {
    Vornik::JsonDataSaveLoadManager::GameData.emplace();
    Vornik::JsonDataSaveLoadManager::GameData->CurrentLevelData = Vornik::LevelData(level, level, 0);
    if (newGamePlus) eng::Storage::SetInt(Vornik::GameManager::newGameKey, 5);
    // The developer's fast win: the level's rewards without the screens.
    eng::Storage::SetInt(Vornik::GameManager::FastWinPrefsKey, 1);
    eng::Object* managers = f.world->CreateObject("Managers");
    game = managers->AddComponent<Vornik::GameManager>();
    shop = managers->AddComponent<ShopManager>();
    upgrades = managers->AddComponent<UpgradeManagerVAR2>();
    shop->Items = ShopCatalog::Items();
    f.world->CreateObject("Analytics")->AddComponent<AnalyticsManager>();
    LumaroIntegration::Start();
    eng::Analytics::ClearRecorded();
  }
  static bool Sent(const std::string& name, const std::string& value) {
    for (const auto& r : eng::Analytics::recorded()) {
      if (r.name != name) continue;
      for (const auto& [key, v] : r.params)
        if (std::holds_alternative<std::string>(v) && std::get<std::string>(v) == value) return true;
    }
    return false;
  }
  static L SavedBody() {
    for (const auto& item : Vornik::JsonDataSaveLoadManager::GameData->LifetimeUpgradedItemsData.UpgradedItems)
      if (item.ItemTypeEnum == GameItemTypeEnum::Body) return item.LevelTypeEnum;
    return static_cast<L>(-1);
  }
};

TEST(LevelRewards, TheFreeCatAndTheFreeBodyTiersOfAFirstGame) {
  struct Case {
    int level;
    bool newGamePlus;
    bool cat;
    int body;  // -1: no body tier stored
  };
  const Case cases[] = {{5, false, true, -1},  {5, true, false, -1},  {10, false, false, 1}, {20, false, false, 2},
                        {30, false, false, 3}, {10, true, false, -1}, {11, false, false, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + (c.newGamePlus ? " new game+" : ""));
    Win w(c.level, c.newGamePlus);
    w.game->GameCompleted();
    EXPECT_EQ(w.shop->Items[1].IsPurchased, c.cat);
    EXPECT_FALSE(w.shop->Items[1].IsSelected);
    EXPECT_EQ(Win::Sent("unlock", "Pilot_1"), c.cat);
    EXPECT_EQ(static_cast<int>(Win::SavedBody()), c.body);
    EXPECT_EQ(Win::Sent("transaction", "boss_level"), c.body >= 0);
    if (c.body >= 0) {
      EXPECT_TRUE(Win::Sent("upgrade", "Body"));
      EXPECT_TRUE(Win::Sent("upgrade", std::string(ItemLevelTypeName(static_cast<L>(c.body)))));
    }
  }
}

// The body bought to Gold before level 10 keeps Gold when level 10 gives its free Iron.
TEST(LevelRewards, TheFreeIronOfLevelTenNeverTakesBackABoughtGold) {
  Win w(10, false);
  w.upgrades->UpgradeLifetimeItem(GameItemTypeEnum::Body, L::Gold);
  w.game->GameCompleted();
  EXPECT_EQ(Win::SavedBody(), L::Gold);
  EXPECT_TRUE(w.f.Logged("Body keeps its lifetime tier Gold over Iron"));
}

}  // namespace
