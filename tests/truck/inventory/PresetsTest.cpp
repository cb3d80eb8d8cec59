// Ready-made trucks: the random pick among the unlocked presets, the shipped presets on the grid,
// and a preset's build flying onto the grid from its cards, on the game's own clock.
#include <filesystem>
#include <fstream>
#include <set>

#include "tests/truck/BuildSceneFixture.hpp"
#include "tests/truck/LogLines.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "opponents/EnemyData.hpp"
#include "truck/inventory/PlayerPresetManager.hpp"

namespace {

using T = GameItemTypeEnum;
using trucktest::BuildSceneFixture;
using trucktest::Entry;
using trucktest::Placed;
using Vornik::QV::PlayerPresetManager;

GameItemsGridData Build(std::initializer_list<GridItemData> entries, bool hasData = true) {
  GameItemsGridData build(hasData);
  build.Data = entries;
  return build;
}

class PresetsTest : public BuildSceneFixture {
 protected:
  // The game scene at a level of the items panel, where build mode follows the layout.
  void StartAt(int level, const GameItemsGridData& saved) {
    SetLevel(level);
    Game().GridData = saved;
    StartScene();
  }
  void LayOut(const GameItemsGridData& build) {
    Game().GridData = build;
    PlayerPresetManager::Instance()->StartCoroutine(Grid().PlaceItemsWithAnimationOnGridRoutine(Strip()));
  }
};

TEST_F(PresetsTest, ARandomPickTakesAnotherUnlockedPresetThatExists) {
  world->CreateObject("Presets")->AddComponent<PlayerPresetManager>();
  struct Case {
    int unlocked;
    int current;
    std::set<int> picks;
  };
  const Case cases[] = {
      {3, 2, {1, 3}},
      {1, 1, {1}},  // nothing else unlocked: the number stays
      {2, 2, {1}},
      {12, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9}},  // 11 and 12 have no asset
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unlocked * 100 + c.current);
    Game().UnlockedMaxPresetCount = c.unlocked;
    std::set<int> picks;
    for (int i = 0; i < 300; ++i) {
      Game().PlayerPresetIndex = c.current;
      PlayerPresetManager::SetRandomPresetIndex();
      picks.insert(Game().PlayerPresetIndex);
    }
    EXPECT_EQ(picks, c.picks);
    EXPECT_EQ(PlayerPresetManager::Instance()->maxIndex, c.unlocked);
  }
}

TEST_F(PresetsTest, TheCurrentNumberWithoutASavedGameIsTheLowest) {
  Vornik::JsonDataSaveLoadManager::GameData.reset();
  EXPECT_EQ(PlayerPresetManager::CurrentPresetIndex(), 1);
  EXPECT_FALSE(PlayerPresetManager::GetPresetFromResource(11).has_value());
  EXPECT_FALSE(PlayerPresetManager::GetPresetFromResource(-1).has_value());
}

// A preset of the wrong shape (its name and nothing else) is no build to lay out silently: the
// asset is named with the keys it lacks.
TEST_F(PresetsTest, APresetLackingItsBuildIsNamedWithTheKeysItLacks) {
  const std::string shippedRoot = eng::Content::Root();
  const std::filesystem::path root = folder / "content";
  std::filesystem::create_directories(root / "Player_Databases");
  std::ofstream(root / "Player_Databases" / "1_player.json") << R"({"name":"Starter"})";
  eng::Content::SetRoot(root.string());
  trucktest::LogLines lines;
  const auto preset = PlayerPresetManager::GetPresetFromResource(1);
  eng::Content::SetRoot(shippedRoot);
  ASSERT_TRUE(preset.has_value());
  EXPECT_TRUE(preset->PlayerItems.Data.empty());
  EXPECT_EQ(lines.With("Content asset \"Player_Databases/1_player\" lacks the keys PlayerItems, Panel").size(), 1u);
}

