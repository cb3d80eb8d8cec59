#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Content.hpp"
#include "engine/core/Random.hpp"
#include "foundation/AutoBalanceManager.hpp"
#include "progression/MapManager.hpp"
#include "tests/foundation/GameFixture.hpp"

namespace {

using Vornik::JsonDataSaveLoadManager;
using Vornik::LevelData;
using T = GameItemTypeEnum;

// The game scene's managers at a saved level, on the shipped level database.
struct Map {
  qvtest::GameFixture f;
  MapManager* map = nullptr;

  explicit Map(LevelData level = LevelData(1, 1, 0)) {
    eng::Content::SetRoot(std::string(QV_SOURCE_DIR) + "/content");
    JsonDataSaveLoadManager::GameData.emplace();
    JsonDataSaveLoadManager::GameData->CurrentLevelData = level;
    eng::Object* managers = f.world->CreateObject("Managers");
    auto* balance = managers->AddComponent<Vornik::AutoBalanceManager>();
    balance->definedSimpleItems = {T::Body, T::Block, T::Wheel};
    balance->definedWeaponItems = {T::Gun, T::Spear};
    map = managers->AddComponent<MapManager>();
  }
  static LevelData& Level() { return *JsonDataSaveLoadManager::GameData->CurrentLevelData; }
  LevelScriptable& Db() { return map->levelDatabase; }
  const ChapterData& Chapter(size_t orderIndex) { return Db().Chapters[static_cast<size_t>(Db().ChaptersOrder[orderIndex])]; }
  std::vector<std::string> Aside() const {
    std::vector<std::string> bytes;
    for (const auto& entry : std::filesystem::directory_iterator(f.folder))
      if (entry.path().filename().string().rfind("Map_data.json.corrupt-", 0) == 0)
        bytes.push_back(f.Read(entry.path().filename().string()));
    return bytes;
  }
};

TEST(MapManager, TheShippedDatabaseGivesEveryLevelItsOwnEnemyAndAWinMovesOneLevelOn) {
  {
    Map tutorial(LevelData(0, 0, 0));
    tutorial.map->Setup();
    EXPECT_EQ(MapManager::GetCurrentEnemyID(), 0);
  }
  struct Case {
    LevelData won, next;
    int currentSlot, nextSlot, chapterChange;
  };
  const Case cases[] = {
      {{0, 0, 0}, {1, 1, 0}, -1, 0, 0},
      {{9, 9, 0}, {10, 10, 0}, 8, 9, 0},
      {{10, 10, 0}, {11, 11, 1}, 9, 0, 1},
      {{14, 14, 1}, {15, 15, 1}, 3, 4, 0},
      {{70, 70, 7}, {71, 71, 0}, 9, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.won.LevelNO);
    Map at(c.won);
    at.map->Setup();
    EXPECT_EQ(MapManager::GetCurrentEnemyID(), c.won.LevelNO);
    at.map->UnlockTheNextLevel();
    EXPECT_EQ(Map::Level().LevelNO, c.next.LevelNO);
    EXPECT_EQ(Map::Level().EnemyDataIndex, c.next.EnemyDataIndex);
    EXPECT_EQ(Map::Level().ChapterId, c.next.ChapterId);
    EXPECT_EQ(at.map->uiMap_Current_LevelId, c.currentSlot);
    EXPECT_EQ(at.map->uiMap_Next_LevelId, c.nextSlot);
    EXPECT_EQ(at.map->uiMap_chapterId, c.chapterChange);
    EXPECT_EQ(MapManager::GetCurrentEnemyID(), c.next.LevelNO);  // the plain run: enemy n on level n
  }
}

TEST(MapManager, AWinOnLevelTenRenewsTheFirstChapterAboveTheLastAndWritesTheMap) {
  Map m(LevelData(10, 10, 0));
  m.map->Setup();
  EXPECT_EQ(m.Chapter(7).EntryLevelNo, 71);
  m.map->UnlockTheNextLevel();
  EXPECT_EQ(m.Db().ChaptersOrder.back(), 0);
  EXPECT_EQ(m.Db().ChaptersOrder.front(), 1);
  const ChapterData& renewed = m.Db().Chapters[0];
  EXPECT_EQ(renewed.EntryLevelNo, 81);
  EXPECT_EQ(renewed.EnemIDs, (std::vector<int>{81, 82, 83, 84, 85, 86, 87, 88, 89, 90}));
  EXPECT_EQ(Map::Level().ChapterId, 1);
  EXPECT_EQ(m.map->DefaultDatabase().Chapters[0].EntryLevelNo, 1);  // the live map holds copies
  EXPECT_EQ(m.f.Read("Map_data.json"), eng::ToJson(static_cast<const LevelScriptableData&>(
                                            LevelScriptableData{m.Db()})));
  EXPECT_EQ(JsonDataSaveLoadManager::HasUnsavedChanges(), false);  // written together with the game
}

// Ten ids are taken as they stand; nine are dropped for a shuffled queue whose slots keep bosses on
// slot 9 and bonus opponents on slot 4.
TEST(MapManager, AShortQueueIsReplacedByAShuffleThatKeepsBossAndBonusSlots) {
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    eng::Random::InitState(seed);
    Map m;
    m.map->Setup();
    m.Db().ShuffledEnemyIDList = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    m.map->GenerateNewChapter();
    EXPECT_EQ(m.Chapter(7).EnemIDs, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_TRUE(m.Db().ShuffledEnemyIDList.empty());

    m.Db().ShuffledEnemyIDList = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    m.map->GenerateNewChapter();
    std::vector<int> queue = m.Chapter(7).EnemIDs;
    queue.insert(queue.end(), m.Db().ShuffledEnemyIDList.begin(), m.Db().ShuffledEnemyIDList.end());
    ASSERT_EQ(queue.size(), 110u);
    for (size_t p = 0; p < queue.size(); ++p) {
      if (p % 10 == 4) {
        EXPECT_EQ(queue[p] % 10, 5) << p;
      }
      if (p % 10 == 9) {
        EXPECT_EQ(queue[p] % 10, 0) << p;
      }
    }
    std::set<int> ids(queue.begin(), queue.end());
    EXPECT_EQ(ids.size(), 110u);
    EXPECT_TRUE(*ids.rbegin() <= 110 && *ids.begin() >= 0);
    EXPECT_EQ(std::count_if(ids.begin(), ids.end(), [](int id) { return id % 10 == 0; }), 11);
  }
}

TEST(MapManager, RenewedChaptersCarryTrapSetsAndPrizesAsTheirLevelsAllow) {
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(seed);
    eng::Random::InitState(seed);
    Map m(LevelData(10, 10, 0));
    m.map->Setup();
    for (ChapterData& chapter : m.Db().Chapters) chapter.LevelsPrizeData.clear();  // no items box before
    std::vector<T> boxes;
    for (int chapters = 0; chapters < 6; ++chapters) {
      m.map->UnlockTheNextLevel();
      const ChapterData& renewed = m.Chapter(m.Db().ChaptersOrder.size() - 1);
      const int e = renewed.EntryLevelNo;
      for (int n = e; n < e + 10; ++n) {
        const auto set = std::find_if(renewed.SpecialLevelsData.begin(), renewed.SpecialLevelsData.end(),
                                      [n](const SpecialLevelData& s) { return s.SpecialLevelNo == n; });
        if (n % 10 == 0) {
          EXPECT_EQ(set, renewed.SpecialLevelsData.end()) << n;
          continue;
        }
        ASSERT_NE(set, renewed.SpecialLevelsData.end()) << n;
        EXPECT_EQ(set->SpecialLevelType, SpecialLevelEnumType::None);
        const size_t traps = set->RampDataList.size() + set->RocketDataList.size() + set->IceDataList.size() +
                             set->MudDataList.size() + set->SpikeDataList.size() + set->SpringDataList.size();
        EXPECT_LE(traps, n % 10 == 5 ? 0u : 4u) << n;
        for (const auto& ramp : set->RampDataList) EXPECT_TRUE(ramp.IsRandomPos && ramp.ID >= 0 && ramp.ID < 4);
        for (const auto& mud : set->MudDataList) EXPECT_TRUE(mud.IsRandomPos && mud.ID >= 0 && mud.ID < 3);
      }
      for (const BetweenLevelsPrizeData& prize : renewed.LevelsPrizeData) {
        EXPECT_NE(prize.LevelIndex, 4);
        EXPECT_NE(prize.LevelIndex, 9);
        EXPECT_FALSE(prize.IsDone);
        if (prize.PrizeType == LevelPrizeType::ItemsBox)
          boxes.push_back(prize.PrizePanelItemType);
        else
          EXPECT_EQ(prize.PrizePanelItemType, T::Block);
      }
      Map::Level().LevelNO = m.Chapter(0).EntryLevelNo + 9;  // on to the chapter's boss level
    }
    ASSERT_GE(boxes.size(), 6u);
    for (size_t i = 0; i < boxes.size(); ++i) {
      const bool weapon = boxes[i] == T::Gun || boxes[i] == T::Spear;
      EXPECT_EQ(weapon, i % 3 != 0) << i;  // a simple part, two weapons, a simple part, ...
    }
  }
}

