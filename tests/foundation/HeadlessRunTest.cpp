#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/render/Texture.hpp"
#include "tests/foundation/FreshRecord.hpp"
#include "tests/foundation/GameFixture.hpp"

namespace {

using Vornik::JsonDataSaveLoadManager;

// The fresh level-0 record as a first run leaves it: the first preset's truck on the grid with
// the inventory it drew its parts from, and, once the start routine has run, its auto-balance
// record; everything else as fresh.
void ExpectFirstRunRecord(const std::string& text, bool autoBalanceMade) {
  nlohmann::json record = nlohmann::json::parse(text);
  nlohmann::json fresh = nlohmann::json::parse(qvtest::kFreshLevel0);
  const nlohmann::json preset =
      nlohmann::json::parse(std::ifstream(std::string(QV_SOURCE_DIR) + "/content/Player_Databases/1_player.json"));
  EXPECT_EQ(record["GridData"], preset["PlayerItems"]);
  EXPECT_TRUE(record["Panel"]["HasData"].get<bool>());
  fresh["CurrentAutoBalance"]["HasData"] = autoBalanceMade;
  for (const char* key : {"GridData", "Panel"}) {
    record.erase(key);
    fresh.erase(key);
  }
  EXPECT_EQ(record, fresh);
}

TEST(HeadlessRun, AFreshFolderStartsTheGameAndQuitLeavesTheFreshLevel0Record) {
  qvtest::GameFixture f;
  Vornik::RegisterGame(*f.world, {true});
  f.Seconds(5);
  EXPECT_EQ(f.ActiveScene(), Vornik::kGameSceneName);
  EXPECT_FALSE(SceneTransition::isFadeIn);
  // Written when the first truck is laid out, before the start routine's later steps.
  ExpectFirstRunRecord(f.Read("Game_data.json"), false);
  EXPECT_TRUE(std::filesystem::exists(f.File("Map_data.json")));
  f.NewRun();
  ExpectFirstRunRecord(f.Read("Game_data.json"), true);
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

// Every load builds the same screens: once the first has drawn their pictures, a load hands the
// drawing device no new texture or mesh to keep. Textures and meshes are numbered as they are
// made, so a picture made before and one after tell how many came in between.
TEST(HeadlessRun, AReloadOfTheGameSceneMakesNoNewTexturesOrMeshes) {
  qvtest::GameFixture f;
  Vornik::JsonData saved;
  saved.CurrentLevelData = Vornik::LevelData(12, 12, 1);  // the strip with its cards is shown
  ASSERT_TRUE(DataSaveLoad::SaveIntoJsonFile(saved, "Game_data"));
  Vornik::RegisterGame(*f.world, {true});
  f.Seconds(4);
  ASSERT_EQ(f.ActiveScene(), Vornik::kGameSceneName);
  auto madeDuringALoad = [&] {
    const uint64_t before = eng::Texture2D(1, 1).gpuId();
    f.world->LoadScene(Vornik::kGameSceneName);
    f.Seconds(2);
    return eng::Texture2D(1, 1).gpuId() - before - 1;
  };
  madeDuringALoad();
  EXPECT_EQ(madeDuringALoad(), 0u);
}

}  // namespace
