#pragma once
// The build grid's data: the cell array with its point-to-cell mapping, the answer of a cell
// lookup, a part's connectors and extra cells, and the record of one connector touch.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Json.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

class GameItem;

// The side of a part a connector faces.
enum class ConnectionDirection : int { UP = 0, Down = 1, Left = 2, Right = 3 };

// One cell. Occupied while its part still exists: a destroyed part leaves the cell free without
// any write.
struct GridData {
  int x = 0;
  int y = 0;
  eng::Handle<GameItem> Item;

  GridData() = default;
  GridData(int x_, int y_, eng::Handle<GameItem> item) : x(x_), y(y_), Item(std::move(item)) {}
  explicit GridData(eng::Handle<GameItem> item) : Item(std::move(item)) {}
  bool HaveSlotItem() const { return static_cast<bool>(Item); }
};

// The cell under a world point, by its coordinates: a lookup answer stays meaningful when the
// grid is rebuilt, where a pointer into the cell storage would not. Read the cell itself through
// Grid::GetValue(gridCoordinate()).
class GridSlot {
 public:
  GridSlot(eng::Vector2 gridWorldPoint, eng::Vector2Int gridArrayPoint)
      : gridWorldPoint_(gridWorldPoint), gridCoordinate_(gridArrayPoint) {}
  eng::Vector2 gridWorldPoint() const { return gridWorldPoint_; }  // the cell's lower-left corner
  eng::Vector2Int gridCoordinate() const { return gridCoordinate_; }

 private:
  eng::Vector2 gridWorldPoint_;
  eng::Vector2Int gridCoordinate_;
};

// A rectangular array of square cells in the screen plane (x right, y up; z plays no part).
class Grid {
 public:
  // Called once per cell while the grid is built, column by column, bottom to top.
  using GridPointHandler = std::function<void(eng::Vector3 worldPoint, int x, int y)>;

  Grid(int width, int height, float cellSize, eng::Vector3 originPosition,
       const GridPointHandler& gridPointStart = nullptr);

  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  float GetCellSize() const { return cellSize_; }
  eng::Vector3 GetOriginPosition() const { return originPosition_; }
  const std::vector<std::vector<GridData>>& GetGridDataArray() const { return gridArray_; }

  eng::Vector3 GetWorldPositionByXYCoordinate(int x, int y) const;
  // Floors each coordinate; an infinite or out-of-range one gives INT_MIN, outside every grid.
  void GetXYFromWorldPosition(eng::Vector3 worldPosition, int& x, int& y) const;
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  void SetValue(int x, int y, const GridData& value);  // ignored outside the grid
  void UpdateGridData(eng::Vector3 worldPosition, const GridData& value);
  GridData* GetValue(int x, int y);  // none outside the grid
  const GridData* GetValue(int x, int y) const;
  GridData* GetValue(eng::Vector2Int cell) { return GetValue(cell.x, cell.y); }
  const GridData* GetValue(eng::Vector2Int cell) const { return GetValue(cell.x, cell.y); }
  // The slot's cell is occupied by a live part (false for a slot outside this grid).
  bool IsOccupied(const GridSlot& slot) const {
    const GridData* cell = GetValue(slot.gridCoordinate());
    return cell && cell->HaveSlotItem();
  }
  // None when the point lies outside the grid (world coordinates against the cell counts).
  std::optional<GridSlot> GetGridSlot(eng::Vector3 worldPosition);

 private:
  int width_;
  int height_;
  float cellSize_;
  eng::Vector3 originPosition_;
  std::vector<std::vector<GridData>> gridArray_;  // [x][y]
};

// A connector point inside a part's template; its position and forward axis make its ray.
class GridItemConnector : public eng::Component {
 public:
  GridItemConnector() {
    wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false;
  }
  ConnectionDirection Direction = ConnectionDirection::UP;
  eng::Handle<GameItem> item;  // the part this connector's ray met last
};

// One extra cell of a part: its offset from the anchor cell along the part's own axes.
struct LockedDirection {
  std::string name = "Locked Direction";
  eng::Vector3 Value;
  bool IsPointOutOfGrid = false;  // last fit test: outside the grid or on an occupied cell
};

// One touch of a connector with another part, named by the parts' ConnectionID.
struct ConnectedJointsData {
  std::string Name;
  int idItemA = 0;  // the part whose connector touched
  int idItemB = 0;  // the part it touched
  ConnectionDirection ConnectedDirection = ConnectionDirection::UP;

  bool CheckConnection(int idA, int idB) const {
    return (idItemA == idA && idItemB == idB) || (idItemA == idB && idItemB == idA);
  }
};
QV_FIELDS(ConnectedJointsData, Name, idItemA, idItemB, ConnectedDirection)