// The saved map reads back and is written again byte for byte, in its own layout.
TEST(MapManager, MapDataReadsBackAndIsWrittenAgainByteForByte) {
  const std::string text =
      R"({"ShuffledEnemyIDList":[33,7],"ChaptersOrder":[1,0],"Chapters":[)"
      R"({"ChapterName":"Top","ChapterId":0,"EntryLevelNo":11,"EnemIDs":[11,12,13,14,15,16,17,18,19,20],)"
      R"("BonusItem":4,"BossItem":5,"LifetimeUpgradeItems":[],"PrizeItems":[{"LevelNo":3,"ItemType":2}],)"
      R"("SpecialLevelsData":[],"LevelsPrizeData":[{"LevelIndex":0,"PrizeType":0,"PrizePanelItemType":3,"IsDone":false}]},)"
      R"({"ChapterName":"Now","ChapterId":1,"EntryLevelNo":1,"EnemIDs":[1,2,3,4,5,6,7,8,9,10],)"
      R"("BonusItem":0,"BossItem":0,"LifetimeUpgradeItems":[],"PrizeItems":[],)"
      R"("SpecialLevelsData":[{"SpecialLevelNo":3,"SpecialLevelType":2,"RampDataList":[{"ID":1,"IsRandomPos":false,)"
      R"("Pos":{"x":1.5,"y":-2.0,"z":0.0}}],"RocketDataList":[],"IceDataList":[],"MudDataList":[],)"
      R"("SpikeDataList":[],"SpringDataList":[{"ID":0,"IsRandomPos":true,"Pos":{"x":0.0,"y":0.0,"z":0.0}}]}],)"
      R"("LevelsPrizeData":[{"LevelIndex":7,"PrizeType":1,"PrizePanelItemType":5,"IsDone":true}]}]})";
  Map m(LevelData(3, 3, 0));
  m.f.Write("Map_data.json", text);
  m.map->Setup();
  EXPECT_EQ(MapManager::GetCurrentEnemyID(), 3);
  EXPECT_EQ(m.f.Read("Map_data.json"), text);
  EXPECT_EQ(m.Db().Chapters[1].LevelsPrizeData[0].ToString(),
            "Level Index: 7, Prize Type: ItemsBox, Is Done = True, Prize Item Type: Spear");
}

