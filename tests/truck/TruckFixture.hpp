#pragma once
// A fresh World on a virtual clock with a fresh saved game, for the truck tests.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Content.hpp"
#include "engine/core/Files.hpp"
#include "engine/core/Storage.hpp"
#include "engine/core/World.hpp"
#include "foundation/DeveloperOptions.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "progression/BattleQuestManager.hpp"
#include "truck/parts/GameItem.hpp"
#include "truck/driving/TruckPhysicsSettings.hpp"

namespace trucktest {

// Each coordinate of a vector within a tolerance of the expected one.
inline void ExpectVectorNear(eng::Vector3 actual, eng::Vector3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A part of a saved build at a cell.
struct Cell {
  GameItemTypeEnum type;
  int x, y;
};

class TruckFixture : public ::testing::Test {
 protected:
  TruckFixture() {
    // A data folder of its own: the game scene writes the chapter map when it starts.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = std::filesystem::temp_directory_path() /
             ("qv-truck-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    eng::DataFolder::SetPath(folder.string());
    eng::Storage::ResetForTests();
    eng::Content::SetRoot(std::string(QV_SOURCE_DIR) + "/content");
    Vornik::JsonDataSaveLoadManager::GameData.emplace();
    BattleQuestManager::IsQuestEnable = false;
    Vornik::DeveloperOptions::ResetForTests();
    Vornik::QV::Truck::TruckPhysicsSettings::ResetForTests();
    clock = std::make_shared<eng::VirtualClock>();
    world = std::make_unique<eng::World>();
    world->SetClock(clock);
  }
  ~TruckFixture() override {
    world.reset();
    GameItem::RefreshList();
    Vornik::JsonDataSaveLoadManager::GameData.reset();
    BattleQuestManager::IsQuestEnable = false;
    Vornik::DeveloperOptions::ResetForTests();
    Vornik::QV::Truck::TruckPhysicsSettings::ResetForTests();
    eng::DataFolder::SetPath("");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  Vornik::JsonData& Game() { return *Vornik::JsonDataSaveLoadManager::GameData; }
  void SetLevel(int levelNo) { Game().CurrentLevelData = Vornik::LevelData(levelNo, levelNo, 0); }

  // The saved game at a level with a build of these parts, each at its cell.
  void SaveBuild(const std::vector<Cell>& cells, int level) {
    SetLevel(level);
    Game().GridData = GameItemsGridData(true);
    for (const Cell& c : cells) {
      GridItemData entry;
      entry.ItemType = c.type;
      entry.GridPoint = eng::Vector3(c.x + 0.5f, c.y + 0.5f, 0);
      Game().GridData.Data.push_back(entry);
    }
  }

  void Frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) {
      clock->Advance(dt);
      world->Frame(dt);
    }
  }
  // Runs frames until `seconds` of game time have passed.
  void Seconds(double seconds, double dt = 1.0 / 60.0) { Frames(static_cast<int>(seconds / dt + 0.5), dt); }

  // A bare part (no template) of a type, standing at a point.
  GameItem* MakePart(GameItemTypeEnum type, eng::Vector3 at = {}, std::vector<eng::Vector3> blocks = {}) {
    eng::Object* o = world->CreateObject(std::string(GameItemTypeName(type)));
    o->transform().SetPosition(at);
    auto* item = o->AddComponent<GameItem>();
    item->Type = type;
    for (const auto& v : blocks) {
      LockedDirection block;
      block.Value = v;
      item->Blocks.push_back(block);
    }
    return item;
  }

  std::filesystem::path folder;
  std::shared_ptr<eng::VirtualClock> clock;
  std::unique_ptr<eng::World> world;
};

}  // namespace trucktest
