#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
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
      {"an order naming a chapter twice",
       R"({"ShuffledEnemyIDList":[],"ChaptersOrder":[0,1,0],"Chapters":[)" + chapter + "," + chapter + "]}",
       "names chapter 0 twice"},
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

// The map and the saved level are two files: a kill between their writes must never leave the
// map ahead of the level. At every moment of a boss win's saves the map on disk is at most behind
// the saved level, and the next start brings it to the chapter that holds the level.
TEST(MapManager, AtEveryMomentOfAWinsSavesTheMapIsNeverAheadOfTheSavedLevel) {
  using Files = std::map<std::string, std::string>;
  std::vector<Files> moments;
  {
    Map m(LevelData(10, 10, 0));
    m.map->Setup();
    const auto look = [&m] {
      Files files;
      for (const auto& entry : std::filesystem::directory_iterator(m.f.folder))
        files[entry.path().filename().string()] = m.f.Read(entry.path().filename().string());
      return files;
    };
    eng::BeforeDataFolderChange = [&] { moments.push_back(look()); };
    m.map->UnlockTheNextLevel();
    eng::BeforeDataFolderChange = nullptr;
    moments.push_back(look());
  }

  for (size_t i = 0; i < moments.size(); ++i) {
    SCOPED_TRACE("moment " + std::to_string(i));
    Map start(LevelData(0, 0, 0));
    for (const auto& [name, bytes] : moments[i]) start.f.Write(name, bytes);
    JsonDataSaveLoadManager::GameData.reset();
    JsonDataSaveLoadManager::LoadGameDataFromJsonFile();
    const int level = Map::Level().LevelNO;
    LevelScriptableData onDisk;
    ASSERT_TRUE(eng::JsonFile::Load(LevelScriptableData::FileName, onDisk));
    EXPECT_LE(onDisk.Chapters[static_cast<size_t>(onDisk.ChaptersOrder.front())].EntryLevelNo, level);
    start.map->Setup();
    EXPECT_EQ(start.Chapter(0).EntryLevelNo, level == 10 ? 1 : 11);
    EXPECT_EQ(MapManager::GetCurrentEnemyID(), start.Chapter(0).EnemIDs[static_cast<size_t>((level - 1) % 10)]);
  }
}

