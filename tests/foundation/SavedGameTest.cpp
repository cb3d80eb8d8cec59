#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "foundation/JsonData.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "foundation/LoadingManager.hpp"
#include "tests/foundation/FreshRecord.hpp"
#include "tests/foundation/GameFixture.hpp"

namespace {

using Vornik::JsonData;
using Vornik::JsonDataSaveLoadManager;
using Vornik::LevelData;

TEST(SavedGame, AFreshRecordIsWrittenInTheFileLayoutAndReadsBackAsLevel0) {
  JsonData fresh;
  EXPECT_FALSE(fresh.CurrentLevelData.has_value());
  EXPECT_FALSE(fresh.UpgradedButtonsData.Buttons.has_value());
  const std::string text = eng::ToJson(fresh);
  EXPECT_EQ(text, qvtest::kFreshLevel0);  // no current level is written as a zeroed one

  JsonData back;
  ASSERT_TRUE(eng::FromJson(text, back, "test"));
  ASSERT_TRUE(back.CurrentLevelData.has_value());
  EXPECT_EQ(back.CurrentLevelData->LevelNO, 0);
  EXPECT_EQ(back.CurrentLevelData->EnemyDataIndex, 0);
  ASSERT_TRUE(back.UpgradedButtonsData.Buttons.has_value());
  EXPECT_TRUE(back.UpgradedButtonsData.Buttons->empty());
  EXPECT_EQ(eng::ToJson(back), text);
}

TEST(SavedGame, RecordsKeepTheirValuesEnumsAsNumbersAndVectorsAsObjects) {
  JsonData game;
  game.CurrentLevelData = LevelData(4, 25, 2);
  GridItemData part;
  part.ItemType = GameItemTypeEnum::Rocket;
  part.LevelType = ItemLevelType::Gold;
  part.GridPoint = {2.5f, 1.5f, 0};
  game.GridData = GameItemsGridData(true);
  game.GridData.Data.push_back(part);
  game.EnemyDecreaseHPPercent = 25;
  const std::string text = eng::ToJson(game);
  EXPECT_NE(text.find(R"("GridData":{"HasData":true,"Data":[{"ItemType":15,"LevelType":2,"GridPoint":{"x":2.5,"y":1.5,"z":0.0},"Rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0})"),
            std::string::npos)
      << text;
  JsonData back;
  ASSERT_TRUE(eng::FromJson(text, back, "test"));
  EXPECT_EQ(back.CurrentLevelData->LevelNO, 25);
  EXPECT_EQ(back.CurrentLevelData->ChapterId, 2);
  ASSERT_EQ(back.GridData.Data.size(), 1u);
  EXPECT_EQ(back.GridData.Data[0].ItemType, GameItemTypeEnum::Rocket);
  EXPECT_FLOAT_EQ(back.EnemyDecreaseHPPercent, 25);
}

TEST(SavedGame, LevelRules) {
  struct Case {
    int level;
    bool newGame;
    bool boss, bonus, firstOfChapter, characterChange;
  };
  const Case cases[] = {
      {0, false, false, false, false, false}, {1, false, false, false, false, false},
      {5, false, false, true, false, false},  {5, true, false, true, false, true},
      {6, false, false, false, false, true},  {10, false, true, false, false, true},
      {11, false, false, false, true, true},  {15, false, false, true, false, true},
      {20, false, true, false, false, true},  {21, false, false, false, true, true},
      {50, false, true, false, false, true},  {1, true, false, false, false, true},
  };
  qvtest::GameFixture f;
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + (c.newGame ? " new game+" : ""));
    if (c.newGame)
      eng::Storage::SetInt(Vornik::GameManager::newGameKey, 5);
    else
      eng::Storage::DeleteKey(Vornik::GameManager::newGameKey);
    const LevelData level(0, c.level, 0);
    EXPECT_EQ(level.IsBossLevel(), c.boss);
    EXPECT_EQ(level.IsBonusLevel(), c.bonus);
    EXPECT_EQ(level.IsFirstLevelOfChapter(), c.firstOfChapter);
    EXPECT_EQ(level.IsEnemyCharacterChangeLevel(), c.characterChange);
  }
}

