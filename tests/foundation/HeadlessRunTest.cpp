#include <gtest/gtest.h>

#include <filesystem>

#include "tests/foundation/FreshRecord.hpp"
#include "tests/foundation/GameFixture.hpp"

namespace {

using Vornik::JsonDataSaveLoadManager;

// What a first run leaves: the fresh level-0 record, with the auto-balance record the start
// routine made.
std::string FirstRunFile() {
  std::string text = qvtest::kFreshLevel0;
  const std::string from = R"("CurrentAutoBalance":{"HasData":false)";
  text.replace(text.find(from), from.size(), R"("CurrentAutoBalance":{"HasData":true)");
  return text;
}

TEST(HeadlessRun, AFreshFolderStartsTheGameAndQuitLeavesTheFreshLevel0Record) {
  qvtest::GameFixture f;
  Vornik::RegisterGame(*f.world, {true});
  f.Seconds(5);
  EXPECT_EQ(f.ActiveScene(), Vornik::kGameSceneName);
  EXPECT_FALSE(SceneTransition::isFadeIn);
  // Written with the chapter map when the game scene starts, before the start routine's later steps.
  EXPECT_EQ(f.Read("Game_data.json"), qvtest::kFreshLevel0);
  EXPECT_TRUE(std::filesystem::exists(f.File("Map_data.json")));
  f.NewRun();
  EXPECT_EQ(f.Read("Game_data.json"), FirstRunFile());
}

TEST(HeadlessRun, ASecondRunReadsTheRecordBackAndStartsAtTheSavedLevel) {
  qvtest::GameFixture f;
  Vornik::RegisterGame(*f.world, {true});
  f.Seconds(3);
  JsonDataSaveLoadManager::GameData->CurrentLevelData = Vornik::LevelData(3, 3, 0);  // as a won level leaves it
  f.NewRun();

  Vornik::RegisterGame(*f.world);  // the terms were accepted in the first run
  f.Seconds(3);
  EXPECT_EQ(f.ActiveScene(), Vornik::kGameSceneName);
  EXPECT_EQ(Vornik::GameManager::Instance()->LevelLabelText(), "Level 3");
  EXPECT_EQ(JsonDataSaveLoadManager::GameData->CurrentLevelData->LevelNO, 3);
}

TEST(HeadlessRun, ATruncatedSaveIsMovedAsideLoggedAndTheGameStillStarts) {
  qvtest::GameFixture f;
  f.Write("Game_data.json", std::string(qvtest::kFreshLevel0).substr(0, 200));
  Vornik::RegisterGame(*f.world, {true});
  f.Seconds(3);
  EXPECT_EQ(f.ActiveScene(), Vornik::kGameSceneName);
  EXPECT_TRUE(f.Logged("Game_data.json cannot be parsed"));
  int aside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(f.folder))
    if (entry.path().filename().string().rfind("Game_data.json.corrupt-", 0) == 0) ++aside;
  EXPECT_EQ(aside, 1);  // the chapter map writes a fresh game at the scene start; the truncated bytes stay aside
}

}  // namespace
