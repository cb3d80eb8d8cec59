#pragma once
// A whole game that reaches a live fight the player's way: a saved game at a level with a build on
// the grid, the game scene, one Fight press and the grid's own truck building against the level's
// enemy.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Content.hpp"
#include "engine/net/Analytics.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "opponents/EnemyManager.hpp"
#include "tests/foundation/GameFixture.hpp"
#include "tests/screens/effects/EffectsOff.hpp"
#include "truck/parts/GameItem.hpp"
#include "truck/build/GridSystem.hpp"
#include "truck/driving/PlayerManager.hpp"

namespace qvtest {

struct BuildCell {
  GameItemTypeEnum type;
  int x, y;
};

// Body, two wheels and three blocks; every part but the body is held by two neighbours:
//   Block(1,2)  Body(2,2)  Block(3,2)
//   Wheel(1,1)  Block(2,1) Wheel(3,1)
inline const std::vector<BuildCell> kSixPartTruck{{GameItemTypeEnum::Body, 2, 2},  {GameItemTypeEnum::Block, 1, 2},
                                                  {GameItemTypeEnum::Block, 3, 2}, {GameItemTypeEnum::Block, 2, 1},
                                                  {GameItemTypeEnum::Wheel, 1, 1}, {GameItemTypeEnum::Wheel, 3, 1}};

class FightFixture : public ::testing::Test {
 protected:
  FightFixture() {
    eng::Content::SetRoot(std::string(QV_SOURCE_DIR) + "/content");
    eng::Analytics::ClearRecorded();
  }

  static Vornik::JsonData SavedGame(int level, float relief, const std::vector<BuildCell>& cells) {
    Vornik::JsonData game;
    game.CurrentLevelData = Vornik::LevelData(level, level, level / 10);
    game.CoinData.Coin = 340;
    game.EnemyDecreaseHPPercent = relief;
    game.Panel = PanelJsonData(true);
    game.GridData = GameItemsGridData(true);
    for (const BuildCell& c : cells) {
      const bool listed = std::any_of(game.Panel.Data.begin(), game.Panel.Data.end(),
                                      [&c](const GamePanelButtonData& e) { return e.Type == c.type; });
      if (!listed) {
        GamePanelButtonData entry;
        entry.Name = std::string(GameItemTypeName(c.type));
        entry.Type = c.type;
        entry.IsActiveOnPanel = true;
        entry.MaxItemsCount = 4;
        entry.CurrentItemsCount = 1;
        game.Panel.Data.push_back(entry);
      }
      GridItemData cell;
      cell.ItemType = c.type;
      cell.GridPoint = eng::Vector3(static_cast<float>(c.x) + 0.5f, static_cast<float>(c.y) + 0.5f, 0);
      game.GridData.Data.push_back(cell);
    }
    return game;
  }

  // The game scene of a saved level, on its build screen.
  void StartGame(int level, float relief = 0, const std::vector<BuildCell>& cells = kSixPartTruck) {
    ASSERT_TRUE(DataSaveLoad::SaveIntoJsonFile(SavedGame(level, relief, cells), "Game_data"));
    Vornik::RegisterGame(*f.world, {true});
    f.Seconds(3.5);
    ASSERT_EQ(f.ActiveScene(), Vornik::kGameSceneName);
    gm = Vornik::GameManager::Instance();
    ASSERT_NE(gm, nullptr);
  }
  // The build's part at a cell, while the build screen stands.
  static GameItem* At(int x, int y) {
    for (GameItem* part : GridSystem::Instance()->GetGameItemsOnGrid())
      if (part->GridPoint == eng::Vector3(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 0)) return part;
    return nullptr;
  }
  // Press, fade out, build, fight start, fade in.
  void Fight() {
    gm->FightButtonClicked();
    f.Seconds(2.5);
    ASSERT_TRUE(gm->IsFightLive());
  }

  static GameItem* FirstOf(const GameItemList& parts, GameItemTypeEnum type, bool wanted = true) {
    for (const auto& h : parts)
      if (h && !h->IsDie && (h->Type == type) == wanted) return h.Get();
    return nullptr;
  }
  static GameItem* PlayerBody() { return FirstOf(Vornik::QV::Manager::PlayerManager::PlayerItems(), GameItemTypeEnum::Body); }
  static GameItem* EnemyBody() { return FirstOf(Vornik::QV::Manager::EnemyManager::EnemyItems(), GameItemTypeEnum::Body); }
  static void Kill(GameItem* part, const std::string& cause = "Gun") {
    ASSERT_NE(part, nullptr);
    part->DecreaseHealth(cause, part->Health, false);
  }

  static Vornik::JsonData& Game() { return *Vornik::JsonDataSaveLoadManager::GameData; }
  // The saved game as the file on disk holds it.
  std::optional<Vornik::JsonData> OnDisk() const { return DataSaveLoad::ReadFromJson<Vornik::JsonData>("Game_data"); }

  // The events of a name sent so far, each as its parameters.
  static std::vector<eng::Analytics::Params> Sent(const std::string& event) {
    std::vector<eng::Analytics::Params> found;
    for (const auto& r : eng::Analytics::recorded())
      if (!r.isUserProperty && r.name == event) found.push_back(r.params);
    return found;
  }
  static std::string Text(const eng::Analytics::Params& params, const std::string& key) {
    for (const auto& [k, v] : params)
      if (k == key) return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : std::to_string(std::get<std::int64_t>(v));
    return "<none>";
  }

  qvtest::GameFixture f;
  Vornik::GameManager* gm = nullptr;
};

}  // namespace qvtest
