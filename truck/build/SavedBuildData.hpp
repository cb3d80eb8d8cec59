#pragma once
// The saved form of a build and of the build grid's size, as the "Game_data" file holds them
// (GridData / BattleQuestGridData and GridSize / BattleQuestGridSize), and as ready-made presets and
// the battle quest's player-truck files carry them too.
#include <vector>

#include "engine/core/Json.hpp"
#include "engine/core/Math.hpp"
#include "truck/parts/GameItemTypes.hpp"

// One placed part. Entries of a build run column by column from the left, bottom to top, each part
// at the first of its cells met in that order.
struct GridItemData {
  GameItemTypeEnum ItemType = GameItemTypeEnum::Body;  // Body marks the body entry
  ItemLevelType LevelType = ItemLevelType::Plastic;   // tier when saved; a restore takes the inventory's
  eng::Vector3 GridPoint;                             // anchor point: cell corner + the grid's target offset
  eng::Quaternion Rotation;                           // world rotation
  eng::Vector3 StartPoint;                            // where the part flies back to the inventory
  int UIIndex = 0;                                    // inventory card the part came from
};
QV_FIELDS(GridItemData, ItemType, LevelType, GridPoint, Rotation, StartPoint, UIIndex)

struct GameItemsGridData {
  bool HasData = false;  // the record holds a build
  std::vector<GridItemData> Data;

  GameItemsGridData() = default;
  explicit GameItemsGridData(bool hasData) : HasData(hasData) {}
};
QV_FIELDS(GameItemsGridData, HasData, Data)

struct GridSizeData {
  int Width = 0;              // cells
  int Height = 0;             // cells
  float CameraOrtoSize = 0;   // orthographic size of the build camera
  eng::Vector3 CameraPos;     // build camera position
  bool HasData = false;       // a size was saved

  GridSizeData() = default;
  explicit GridSizeData(bool hasData) : HasData(hasData) {}
};
QV_FIELDS(GridSizeData, Width, Height, CameraOrtoSize, CameraPos, HasData)
