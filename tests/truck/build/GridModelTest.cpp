// The build grid's cells: world points to cells and back, footprints of multi-cell parts as they
// turn, occupying and freeing them, and the fit test.
#include <climits>
#include <limits>

#include "tests/truck/TruckFixture.hpp"
#include "truck/build/GridSystem.hpp"

namespace {

using eng::Vector3;
using trucktest::TruckFixture;

// Infinity has no int value, and C++ leaves a float-to-int cast outside the int range undefined,
// so the grid has to give such points a fixed answer.
constexpr float kInf = std::numeric_limits<float>::infinity();

// With cells one unit wide and the grid's corner at the origin, a point's cell is the floor of its
// x and y. The coordinates are given even for points outside; only the empty slot tells that there
// is no such cell.
TEST(GridTest, WorldPointsMapToCellsByFloor) {
  Grid grid(6, 6, 1, Vector3());
  struct Case {
    Vector3 point;
    int x, y;
    bool hasSlot;
  };
  // The point at x = -0.01 tells floor from truncation: floor gives -1, which is off the grid,
  // while truncation would give 0 and put the point in the first column.
  const Case cases[] = {
      {{2.5f, 2.5f, 0}, 2, 2, true},   {{5.99f, 0, 0}, 5, 0, true},   {{0, 0, 0}, 0, 0, true},
      {{3, 4, 7}, 3, 4, true},         // a boundary point belongs to the cell above and right; z plays no part
      {{6, 0, 0}, 6, 0, false},        {{-0.01f, 3, 0}, -1, 3, false}, {{0, 6, 0}, 0, 6, false},
  };
  for (const Case& c : cases) {
    int x = 0, y = 0;
    grid.GetXYFromWorldPosition(c.point, x, y);
    EXPECT_EQ(x, c.x) << c.point.x << "," << c.point.y;
    EXPECT_EQ(y, c.y) << c.point.x << "," << c.point.y;
    const auto slot = grid.GetGridSlot(c.point);
    ASSERT_EQ(slot.has_value(), c.hasSlot) << c.point.x << "," << c.point.y;
    if (slot) {
      EXPECT_EQ(slot->gridCoordinate(), (eng::Vector2Int{c.x, c.y}));
      // The slot's world point is the cell's lower left corner, so (2.5, 2.5) gives (2, 2) and not
      // the centre.
      EXPECT_EQ(slot->gridWorldPoint().x, static_cast<float>(c.x));
      EXPECT_EQ(slot->gridWorldPoint().y, static_cast<float>(c.y));
      EXPECT_EQ(grid.GetValue(slot->gridCoordinate()), grid.GetValue(c.x, c.y));
      // The corner maps back to the same cell.
      int bx = 0, by = 0;
      grid.GetXYFromWorldPosition(grid.GetWorldPositionByXYCoordinate(c.x, c.y), bx, by);
      EXPECT_EQ(bx, c.x);
      EXPECT_EQ(by, c.y);
    }
  }
}

TEST(GridTest, PointsOffTheGridNeitherWriteNorFail) {
  Grid grid(6, 6, 1, Vector3());
  int x = 0, y = 0;
  grid.GetXYFromWorldPosition(Vector3(kInf, kInf, 0), x, y);
  EXPECT_EQ(x, INT_MIN);
  EXPECT_EQ(y, INT_MIN);
  // 1e30 is finite but far above the largest int, and NaN fails every ordered comparison, so a
  // plain range check can let it through. Both must end as INT_MIN, which no grid has as a column
  // or row.
  grid.GetXYFromWorldPosition(Vector3(std::nanf(""), 1e30f, 0), x, y);
  EXPECT_EQ(x, INT_MIN);
  EXPECT_EQ(y, INT_MIN);
  EXPECT_FALSE(grid.GetGridSlot(Vector3(std::nanf(""), 1, 0)).has_value());

  // Writes to a point or cell outside the grid must be dropped. Each cell carries its own
  // coordinates, so the loop below finds a stray write by its mismatch; 9 matches no cell of a 6
  // by 6 grid.
  grid.UpdateGridData(Vector3(kInf, kInf, 0), GridData(3, 3, nullptr));
  grid.SetValue(-1, 0, GridData(9, 9, nullptr));
  grid.SetValue(6, 5, GridData(9, 9, nullptr));
  EXPECT_EQ(grid.GetValue(-1, 0), nullptr);
  EXPECT_EQ(grid.GetValue(0, 6), nullptr);
  for (int cx = 0; cx < 6; ++cx)
    for (int cy = 0; cy < 6; ++cy) {
      EXPECT_EQ(grid.GetValue(cx, cy)->x, cx);
      EXPECT_EQ(grid.GetValue(cx, cy)->y, cy);
    }
}

TEST(GridTest, HandlerSeesCellsColumnByColumnBottomToTop) {
  std::vector<std::pair<int, int>> seen;
  std::vector<Vector3> corners;
  // The handler runs inside the constructor, so both lists must exist before the grid is made, and
  // they are complete once it returns.
  Grid grid(3, 2, 1, Vector3(), [&](Vector3 w, int x, int y) {
    seen.emplace_back(x, y);
    corners.push_back(w);
  });
  const std::vector<std::pair<int, int>> expected{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}};
  EXPECT_EQ(seen, expected);
  // Index 3 is cell (1, 1) in the order above, and the point handed over is that cell's corner.
  EXPECT_EQ(corners[3], Vector3(1, 1, 0));
}