// A file that holds no usable map is kept aside, logged, and the map starts from the default
// database; the game goes on at its saved level.
TEST(MapManager, AMapFileWithoutAUsableMapIsSetAsideAndTheDefaultMapServes) {
  const std::string chapter =
      R"({"ChapterName":"A","ChapterId":0,"EntryLevelNo":1,"EnemIDs":[1,2,3,4,5,6,7,8,9,10],"BonusItem":0,)"
      R"("BossItem":0,"LifetimeUpgradeItems":[],"PrizeItems":[],"SpecialLevelsData":[],"LevelsPrizeData":[]})";
  const std::string shortChapter =
      R"({"ChapterName":"A","ChapterId":0,"EntryLevelNo":1,"EnemIDs":[1,2,3,4,5,6,7,8,9],"BonusItem":0,)"
      R"("BossItem":0,"LifetimeUpgradeItems":[],"PrizeItems":[],"SpecialLevelsData":[],"LevelsPrizeData":[]})";
  struct Case {
    const char* what;
    std::string text;
    const char* logged;
  };
  const Case cases[] = {
      {"no chapters", R"({"ShuffledEnemyIDList":[],"ChaptersOrder":[],"Chapters":[]})", "no chapters"},
      {"an order naming a missing chapter", R"({"ShuffledEnemyIDList":[],"ChaptersOrder":[0,3],"Chapters":[)" + chapter + "]}",
       "names chapter 3"},
      {"nine enemy ids", R"({"ShuffledEnemyIDList":[],"ChaptersOrder":[0],"Chapters":[)" + shortChapter + "]}",
       "9 enemy ids"},
      {"a truncated file", (R"({"ShuffledEnemyIDList":[],"ChaptersOrder":[0],"Chapters":[)" + chapter).substr(0, 90),
       "cannot be parsed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Map m(LevelData(23, 23, 2));
    m.f.Write("Map_data.json", c.text);
    m.map->Setup();
    EXPECT_TRUE(m.f.Logged(c.logged));
    EXPECT_EQ(m.Aside(), std::vector<std::string>{c.text});
    EXPECT_EQ(m.Db().Chapters.size(), 8u);
    EXPECT_EQ(MapManager::GetCurrentEnemyID(), 23);  // the map is brought up to the saved level
    EXPECT_EQ(m.Chapter(0).EntryLevelNo, 21);
    LevelScriptableData written;
    ASSERT_TRUE(eng::FromJson(m.f.Read("Map_data.json"), written, "file"));
    EXPECT_TRUE(written.UnusableReason().empty());
  }
}

TEST(MapManager, WithoutALevelDatabaseTheSavedEnemyStandsAndWinsStillCount) {
  Map m(LevelData(10, 10, 0));
  m.map->defaultLevelDatabaseAsset = "Databases/NoSuchDatabase";
  m.map->Setup();
  EXPECT_TRUE(m.f.Logged("NoSuchDatabase"));
  EXPECT_EQ(MapManager::GetCurrentEnemyID(), 10);
  m.map->UnlockTheNextLevel();
  EXPECT_EQ(Map::Level().LevelNO, 11);
  EXPECT_EQ(Map::Level().ChapterId, 1);
  m.map->TryLoadSpecialLevels();
}

}  // namespace

namespace {

TEST(MapManager, ATruncatedMapFileIsSetAsideAndTheGameStillStarts) {
  qvtest::GameFixture f;
  eng::Content::SetRoot(std::string(QV_SOURCE_DIR) + "/content");
  const std::string truncated = R"({"ShuffledEnemyIDList":[81,82],"ChaptersOrder":[0,1],"Chap)";
  f.Write("Map_data.json", truncated);
  Vornik::RegisterGame(*f.world, {true});
  f.Seconds(3);
  EXPECT_EQ(f.ActiveScene(), Vornik::kGameSceneName);
  EXPECT_TRUE(f.Logged("the map starts from the default database"));
  ASSERT_NE(MapManager::Instance(), nullptr);
  EXPECT_EQ(MapManager::Instance()->levelDatabase.Chapters.size(), 8u);
}

}  // namespace
