// The grid rebuilt at a new size: the build moves by a whole number of cells so that it keeps its
// place in the middle, and the cells of the border ring pop in.
#include <set>

#include "engine/core/World.hpp"
#include "engine/ui/Tween.hpp"
#include "truck/parts/ConnectionsManager.hpp"
#include "truck/parts/GameItem.hpp"
#include "truck/build/GridSystem.hpp"
#include "truck/build/SavedGame.hpp"

namespace {

constexpr float kPopInScale = 0.38f;
constexpr float kPopInDuration = 0.5f;

}  // namespace

void GridSystem::RecreateGridSystem(eng::Vector2 offset) {
  if (eng::Object* old = gridVisualParent.Get()) eng::Destroy(old);
  if (auto* connections = ConnectionsManager::Instance()) {
    connections->PlayerConnections = ConnectionController{};
    connections->EnemyConnections = ConnectionController{};
  }
  if (!SavedGame::IsQuestEnable()) GridSavedItems = SavedGame::Game().GridData;
  keptEntries_.clear();
  MakeGrid();

  const eng::Vector3 shift(offset.x, offset.y, 0);
  auto settle = [this](GameItem& part) {
    int x = 0, y = 0;
    grid->GetXYFromWorldPosition(part.GridPoint, x, y);
    grid->SetValue(x, y, GridData(eng::Handle<GameItem>(&part)));
    SetItemBlocks(part, true);
    ChangeVisualInstanceColor(x, y, AnchorColor());
  };
  if (GridSavedItems.HasData) {
    // A part already moved is not matched again by an entry that names its new cell.
    std::set<const GameItem*> moved;
    const std::vector<GameItem*> scene = eng::World::Current().FindObjectsOfType<GameItem>();
    for (GridItemData& entry : GridSavedItems.Data) {
      GameItem* part = nullptr;
      if (entry.ItemType == GameItemTypeEnum::Body) {
        part = FindStaticBody();
        entry.GridPoint = entry.GridPoint + shift;
        if (!part || moved.count(part)) continue;
        part->SetGridWorldPoint(entry.GridPoint);
        part->BeforeGridPoint = entry.GridPoint;
      } else {
        for (GameItem* candidate : scene)
          if (candidate->PlayerTYPE == PlayerType::Player && !candidate->DontDestroy && !candidate->IsDestroying() &&
              !moved.count(candidate) && candidate->GridPoint == entry.GridPoint) {
            part = candidate;
            break;
          }
        if (!part) continue;
        part->SetGridWorldPoint(part->GridPoint + shift);
        part->BeforeGridPoint = part->BeforeGridPoint + shift;
        entry.GridPoint = part->GridPoint;
      }
      moved.insert(part);
      settle(*part);
    }
    if (!SavedGame::IsQuestEnable()) SavedGame::Game().GridData = GridSavedItems;
  } else {
    for (const auto& handle : staticItems) {
      GameItem* part = handle.Get();
      if (!part) continue;
      part->SetGridWorldPoint(part->GridPoint + shift);
      settle(*part);
      part->IsOnTheGridSlot = true;
      part->IsStaticOnGrid = true;
      part->BeforeGridPoint = part->GridPoint;
    }
  }

  // The ring two columns deep at the sides and one row deep at the bottom and top: after a growth
  // of four columns and two rows with the build moved by (2, 1), exactly the new cells.
  const int w = grid->GetWidth();
  const int h = grid->GetHeight();
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) {
      const bool ring = x < 2 || x >= w - 2 || y == 0 || y == h - 1;
      eng::Object* visual = ring ? gridVisualInstances[x][y].Get() : nullptr;
      if (!visual || visual->transform().childCount() == 0) continue;
      eng::Transform* pop = visual->transform().GetChild(0);
      pop->SetLocalScale(eng::Vector3::zero());
      eng::Tweens::Scale(pop, kPopInScale, kPopInDuration);
    }
}