// These tests need no scene: SetUp puts a bare GridSystem in the world and gives it an empty grid,
// with Width and Height set to match. The parts are then written into cells by hand.
class FootprintTest : public TruckFixture {
 protected:
  void SetUp() override {
    eng::Object* o = world->CreateObject("GridSystem");
    system = o->AddComponent<GridSystem>();
    system->Width = 6;
    system->Height = 6;
    system->grid.emplace(6, 6, 1, Vector3());
  }
  // The scan goes up each column in turn, so expected lists must be sorted by x and then y,
  // wherever the anchor falls. For the half turn the anchor (3, 2) comes last.
  std::vector<std::pair<int, int>> CellsOf(const GameItem* part) const {
    std::vector<std::pair<int, int>> out;
    for (int x = 0; x < 6; ++x)
      for (int y = 0; y < 6; ++y)
        if (system->grid->GetValue(x, y)->Item == part) out.emplace_back(x, y);
    return out;
  }
  GridSystem* system = nullptr;
};

TEST_F(FootprintTest, ExtraCellsTurnWithThePart) {
  struct Case {
    float zDegrees;
    Vector3 up;
    std::vector<std::pair<int, int>> cells;
  };
  // The anchor is cell (3, 2) and the offsets are one and two cells to the right. At 90 degrees
  // the offset (1, 0) becomes (0, 1), which gives (3, 3) and (3, 4); at -90 they point down to (3,
  // 1) and (3, 0).
  const Case cases[] = {
      {0, {0, 1, 0}, {{3, 2}, {4, 2}, {5, 2}}},
      {-90, {1, 0, 0}, {{3, 0}, {3, 1}, {3, 2}}},
      {90, {-1, 0, 0}, {{3, 2}, {3, 3}, {3, 4}}},
      {180, {0, -1, 0}, {{1, 2}, {2, 2}, {3, 2}}},
      {30, {}, {}},  // tilted: the offsets stay unturned
  };
  for (const Case& c : cases) {
    // Each case needs a new grid, because freeing the blocks leaves the previous part's anchor in
    // its cell.
    system->grid.emplace(6, 6, 1, Vector3());
    GameItem* part = MakePart(GameItemTypeEnum::Track, Vector3(3.5f, 2.5f, 0), {{1, 0, 0}, {2, 0, 0}});
    part->transform()->SetEulerAngles(Vector3(0, 0, c.zDegrees));
    part->GridPoint = Vector3(3.5f, 2.5f, 0);
    if (c.zDegrees == 30) {
      // Turned by 30 degrees, the offset (2, 0, 0) would be about (1.73, 1, 0) and no longer a
      // whole number of cells.
      EXPECT_EQ(GridSystem::CaculateDirectionForTransformUP(*part, part->Blocks[1]), Vector3(2, 0, 0));
      continue;
    }
    EXPECT_LT((part->transform()->up() - c.up).sqrMagnitude(), 1e-10f) << c.zDegrees;
    // SetItemBlocks neither writes nor frees the anchor cell, so without this line (3, 2) would be
    // missing from the result. The turn has to be set before that call, since the extra cells
    // follow the part's current rotation.
    system->grid->UpdateGridData(part->GridPoint, GridData(eng::Handle<GameItem>(part)));
    system->SetItemBlocks(*part, true);
    EXPECT_EQ(CellsOf(part), c.cells) << c.zDegrees;
    system->SetItemBlocks(*part, false);
    EXPECT_EQ(CellsOf(part), (std::vector<std::pair<int, int>>{{3, 2}})) << "the anchor is the caller's";
  }
}

