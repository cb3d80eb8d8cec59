// The reset of the build: every part but the body flies back to its card, the body stands in the
// middle of the grid again, the fight buttons go off and the saved build keeps the body alone.
#include <memory>
#include <set>
#include <string>

#include "foundation/DebugExtensions.hpp"
#include "foundation/VornVibrationManager.hpp"
#include "screens/UIManager.hpp"
#include "truck/parts/ConnectionsManager.hpp"
#include "truck/parts/GameItem.hpp"
#include "truck/build/GridSizeManager.hpp"
#include "truck/build/GridSystem.hpp"
#include "truck/build/SavedGame.hpp"
#include "truck/TruckScene.hpp"

void GridSystem::ReleaseHeld() {
  GameItem* held = Target.Get();
  if (!held) return;
  if (held->IsStaticOnGrid) {
    // The body goes back to its last cell: the drag's back step for a part that never leaves.
    ReturnInventoryOrLastPoint(*held, false);
  } else {
    OnItemReturnToInventoryEvent(held);
    held->ReturnToInventory();
  }
  Target.Reset();
}

void GridSystem::TrashBTNClicked(bool dontSaveData, std::function<void()> allItemsReturnedToInventory) {
  DebugExtensions::Log(std::string("VORN| GridSystem::TrashBTNClicked, dontSaveData: ") +
                       (dontSaveData ? "true" : "false"));
  // A layout under way owns the grid until its last part has landed.
  if (placingItems_ || !grid) return;
  Vornik::VornVibrationManager::Vibrate(Vornik::VornVibrationManager::VibrationType::GridTrashBTN);
  ReleaseHeld();

  struct Flights {
    int sent = 0;
    int landed = 0;
  };
  auto flights = std::make_shared<Flights>();
  GameItem* body = nullptr;
  std::set<const GameItem*> seen;
  for (int x = 0; x < grid->GetWidth(); ++x)
    for (int y = 0; y < grid->GetHeight(); ++y) {
      GameItem* part = grid->GetValue(x, y)->Item.Get();
      if (part && !part->IsDestroying() && seen.insert(part).second) {
        grid->UpdateGridData(part->GridPoint, GridData());
        SetItemBlocks(*part, false);
        if (part->Type == GameItemTypeEnum::Body) {
          body = part;
        } else {
          ++flights->sent;
          part->ReturnToInventory([flights, done = allItemsReturnedToInventory] {
            if (++flights->landed == flights->sent && done) done();
          });
        }
      }
      ChangeVisualInstanceColor(x, y, FreeColor());
    }

  if (body) {
    // The body's start cell, moved with the build when the grid grew.
    const eng::Vector2 shift = IsGridSizeIncreased ? GridSizeManager::kBuildShift : eng::Vector2::zero();
    body->SetGridWorldPoint(Vornik::QV::Truck::kBodyStartPoint + eng::Vector3(shift.x, shift.y, 0));
    TargetPut(*body, true);
  }
  // The count the return button is decided by: the grid holds the body alone now.
  itemsCount_ = body ? 1 : 0;
  UIManager::SetFightButton(false);

  if (!dontSaveData) {
    GameItemsGridData cut(GridSavedItems.HasData);
    for (const GridItemData& entry : GridSavedItems.Data)
      if (entry.ItemType == GameItemTypeEnum::Body) {
        cut.Data.push_back(entry);
        break;
      }
    GridSavedItems = cut;
    // The record the save 0.5 s later writes too: a quest build and the level's build never
    // trade places.
    if (SavedGame::HasCurrentLevel()) {
      if (SavedGame::IsQuestEnable())
        SavedGame::Game().BattleQuestGridData = GridSavedItems;
      else
        SavedGame::Game().GridData = GridSavedItems;
    }
  }
  Target.Reset();
  if (auto* connections = ConnectionsManager::Instance()) connections->ResetPlayerConnections();
  SaveGridDataLater(kResetSaveDelay);
}