// Pause and quit notices against the two scenes, one manager in each. A step is "pause",
// "resume", "quit", "@loading" / "@game" (the active scene), "no record", "break disk" / "mend
// disk" (writes fail / work). writes lists, for each pause and quit in order, whether it wrote.
TEST(SavedGame, PauseAndQuitSaveDecisions) {
  struct Case {
    const char* name;
    std::vector<std::string> steps;
    std::vector<bool> writes;
  };
  const Case cases[] = {
      {"twice paused, written once", {"@game", "pause", "pause"}, {true, false}},
      {"pause resume pause writes twice", {"@game", "pause", "resume", "pause"}, {true, true}},
      {"quit after a pause writes nothing more", {"@game", "pause", "quit"}, {true, false}},
      {"quit alone writes", {"@game", "quit"}, {true}},
      {"the loading scene never writes", {"@loading", "pause", "quit", "@game", "pause"}, {false, false, true}},
      {"no record, nothing to write", {"@game", "no record", "pause", "quit"}, {false, false}},
      {"a failed write is tried again", {"@game", "break disk", "pause", "mend disk", "pause"}, {false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qvtest::GameFixture f;
    for (const char* scene : {Vornik::kLoadingSceneName, Vornik::kGameSceneName}) {
      eng::World::RegisterScene(scene, scene == std::string(Vornik::kGameSceneName) ? 1 : 0, [](eng::World& w) {
        w.CreateObject("Save Manager")->AddComponent<JsonDataSaveLoadManager>();
      });
    }
    JsonDataSaveLoadManager::GameData = JsonData{};
    const std::string file = f.File("Game_data.json");
    std::vector<bool> writes;
    for (const std::string& step : c.steps) {
      if (step == "@loading") f.world->LoadSceneNow(Vornik::kLoadingSceneName);
      if (step == "@game") f.world->LoadSceneNow(Vornik::kGameSceneName);
      if (step == "no record") JsonDataSaveLoadManager::GameData.reset();
      if (step == "break disk") std::filesystem::create_directories(file + "/blocked");
      if (step == "mend disk") std::filesystem::remove_all(file);
      if (step == "resume") f.world->SendApplicationPause(false);
      if (step == "pause" || step == "quit") {
        if (std::filesystem::is_regular_file(file)) std::filesystem::remove(file);
        if (step == "pause")
          f.world->SendApplicationPause(true);
        else
          f.world->SendApplicationQuit();
        writes.push_back(std::filesystem::is_regular_file(file));
      }
    }
    EXPECT_EQ(writes, c.writes);
  }
}

TEST(SavedGame, ATruncatedFileIsMovedAsideTheBackupIsReadAndNothingIsLost) {
  qvtest::GameFixture f;
  JsonData good;
  good.CurrentLevelData = LevelData(7, 7, 0);
  good.CoinData.Coin = 420;
  JsonDataSaveLoadManager::GameData = good;
  ASSERT_TRUE(JsonDataSaveLoadManager::SaveGameDataToJson());
  good.CoinData.Coin = 500;
  JsonDataSaveLoadManager::GameData = good;
  ASSERT_TRUE(JsonDataSaveLoadManager::SaveGameDataToJson());  // the 420 copy is now the backup
  const std::string full = f.Read("Game_data.json");
  f.Write("Game_data.json", full.substr(0, full.size() / 2));  // a write cut short

  JsonDataSaveLoadManager::GameData.reset();
  JsonDataSaveLoadManager::LoadGameDataFromJsonFile();
  ASSERT_TRUE(JsonDataSaveLoadManager::GameData);
  EXPECT_EQ(JsonDataSaveLoadManager::GameData->CoinData.Coin, 420);
  EXPECT_TRUE(f.Logged("cannot be parsed"));
  bool keptAside = false;
  for (const auto& entry : std::filesystem::directory_iterator(f.folder))
    if (entry.path().filename().string().rfind("Game_data.json.corrupt-", 0) == 0) keptAside = true;
  EXPECT_TRUE(keptAside);
}

TEST(SavedGame, ReloadingTheLoadingSceneWritesUnsavedChangesBeforeReading) {
  qvtest::GameFixture f;
  JsonDataSaveLoadManager::LoadGameDataFromJsonFile();  // no file: a fresh record
  JsonDataSaveLoadManager::GameData->CurrentLevelData = LevelData(3, 3, 0);
  JsonDataSaveLoadManager::GameData->CoinData.Coin = 250;  // won since the last save
  EXPECT_TRUE(JsonDataSaveLoadManager::HasUnsavedChanges());

  JsonDataSaveLoadManager::LoadGameDataFromJsonFile();  // as a new load of the loading scene does
  EXPECT_EQ(JsonDataSaveLoadManager::GameData->CoinData.Coin, 250);
  EXPECT_FALSE(JsonDataSaveLoadManager::HasUnsavedChanges());
  JsonData onDisk;
  ASSERT_TRUE(eng::JsonFile::Load("Game_data", onDisk));
  EXPECT_EQ(onDisk.CoinData.Coin, 250);

  // The developer level jump writes the file itself, then reloads the loading scene: the file it
  // wrote is read, not overwritten by the record in memory.
  JsonDataSaveLoadManager::GameData->CoinData.Coin = 260;  // unsaved again
  JsonData jumped;
  jumped.CurrentLevelData = LevelData(30, 30, 2);
  ASSERT_TRUE(DataSaveLoad::SaveIntoJsonFile(jumped, "Game_data"));
  JsonDataSaveLoadManager::LoadGameDataFromJsonFile();
  EXPECT_EQ(JsonDataSaveLoadManager::GameData->CurrentLevelData->LevelNO, 30);
  EXPECT_EQ(JsonDataSaveLoadManager::GameData->CoinData.Coin, 0);
  ASSERT_TRUE(eng::JsonFile::Load("Game_data", onDisk));
  EXPECT_EQ(onDisk.CurrentLevelData->LevelNO, 30);
}

// The file loses the record during the run (damaged, emptied or removed by something else): a
// reload of the loading scene keeps the newer record in memory, not the older backup or a fresh
// game, and puts it back on disk.
TEST(SavedGame, AReloadAfterTheFileWasLostKeepsTheRecordInMemory) {
  const char* const cases[] = {"damaged", "emptied", "removed"};
  for (const std::string how : cases) {
    SCOPED_TRACE(how);
    qvtest::GameFixture f;
    JsonDataSaveLoadManager::LoadGameDataFromJsonFile();
    JsonDataSaveLoadManager::GameData->CoinData.Coin = 100;
    ASSERT_TRUE(JsonDataSaveLoadManager::SaveGameDataToJson());
    JsonDataSaveLoadManager::GameData->CoinData.Coin = 200;
    ASSERT_TRUE(JsonDataSaveLoadManager::SaveGameDataToJson());  // the 100 copy is the backup
    if (how == "damaged") f.Write("Game_data.json", R"({"CoinDa)");
    if (how == "emptied") f.Write("Game_data.json", "");
    if (how == "removed") std::filesystem::remove(f.File("Game_data.json"));

    JsonDataSaveLoadManager::LoadGameDataFromJsonFile();
    EXPECT_EQ(JsonDataSaveLoadManager::GameData->CoinData.Coin, 200);
    JsonData onDisk;
    ASSERT_TRUE(eng::JsonFile::Load("Game_data", onDisk));
    EXPECT_EQ(onDisk.CoinData.Coin, 200);
    EXPECT_FALSE(JsonDataSaveLoadManager::HasUnsavedChanges());
  }
}

TEST(SavedGame, SaveIntoJsonFileWithAnEmptyNameTouchesNothing) {
  qvtest::GameFixture f;
  EXPECT_FALSE(DataSaveLoad::SaveIntoJsonFile(JsonData{}, ""));
  EXPECT_TRUE(std::filesystem::is_empty(f.folder));
  EXPECT_FALSE(DataSaveLoad::ReadFromJson<JsonData>("Game_data").has_value());  // missing: none
  f.Write("Game_data.json", "");
  EXPECT_FALSE(DataSaveLoad::ReadFromJson<JsonData>("Game_data").has_value());  // empty: none
}

// A level-7 game with 420 coins, as a good earlier save.
std::string Level7With420Coins() {
  JsonData game;
  game.CurrentLevelData = LevelData(7, 7, 0);
  game.CoinData.Coin = 420;
  return eng::ToJson(game);
}

std::vector<std::string> KeptAside(const qvtest::GameFixture& f) {
  std::vector<std::string> kept;
  for (const auto& entry : std::filesystem::directory_iterator(f.folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("Game_data.json.corrupt-", 0) == 0) kept.push_back(f.Read(name));
  }
  return kept;
}

// Starts the game on the files as they are, plays a few seconds and quits, as the player would;
// the run's log.
std::vector<std::string> PlayAFewSecondsAndQuit(qvtest::GameFixture& f) {
  Vornik::RegisterGame(*f.world, {true});
  f.Seconds(4);
  EXPECT_EQ(f.ActiveScene(), Vornik::kGameSceneName);
  std::vector<std::string> log = f.log;
  f.NewRun();
  return log;
}

// A file that parses but holds nothing of the record (no key read: empty, another file's record,
// every value of the wrong type) is no saved game: the backup is read, and the backup survives the
// next save.
TEST(SavedGame, AFileWithNoUsableKeyGivesWayToTheBackupAndNeverReplacesIt) {
  const char* const cases[] = {
      "{}",
      R"({"int":{"terms_accepted":2},"float":{},"string":{}})",
      R"({"CurrentLevelData":7,"CoinData":"420","NoAds":0,"Details":{},"PlayerPresetIndex":"1"})",
  };
  for (const std::string text : cases) {
    SCOPED_TRACE(text);
    qvtest::GameFixture f;
    f.Write("Game_data.json", text);
    f.Write("Game_data.json.bak", Level7With420Coins());
    Vornik::RegisterGame(*f.world, {true});
    ASSERT_TRUE(JsonDataSaveLoadManager::GameData);
    EXPECT_EQ(JsonDataSaveLoadManager::GameData->CoinData.Coin, 420);
    EXPECT_EQ(JsonDataSaveLoadManager::GameData->CurrentLevelData->LevelNO, 7);
    EXPECT_TRUE(f.Logged("Game_data.json"));
    f.NewRun();
    PlayAFewSecondsAndQuit(f);

    JsonData onDisk, backup;
    ASSERT_TRUE(eng::FromJson(f.Read("Game_data.json"), onDisk, "file"));
    ASSERT_TRUE(eng::FromJson(f.Read("Game_data.json.bak"), backup, "backup"));
    EXPECT_EQ(onDisk.CoinData.Coin, 420);
    EXPECT_EQ(backup.CoinData.Coin, 420);
    EXPECT_EQ(KeptAside(f), std::vector<std::string>{text});
  }
}

// A record with one fault (a flipped bit in a key name will do) is not trusted over a sound
// backup: the backup is read, the faulty file kept aside, both logged, and the progress of the
// backup goes on. Without a sound backup the faulty record is read as far as it goes (the faulty
// field at its default, logged with the file's name). Either way the faulty text never becomes
// the backup.
TEST(SavedGame, ARecordWithAFaultGivesWayToASoundBackupAndIsNeverMadeTheBackup) {
  JsonData level8;
  level8.CurrentLevelData = LevelData(8, 8, 0);
  level8.CoinData.Coin = 500;
  const std::string good = eng::ToJson(level8);
  const auto flip = [&good](const char* key, const char* flipped) {
    std::string text = good;
    text.replace(text.find(key), std::string(key).size(), flipped);
    return text;
  };
  struct Case {
    const char* what;
    std::string text;
    bool backup;
    int level, coins;    // read
    const char* logged;  // names the fault
  };
  const Case cases[] = {
      {"a flipped bit in the level's key", flip("CurrentLevelData", "CurrentLevelEata"), true, 7, 420,
       "CurrentLevelEata is no key"},
      {"a flipped byte in the coins' key", flip(R"("Coin":)", R"("Coio":)"), true, 7, 420, "CoinData.Coin"},
      {"garbage after a NUL byte", good + std::string("\0garbage", 8), true, 7, 420, "after the record"},
      {"a flipped byte in the coins' key, no backup", flip(R"("Coin":)", R"("Coio":)"), false, 8, 0, "CoinData.Coin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qvtest::GameFixture f;
    f.Write("Game_data.json", c.text);
    if (c.backup) f.Write("Game_data.json.bak", Level7With420Coins());
    const std::vector<std::string> log = PlayAFewSecondsAndQuit(f);
    const auto logged = [&log](const std::string& part) {
      return std::any_of(log.begin(), log.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(logged("Game_data.json: ") && logged(c.logged));
    EXPECT_EQ(logged("Game_data.json.bak is sound and is read instead"), c.backup);

    JsonData onDisk;
    ASSERT_TRUE(eng::FromJson(f.Read("Game_data.json"), onDisk, "file"));
    EXPECT_EQ(onDisk.CurrentLevelData->LevelNO, c.level);
    EXPECT_EQ(onDisk.CoinData.Coin, c.coins);
    JsonData backupRead;
    ASSERT_TRUE(eng::FromJson(f.Read("Game_data.json.bak"), backupRead, "backup"));
    EXPECT_EQ(backupRead.CurrentLevelData->LevelNO, c.level);
    EXPECT_NE(f.Read("Game_data.json.bak"), c.text);
    EXPECT_EQ(KeptAside(f), std::vector<std::string>{c.text});
  }
}

// Numbers that index tables later are bounded when the record is read, each with a log line.
TEST(SavedGame, LevelNumbersOutsideTheirRangeReadAsZero) {
  struct Case {
    LevelData saved, read;
    const char* logged;
  };
  const Case cases[] = {
      {{-2147483647 - 1, 12, 1}, {0, 12, 1}, "EnemyDataIndex"},
      {{4, -1, 3}, {4, 0, 3}, "LevelNO"},
      {{4, 40, 8}, {4, 40, 0}, "ChapterId"},
      {{4, 40, -1}, {4, 40, 0}, "ChapterId"},
      {{0, 2147483647, 7}, {0, 2147483647, 7}, nullptr},
  };
  for (const Case& c : cases) {
    qvtest::GameFixture f;
    JsonData game;
    game.CurrentLevelData = c.saved;
    f.Write("Game_data.json", eng::ToJson(game));
    JsonDataSaveLoadManager::LoadGameDataFromJsonFile();
    const LevelData& read = *JsonDataSaveLoadManager::GameData->CurrentLevelData;
    SCOPED_TRACE(eng::ToJson(c.saved));
    EXPECT_EQ(read.EnemyDataIndex, c.read.EnemyDataIndex);
    EXPECT_EQ(read.LevelNO, c.read.LevelNO);
    EXPECT_EQ(read.ChapterId, c.read.ChapterId);
    if (c.logged) {
      EXPECT_TRUE(f.Logged(std::string("CurrentLevelData.") + c.logged));
    }
  }
}

}  // namespace