// Every shipped truck stands on its grid whole: each entry makes its part on its own cell, one
// body, every part joined to it, and the preset's inventory holds what the build takes.
TEST_F(PresetsTest, EveryShippedTruckStandsOnItsGridJoinedToItsBody) {
  struct Truck {
    std::string name;
    GameItemsGridData build;
    std::optional<PanelJsonData> panel;
    int level;
    GridSizeData size;
  };
  std::vector<Truck> trucks;
  for (int n = 1; n <= 10; ++n) {
    const auto preset = PlayerPresetManager::GetPresetFromResource(n);
    ASSERT_TRUE(preset.has_value()) << "preset " << n;
    trucks.push_back({"preset " + std::to_string(n), preset->PlayerItems, preset->Panel, 12, {}});
  }
  Vornik::JsonData quest;
  ASSERT_TRUE(eng::Content::Load("Player_Battle_datas/Player_1_game_data", quest));
  // The larger size applies from level 20 on.
  trucks.push_back({"quest truck", quest.GridData, std::nullopt, 21, quest.GridSize});

  for (const Truck& truck : trucks) {
    SCOPED_TRACE(truck.name);
    Vornik::JsonDataSaveLoadManager::GameData.emplace();
    if (truck.panel) {
      ASSERT_TRUE(truck.panel->HasData);
      Game().Panel = *truck.panel;
    }
    Game().GridSize = truck.size;
    StartAt(truck.level, truck.build);
    Seconds(0.3);
    ASSERT_TRUE(truck.build.HasData);
    EXPECT_EQ(OnGrid(), Entries(truck.build)) << "each entry's part on its own cell, in save order";
    EXPECT_EQ(Grid().GetItemsCount(), static_cast<int>(truck.build.Data.size()));
    EXPECT_EQ(InScene(T::Body), 1u);
    for (const GameItem* part : Grid().GetGameItemsOnGrid())
      EXPECT_FALSE(part->IsNoConnectionSpritesEnable) << GameItemTypeName(part->Type) << " is not joined to the body";
    if (!truck.panel) continue;
    for (const GamePanelButtonData& entry : truck.panel->Data) {
      const auto used = std::count_if(truck.build.Data.begin(), truck.build.Data.end(),
                                      [&](const GridItemData& e) { return e.ItemType == entry.Type; });
      if (entry.Type == T::Body) continue;
      EXPECT_EQ(entry.CurrentItemsCount, entry.MaxItemsCount - used) << entry.Name;
      if (used > 0) {
        EXPECT_TRUE(entry.IsActiveOnPanel) << entry.Name;
      }
    }
  }
}

