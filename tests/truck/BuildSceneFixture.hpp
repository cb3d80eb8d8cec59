#pragma once
// The real "Game" scene at a level, with a saved build and inventory of the test's choosing: the
// build grid, the body, the build screen's strip of cards and the managers as a player meets them.
#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "TruckFixture.hpp"
#include "engine/core/Content.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/LevelManager.hpp"
#include "foundation/SceneComposer.hpp"
#include "screens/SceneTransition.hpp"
#include "truck/build/GridSystem.hpp"
#include "truck/inventory/ItemsPanel.hpp"
#include "truck/inventory/PanelDataManager.hpp"
#include "truck/inventory/UIGameItem.hpp"

namespace trucktest {

// A saved build's entry of a part type anchored at a cell.
inline GridItemData Entry(GameItemTypeEnum type, int x, int y) {
  GridItemData e;
  e.ItemType = type;
  e.GridPoint = eng::Vector3(x + 0.5f, y + 0.5f, 0);
  return e;
}

// A part on the grid: its type and anchor cell.
using Placed = std::tuple<GameItemTypeEnum, int, int>;

class BuildSceneFixture : public TruckFixture {
 protected:
  ~BuildSceneFixture() override {
    Vornik::SceneComposer::Clear();
    SceneTransition::isFadeIn = SceneTransition::isFadeOut = false;
  }

  // The default inventory with these types owned and these counts left on their cards.
  void SaveInventory(const std::vector<std::pair<GameItemTypeEnum, int>>& counts) {
    PanelScriptable defaults;
    ASSERT_TRUE(eng::Content::Load(PanelDataManager::kDefaultPanelPath, defaults));
    Game().Panel = PanelJsonData(true);
    for (GamePanelButtonData data : defaults.PanelButtonsData) {
      for (const auto& [type, count] : counts)
        if (data.Type == type) {
          data.IsActiveOnPanel = true;
          data.CurrentItemsCount = count;
        }
      Game().Panel.Data.push_back(data);
    }
  }

  // Loads the game scene and lets its start routine and fade-in run.
  void StartScene() {
    SceneTransition::isFadeIn = SceneTransition::isFadeOut = false;
    Vornik::RegisterGameScenes();
    world->LoadSceneNow(Vornik::kGameSceneName);
    Seconds(1.2);
  }

  GridSystem& Grid() { return *GridSystem::Instance(); }
  ItemsPanel* Strip() {
    auto* levels = Vornik::QV::Manager::LevelManager::Instance();
    return levels ? levels->CurrentItemsPanel.Get() : nullptr;
  }
  Vornik::GameManager& Manager() { return *Vornik::GameManager::Instance(); }
  int CardCount(GameItemTypeEnum type) { return PanelDataManager::Instance()->GetButtonData(type, true).CurrentItemsCount; }

  // The parts on the grid, in scan order.
  std::vector<Placed> OnGrid() {
    std::vector<Placed> out;
    for (const GameItem* part : Grid().GetGameItemsOnGrid()) {
      int x = 0, y = 0;
      Grid().grid->GetXYFromWorldPosition(part->GridPoint, x, y);
      out.emplace_back(part->Type, x, y);
    }
    return out;
  }
  // The saved build's entries as (type, anchor cell).
  static std::vector<Placed> Entries(const GameItemsGridData& build) {
    std::vector<Placed> out;
    for (const GridItemData& e : build.Data)
      out.emplace_back(e.ItemType, static_cast<int>(std::floor(e.GridPoint.x)), static_cast<int>(std::floor(e.GridPoint.y)));
    return out;
  }
  // Live parts of the player's side in the scene, of a type.
  size_t InScene(GameItemTypeEnum type) {
    size_t n = 0;
    for (const GameItem* part : world->FindObjectsOfType<GameItem>())
      if (part->Type == type && part->PlayerTYPE == PlayerType::Player && !part->IsDestroying()) ++n;
    return n;
  }
};

}  // namespace trucktest
