/*
 * Keeps the cells of a rectangular grid and converts between world points and cell indices. Every
 * index passes the same bounds test, so a write outside the grid is dropped and a read there
 * answers null; a point that cannot be mapped becomes an index which fails that test.
 */
#include "truck/build/GridTypes.hpp"

#include <climits>
#include <cmath>

#include "truck/parts/GameItem.hpp"

namespace {

// Float to cell index; infinities, NaN and values beyond the int range land outside every grid.
int CellIndex(float v) {
  const float f = std::floor(v);
  // The upper test uses >= because INT_MAX rounds up to 2^31 as a float, a value that no longer
  // fits an int.
  if (!std::isfinite(f) || f < static_cast<float>(INT_MIN) || f >= static_cast<float>(INT_MAX)) return INT_MIN;
  return static_cast<int>(f);
}

}  // namespace

// A negative size becomes 0, giving a grid without cells. The array is sized from width_ and
// height_, so those members must stay declared before it.
Grid::Grid(int width, int height, float cellSize, eng::Vector3 originPosition, const GridPointHandler& gridPointStart)
    : width_(width < 0 ? 0 : width),
      height_(height < 0 ? 0 : height),
      cellSize_(cellSize),
      originPosition_(originPosition),
      gridArray_(width_, std::vector<GridData>(height_)) {
  for (int x = 0; x < width_; ++x) {
    for (int y = 0; y < height_; ++y) {
      gridArray_[x][y] = GridData(x, y, nullptr);
      // The handler gets the cell's lower-left corner and runs inside the constructor, so it must
      // not rely on the finished grid.
      if (gridPointStart) gridPointStart(GetWorldPositionByXYCoordinate(x, y), x, y);
    }
  }
}

eng::Vector3 Grid::GetWorldPositionByXYCoordinate(int x, int y) const {
  return originPosition_ + eng::Vector3(x * cellSize_, y * cellSize_, 0);
}

void Grid::GetXYFromWorldPosition(eng::Vector3 worldPosition, int& x, int& y) const {
  // Flooring keeps points left of the origin outside: with origin 0 and cell size 1, 2.7 gives 2
  // and -0.3 gives -1, where truncation would give 0.
  x = CellIndex((worldPosition.x - originPosition_.x) / cellSize_);
  y = CellIndex((worldPosition.y - originPosition_.y) / cellSize_);
}

void Grid::SetValue(int x, int y, const GridData& value) {
  if (Contains(x, y)) gridArray_[x][y] = value;
}

void Grid::UpdateGridData(eng::Vector3 worldPosition, const GridData& value) {
  int x = 0, y = 0;
  GetXYFromWorldPosition(worldPosition, x, y);
  SetValue(x, y, value);
}

GridData* Grid::GetValue(int x, int y) { return Contains(x, y) ? &gridArray_[x][y] : nullptr; }

const GridData* Grid::GetValue(int x, int y) const { return Contains(x, y) ? &gridArray_[x][y] : nullptr; }

std::optional<GridSlot> Grid::GetGridSlot(eng::Vector3 p) {
  // The build grid stands at the origin with cells of one unit, so world coordinates are compared
  // with the cell counts directly.
  if (!(p.x >= 0) || !(p.y >= 0) || p.x >= static_cast<float>(width_) || p.y >= static_cast<float>(height_))
    return std::nullopt;
  // NaN has already been turned away by the negated comparisons. On a 4 by 4 grid x = 3.9 is
  // column 3, and x = 4 is outside.
  int x = 0, y = 0;
  GetXYFromWorldPosition(p, x, y);
  if (!Contains(x, y)) return std::nullopt;
  const eng::Vector2 corner(originPosition_.x + x * cellSize_, originPosition_.y + y * cellSize_);
  return GridSlot(corner, eng::Vector2Int{x, y});
}