TEST_F(PresetsTest, TheFirstQuestOpponentIsATruckWithOneBody) {
  EnemyScriptable enemies;
  ASSERT_TRUE(eng::Content::Load("Enemy_Battle/1_battle_enemy", enemies));
  ASSERT_FALSE(enemies.Enemies.empty());
  const EnemyData& enemy = enemies.Enemies.front();
  EXPECT_EQ(enemy.ID, 1);
  EXPECT_TRUE(enemy.EnemyPrefab.empty());
  // Every part reaches the body through neighbours (a weld needs touching cells).
  std::set<std::pair<int, int>> cells, reached;
  std::vector<std::pair<int, int>> open;
  for (const EnemyGameItemData& part : enemy.PrefabData.EnemyGameItems) {
    const std::pair<int, int> cell(static_cast<int>(part.GridPoint.x), static_cast<int>(part.GridPoint.y));
    EXPECT_TRUE(cells.insert(cell).second) << "two parts on one cell";
    if (part.ItemType == T::Body) open.push_back(cell);
  }
  ASSERT_EQ(open.size(), 1u);
  while (!open.empty()) {
    const auto [x, y] = open.back();
    open.pop_back();
    if (!cells.count({x, y}) || !reached.insert({x, y}).second) continue;
    open.insert(open.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
  }
  EXPECT_EQ(reached, cells);
}

// A body and five parts: the flights start 0.1 s apart and last 0.3 s each, build mode is back
// when the last has landed (0.8 s), the connection check follows at 0.9 s and the save at 1.0 s.
TEST_F(PresetsTest, TheLayoutFliesThePartsInOneAfterAnotherThenChecksAndSaves) {
  StartAt(12, Build({}, false));
  const GameItemsGridData build = Build({Entry(T::Wheel, 1, 1), Entry(T::Block, 1, 2), Entry(T::Body, 2, 2),
                                         Entry(T::Wheel, 3, 1), Entry(T::Block, 3, 2), Entry(T::Gun, 3, 3)});
  LayOut(build);
  EXPECT_FALSE(Manager().IsGridLive());
  // Each part has taken its one from its card at once.
  EXPECT_EQ(CardCount(T::Wheel), 2);
  EXPECT_EQ(CardCount(T::Block), 2);
  EXPECT_EQ(CardCount(T::Gun), 0);

  Seconds(0.75);
  EXPECT_LT(OnGrid().size(), 6u) << "the last flight lands at 0.8 s";
  EXPECT_FALSE(Manager().IsGridLive());
  Seconds(0.1);
  EXPECT_EQ(OnGrid(), Entries(build));
  EXPECT_TRUE(Manager().IsGridLive());
  EXPECT_EQ(Grid().GetItemsCount(), 1) << "the check waits 0.1 s after the landing";
  Seconds(0.1);
  EXPECT_EQ(Grid().GetItemsCount(), 6);
  Game().GridData.Data.front().UIIndex = 99;  // the save at 1.0 s writes over this mark
  Seconds(0.1);
  EXPECT_EQ(Entries(Game().GridData), Entries(build));
  EXPECT_NE(Game().GridData.Data.front().UIIndex, 99);
}

TEST_F(PresetsTest, ALayoutGivesTheOldPartsCountsBackBeforeItsOwnAreTaken) {
  SaveInventory({{T::Wheel, 2}, {T::Gun, 0}});
  StartAt(12, Build({Entry(T::Wheel, 1, 1), Entry(T::Body, 2, 2), Entry(T::Wheel, 3, 1), Entry(T::Gun, 3, 2)}));
  PlayerPresetManager::LoadPreset(Strip(), 3);  // four wheels, four blocks and the one gun
  Seconds(1.5);
  const auto preset = PlayerPresetManager::GetPresetFromResource(3);
  ASSERT_TRUE(preset.has_value());
  EXPECT_EQ(OnGrid(), Entries(preset->PlayerItems));
  EXPECT_EQ(CardCount(T::Wheel), 0);
  EXPECT_EQ(CardCount(T::Gun), 0);
  EXPECT_EQ(CardCount(T::Block), 0);
  EXPECT_EQ(InScene(T::Wheel), 4u) << "the old wheels went back to their card";
  EXPECT_EQ(InScene(T::Gun), 1u);
  EXPECT_EQ(Game().PlayerPresetIndex, 1) << "loading a preset by number keeps the current one";
}

TEST_F(PresetsTest, AnEntryWithoutAPartToTakeCountsAsLandedAndMakesNone) {
  StartAt(12, Build({}, false));
  // The gun card holds one; the laser is not owned, so it has no card.
  LayOut(Build({Entry(T::Body, 2, 2), Entry(T::Gun, 3, 2), Entry(T::Gun, 4, 2), Entry(T::Laser, 3, 3)}));
  Seconds(1.2);
  EXPECT_TRUE(Manager().IsGridLive()) << "the layout ended";
  EXPECT_EQ(OnGrid(), (std::vector<Placed>{{T::Body, 2, 2}, {T::Gun, 3, 2}}));
  EXPECT_EQ(CardCount(T::Gun), 0) << "never below 0";
  EXPECT_EQ(InScene(T::Laser), 0u);
}

TEST_F(PresetsTest, ABuildWithoutABodyKeepsTheBodyOnItsCell) {
  const GameItemsGridData builds[] = {Build({Entry(T::Wheel, 1, 1), Entry(T::Block, 1, 2)}), Build({}, false)};
  for (const GameItemsGridData& build : builds) {
    SCOPED_TRACE(build.HasData);
    Vornik::JsonDataSaveLoadManager::GameData.emplace();
    StartAt(12, Build({}, false));
    LayOut(build);
    Seconds(1.2);
    std::vector<Placed> expected = Entries(build);
    expected.insert(expected.begin() + static_cast<long>(expected.size()), Placed{T::Body, 2, 2});
    EXPECT_EQ(OnGrid(), expected);
    const std::vector<Placed> saved = Entries(Game().GridData);
    EXPECT_NE(std::find(saved.begin(), saved.end(), Placed{T::Body, 2, 2}), saved.end()) << "the save keeps the body";
  }
}

TEST_F(PresetsTest, WhileALayoutRunsFightTheResetAndAnotherPresetWait) {
  StartAt(12, Build({Entry(T::Wheel, 1, 1), Entry(T::Body, 2, 2), Entry(T::Wheel, 3, 1), Entry(T::Gun, 3, 2)}));
  Game().UnlockedMaxPresetCount = 3;
  PlayerPresetManager::LoadPreset(Strip(), 2);
  Frames(1);
  const GameItemsGridData laidOut = Game().GridData;
  Manager().FightButtonClicked();
  EXPECT_FALSE(SceneTransition::isFadeOut) << "no fight starts";
  Grid().TrashBTNClicked(false, nullptr);
  EXPECT_EQ(Entries(Game().GridData), Entries(laidOut)) << "the reset cut nothing";
  PlayerPresetManager::CreateRandomPlayerPreset(Strip());
  EXPECT_EQ(Game().PlayerPresetIndex, 1) << "no new pick while the layout runs";
  Seconds(1.5);
  EXPECT_FALSE(Manager().IsFightLive());
  EXPECT_EQ(OnGrid(), Entries(laidOut));
}

}  // namespace