// A map a chapter ahead of the saved level (left by a kill between the two writes of an older
// game) starts again from the authored database, brought up to the level: its chapter holds the
// level and the level fights its own enemy. Behind the level, the chapters are renewed up to it.
TEST(MapManager, AMapAheadOfOrBehindTheSavedLevelIsBroughtToTheChapterThatHoldsIt) {
  struct Case {
    const char* what;
    LevelData written, saved;
    int entry;
    const char* logged;
  };
  const Case cases[] = {
      {"a chapter ahead", {11, 11, 1}, {10, 10, 0}, 1, "the map starts again from the default database"},
      {"three chapters ahead", {38, 38, 3}, {5, 5, 0}, 1, "the map starts again from the default database"},
      {"a chapter behind", {10, 10, 0}, {11, 11, 1}, 11, "its chapters are renewed up to it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string mapText;
    {
      Map before(LevelData(1, 1, 0));
      before.map->Setup();
      // Won up to the level, boss level by boss level.
      while (Map::Level().LevelNO < c.written.LevelNO) {
        const int boss = (Map::Level().LevelNO + 9) / 10 * 10;
        Map::Level().LevelNO = std::min(boss, c.written.LevelNO);
        if (boss < c.written.LevelNO) before.map->UnlockTheNextLevel();
      }
      mapText = before.f.Read("Map_data.json");
    }
    Map m(c.saved);
    m.f.Write("Map_data.json", mapText);
    m.map->Setup();
    EXPECT_TRUE(m.f.Logged(c.logged));
    EXPECT_EQ(m.Chapter(0).EntryLevelNo, c.entry);
    EXPECT_EQ(MapManager::GetCurrentEnemyID(), c.saved.LevelNO);  // the plain run: enemy n on level n
    LevelScriptableData written;
    ASSERT_TRUE(eng::FromJson(m.f.Read("Map_data.json"), written, "file"));
    EXPECT_EQ(written.Chapters[static_cast<size_t>(written.ChaptersOrder.front())].EntryLevelNo, c.entry);
  }
}

// A new game takes the authored chapters as they stand, whatever the map had become, queues the
// plain enemy run above the last of them and writes the map.
TEST(MapManager, ANewGameTakesTheAuthoredChaptersQueuesThePlainRunAndWritesTheMap) {
  Map m(LevelData(10, 10, 0));
  m.map->Setup();
  m.map->UnlockTheNextLevel();  // the first chapter renewed as the topmost one
  m.Db().ShuffledEnemyIDList = {3, 4};
  m.map->SetupNewGame();
  const LevelScriptable& authored = m.map->DefaultDatabase();
  EXPECT_EQ(m.Db().ChaptersOrder, authored.ChaptersOrder);
  EXPECT_EQ(eng::ToJson(m.Db().Chapters), eng::ToJson(authored.Chapters));
  std::vector<int> plainRun;
  for (int id = 81; id <= 110; ++id) plainRun.push_back(id);
  EXPECT_EQ(m.Db().ShuffledEnemyIDList, plainRun);
  EXPECT_EQ(m.f.Read("Map_data.json"), eng::ToJson(static_cast<const LevelScriptableData&>(LevelScriptableData{m.Db()})));
}

// A saved map whose first chapter lost its prizes takes every chapter's prizes from the authored
// database; one that kept them keeps its own.
TEST(MapManager, AMapWithoutPrizesTakesTheAuthoredOnes) {
  for (const bool prizesKept : {false, true}) {
    SCOPED_TRACE(prizesKept ? "prizes kept" : "prizes lost");
    LevelScriptableData saved;
    {
      Map before(LevelData(3, 3, 0));
      before.map->Setup();
      static_cast<LevelScriptable&>(saved) = before.Db();
    }
    ASSERT_FALSE(saved.Chapters.front().LevelsPrizeData.empty());
    for (ChapterData& chapter : saved.Chapters) {
      chapter.LevelsPrizeData.clear();
      if (prizesKept) chapter.LevelsPrizeData.push_back({1, LevelPrizeType::CoinBag, T::Block, true});
    }
    Map m(LevelData(3, 3, 0));
    m.f.Write("Map_data.json", eng::ToJson(saved));
    m.map->Setup();
    const std::vector<ChapterData>& authored = m.map->DefaultDatabase().Chapters;
    ASSERT_EQ(m.Db().Chapters.size(), authored.size());
    for (size_t i = 0; i < authored.size(); ++i)
      EXPECT_EQ(eng::ToJson(m.Db().Chapters[i].LevelsPrizeData),
                eng::ToJson(prizesKept ? saved.Chapters[i].LevelsPrizeData : authored[i].LevelsPrizeData))
          << i;
  }
}

// A map file far larger than any real one (a sound map, then 192 MB more) is refused unread as no
// usable map: logged, kept aside whole, and the default map serves the saved level.
TEST(MapManager, AMapFileFarLargerThanAnyRealOneIsRefusedUnread) {
  const std::string text =
      R"({"ShuffledEnemyIDList":[],"ChaptersOrder":[0],"Chapters":[{"ChapterName":"Big","ChapterId":0,)"
      R"("EntryLevelNo":1,"EnemIDs":[41,42,43,44,45,46,47,48,49,50],"BonusItem":0,"BossItem":0,)"
      R"("LifetimeUpgradeItems":[],"PrizeItems":[],"SpecialLevelsData":[],"LevelsPrizeData":[]}]})";
  constexpr std::uintmax_t kSize = std::uintmax_t{192} << 20;
  Map m(LevelData(3, 3, 0));
  m.f.Write("Map_data.json", text);
  std::filesystem::resize_file(m.f.File("Map_data.json"), kSize);  // a sparse tail of NUL bytes
  m.map->Setup();
  EXPECT_TRUE(m.f.Logged("holds " + std::to_string(kSize) + " bytes, more than the " +
                         std::to_string(eng::kMaxDataFileBytes)));
  EXPECT_EQ(MapManager::GetCurrentEnemyID(), 3);
  EXPECT_EQ(m.Db().Chapters.size(), 8u);
  std::vector<std::uintmax_t> aside;
  for (const auto& entry : std::filesystem::directory_iterator(m.f.folder))
    if (entry.path().filename().string().rfind("Map_data.json.corrupt-", 0) == 0) aside.push_back(entry.file_size());
  EXPECT_EQ(aside, std::vector<std::uintmax_t>{kSize});
  EXPECT_LT(std::filesystem::file_size(m.f.File("Map_data.json")), eng::kMaxDataFileBytes);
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