TEST_F(FootprintTest, BigWheelOffsetsComeFromItsYAndZ) {
  GameItem* wheel = MakePart(GameItemTypeEnum::Wheel_2);
  LockedDirection block;
  block.Value = Vector3(7, 2, 3);
  // The block's x of 7 is ignored. Its y and z turn as a pair: (2, 3) becomes (-3, 2) at -90 and
  // (3, -2) at 90, while x becomes -1 or 1; a half turn negates the pair and leaves x at 0.
  const std::pair<float, Vector3> cases[] = {
      {0, {0, 2, 3}}, {-90, {-1, -3, 2}}, {180, {0, -2, -3}}, {90, {1, 3, -2}}};
  for (const auto& [z, offset] : cases) {
    wheel->transform()->SetEulerAngles(Vector3(0, 0, z));
    EXPECT_LT((GridSystem::CaculateDirectionForTransformUP(*wheel, block) - offset).sqrMagnitude(), 1e-8f) << z;
  }
}

// The offsets lead from (4, 2) to (5, 2), which is on the grid, and (6, 2), which is not. One
// block outside keeps all the extra cells from being written, so even the free (5, 2) stays empty.
TEST_F(FootprintTest, AFootprintLeavingTheGridHoldsOnlyItsAnchor) {
  GameItem* part = MakePart(GameItemTypeEnum::Track, Vector3(4.5f, 2.5f, 0), {{1, 0, 0}, {2, 0, 0}});
  part->GridPoint = Vector3(4.5f, 2.5f, 0);
  system->grid->UpdateGridData(part->GridPoint, GridData(eng::Handle<GameItem>(part)));
  system->SetItemBlocks(*part, true);
  EXPECT_EQ(CellsOf(part), (std::vector<std::pair<int, int>>{{4, 2}}));
  EXPECT_FALSE(part->Blocks[0].IsPointOutOfGrid);
  EXPECT_TRUE(part->Blocks[1].IsPointOutOfGrid);
  // True means that the part does not fit. From (1.5, 2.5) the extra cells are (2, 2) and (3, 2),
  // both free, so the second call gives false.
  EXPECT_TRUE(system->CheckEveryBlockOfTarget(*part, part->GridPoint));
  EXPECT_FALSE(system->CheckEveryBlockOfTarget(*part, Vector3(1.5f, 2.5f, 0)));
}

TEST_F(FootprintTest, FitTestSeesOccupiedCellsAndTreatsDestroyedPartsAsFree) {
  GameItem* block = MakePart(GameItemTypeEnum::Block, Vector3(2.5f, 1.5f, 0));
  system->grid->UpdateGridData(Vector3(2.5f, 1.5f, 0), GridData(eng::Handle<GameItem>(block)));
  GameItem* saw = MakePart(GameItemTypeEnum::LongCircularSaw, Vector3(), {{1, 0, 0}});

  EXPECT_TRUE(system->CheckEveryBlockOfTarget(*saw, Vector3(1.5f, 1.5f, 0)));
  // The saw's extra cell here is (2, 1), which is on the grid but taken by the block. The flag is
  // therefore set for occupied cells as well as for those outside.
  EXPECT_TRUE(saw->Blocks[0].IsPointOutOfGrid);
  EXPECT_FALSE(system->CheckEveryBlockOfTarget(*saw, Vector3(2.5f, 2.5f, 0)));
  // A part without extra cells gets false even on an occupied cell, so false alone does not tell a
  // caller that the anchor's cell is free.
  EXPECT_FALSE(system->CheckEveryBlockOfTarget(*block, Vector3(2.5f, 1.5f, 0))) << "no blocks, no test";

  // Nothing clears the cell here. Its handle stops finding the part once that is destroyed, so the
  // spot that was refused above now fits.
  eng::DestroyImmediate(block->gameObject());
  EXPECT_FALSE(system->grid->GetValue(2, 1)->HaveSlotItem());
  EXPECT_FALSE(system->CheckEveryBlockOfTarget(*saw, Vector3(1.5f, 1.5f, 0)));
}

}  // namespace
