/*
 * Keeps the truck's build on a grid of cells: which part holds each cell, how the cell is
 * coloured, and how the whole is written to and read from the saved game. Making a grid creates
 * the cell visuals and empties the occupancy, after which parts are put back from saved entries or
 * from the scene's static items. Restoring refuses entries that collide and sets aside those whose
 * part cannot be made, so that a later scan can write them out again. A scan walks the cells
 * column by column and lists each part once, adding a part held in a drag at its former cell. The
 * grid must exist before parts are placed, and a part's GridPoint, not its transform, decides its
 * cells.
 */
#include "truck/build/GridSystem.hpp"

#include <algorithm>
#include <climits>
#include <set>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "foundation/DebugExtensions.hpp"
#include "truck/parts/GameItem.hpp"
#include "truck/build/GridSizeManager.hpp"
#include "engine/render/Renderer.hpp"
#include "truck/inventory/PanelDataManager.hpp"
#include "truck/parts/PartCatalog.hpp"
#include "truck/build/SavedGame.hpp"
#include "truck/TruckScene.hpp"

namespace {

// Far beyond every size the game hands out (the quest's 10 x 8 is the largest); a saved size past
// it can only come from a corrupt record.
constexpr int kMaxGridSide = 32;

// The coloured square of a cell visual: the sprite on its last child.
eng::SpriteRenderer* CellSquare(const eng::Object& visual) {
  const eng::Transform& t = visual.transform();
  if (t.childCount() == 0) return nullptr;
  return t.GetChild(t.childCount() - 1)->gameObject()->GetComponent<eng::SpriteRenderer>();
}

}  // namespace

void GridSystem::Awake() { Vornik::Singleton<GridSystem>::Awake(); }

// ---- colours

eng::Color GridSystem::FreeColor() const {
  // The palette is chosen at the moment of the call; cells painted earlier keep their colour until
  // they are painted again.
  return SavedGame::IsBattleQuestMenuOpened() ? BattleQuestDeselectedColor : DeselectedGridColor;
}

eng::Color GridSystem::AnchorColor() const {
  return SavedGame::IsBattleQuestMenuOpened() ? BattleQuestSelectedColor : SelectedGridColor;
}

eng::Color GridSystem::ExtraCellColor() const {
  return SavedGame::IsBattleQuestMenuOpened() ? BattleQuestEmptyMeshColor : EmptyMeshSlotSelectedColor;
}

void GridSystem::ChangeVisualInstanceColor(int x, int y, eng::Color color) {
  // Bounds are checked against the visuals, not the grid, because cells are coloured while the
  // grid is still being constructed. Footprint cells outside the grid end here without effect.
  if (x < 0 || y < 0 || x >= static_cast<int>(gridVisualInstances.size())) return;
  if (y >= static_cast<int>(gridVisualInstances[x].size())) return;
  if (eng::Object* visual = gridVisualInstances[x][y].Get())
    if (eng::SpriteRenderer* square = CellSquare(*visual)) square->SetColor(color);
}

// An empty result means the cell or its square does not exist, which no colour value could
// express.
std::optional<eng::Color> GridSystem::GetVisualInstanceColor(int x, int y) const {
  if (x < 0 || y < 0 || x >= static_cast<int>(gridVisualInstances.size())) return std::nullopt;
  if (y >= static_cast<int>(gridVisualInstances[x].size())) return std::nullopt;
  const eng::Object* visual = gridVisualInstances[x][y].Get();
  const eng::SpriteRenderer* square = visual ? CellSquare(*visual) : nullptr;
  if (!square) return std::nullopt;
  return square->color();
}

void GridSystem::ChangeVisualInstanceSprite(int x, int y, std::shared_ptr<eng::Sprite> sprite) {
  if (x < 0 || y < 0 || x >= static_cast<int>(gridVisualInstances.size())) return;
  if (y >= static_cast<int>(gridVisualInstances[x].size())) return;
  if (eng::Object* visual = gridVisualInstances[x][y].Get())
    if (eng::SpriteRenderer* square = CellSquare(*visual)) square->SetSprite(std::move(sprite));
}

void GridSystem::SetActiveGridVisual(bool isEnable) {
  eng::Object* parent = gridVisualParent.Get();
  // Without the visuals' parent the parts are left as they are too, so the cells and the build are
  // switched together or not at all.
  if (!parent) return;
  parent->SetActive(isEnable);
  for (GameItem* part : GetGameItemsOnGrid()) part->gameObject()->SetActive(isEnable);
}

// ---- footprints

eng::Vector3 GridSystem::CaculateDirectionForTransformUP(const GameItem& item, const LockedDirection& lockedDir) {
  // Turns a block's offset with the part in quarter turns. With up at (1, 0, 0) the offset (1, 0,
  // 0) becomes (0, -1, 0): the block on the right is now below. Wheel_2 ignores the offset's x and
  // turns its y and z instead, with x fixed at 0, -1 or 1 by the direction. An up vector that
  // matches none of the four leaves the offset unturned.
  const eng::Vector3 v = lockedDir.Value;
  const eng::Vector3 u = item.transform()->up();
  const bool wheel2 = item.Type == GameItemTypeEnum::Wheel_2;
  if (u == eng::Vector3(0, 1, 0)) return wheel2 ? eng::Vector3(0, v.y, v.z) : eng::Vector3(v.x, v.y, 0);
  if (u == eng::Vector3(1, 0, 0)) return wheel2 ? eng::Vector3(-1, -v.z, v.y) : eng::Vector3(v.y, -v.x, 0);
  if (u == eng::Vector3(0, -1, 0)) return wheel2 ? eng::Vector3(0, -v.y, -v.z) : eng::Vector3(-v.x, -v.y, 0);
  if (u == eng::Vector3(-1, 0, 0)) return wheel2 ? eng::Vector3(1, v.z, -v.y) : eng::Vector3(-v.y, v.x, 0);
  return v;
}

// Marks or frees the cells a part covers besides its anchor; the anchor cell is the caller's
// business. Every block is written first and its off-grid flag refreshed, and if one of them lies
// outside, a second pass empties them all again. With one block inside and one outside, the inside
// cell is taken and then released.
void GridSystem::SetItemBlocks(GameItem& item, bool isSelected) {
  if (item.Blocks.empty() || !grid) return;
  bool anyOut = false;
  for (LockedDirection& block : item.Blocks) {
    const eng::Vector3 p = item.GridPoint + CaculateDirectionForTransformUP(item, block);
    int x = 0, y = 0;
    grid->GetXYFromWorldPosition(p, x, y);
    grid->SetValue(x, y, GridData(isSelected ? eng::Handle<GameItem>(&item) : eng::Handle<GameItem>()));
    ChangeVisualInstanceColor(x, y, isSelected ? ExtraCellColor() : FreeColor());
    block.IsPointOutOfGrid = !grid->Contains(x, y);
    anyOut = anyOut || block.IsPointOutOfGrid;
  }
  if (!anyOut) return;
  // A footprint that leaves the grid holds only its anchor cell.
  for (const LockedDirection& block : item.Blocks) {
    const eng::Vector3 p = item.GridPoint + CaculateDirectionForTransformUP(item, block);
    int x = 0, y = 0;
    grid->GetXYFromWorldPosition(p, x, y);
    grid->SetValue(x, y, GridData());
    ChangeVisualInstanceColor(x, y, FreeColor());
  }
}

// Returns true when the footprint does not fit at the given point. A taken cell sets
// IsPointOutOfGrid just as a missing one does. The loop does not stop at the first hit, so each
// block's flag is up to date afterwards. The anchor cell itself is not tested, and a part without
// blocks gives false.
bool GridSystem::CheckEveryBlockOfTarget(GameItem& target, eng::Vector3 gridWorldPoint) {
  if (target.Blocks.empty() || !grid) return false;
  bool anyOut = false;
  for (LockedDirection& block : target.Blocks) {
    const std::optional<GridSlot> slot = grid->GetGridSlot(gridWorldPoint + CaculateDirectionForTransformUP(target, block));
    block.IsPointOutOfGrid = !slot || grid->IsOccupied(*slot);
    anyOut = anyOut || block.IsPointOutOfGrid;
  }
  return anyOut;
}

// ---- making the grid

void GridSystem::MakeGrid() {
  // Checked before anything is allocated. A saved 10 x 8 passes, while 40 x 8 falls back to the
  // regular size and loses its enlarged mark.
  if (Width < 1 || Height < 1 || Width > kMaxGridSide || Height > kMaxGridSide) {
    eng::Log::Error("VORN| build grid size " + std::to_string(Width) + " x " + std::to_string(Height) +
                    " is not a grid size; using the regular grid");
    Width = Vornik::QV::Truck::kRegularGridWidth;
    Height = Vornik::QV::Truck::kRegularGridHeight;
    IsGridSizeIncreased = false;
  }
  // Replaces the handle without destroying the old visuals, so callers destroy the former parent
  // before they come here.
  eng::Object* parent = eng::CreateObject(kVisualParentName);
  gridVisualParent.Reset(parent);
  // The table must have its full size before the grid is constructed, because the callback below
  // stores each cell's visual in it by index.
  gridVisualInstances.assign(std::max(Width, 0), std::vector<eng::Handle<eng::Object>>(std::max(Height, 0)));
  // Constructing in place discards the former grid with its occupancy; parts still in the scene
  // have to be put on the new one.
  grid.emplace(Width, Height, Spacing, transform()->position(),
               [this](eng::Vector3 w, int x, int y) { MakeCellVisual(w, x, y); });
}

void GridSystem::MakeCellVisual(eng::Vector3 worldPoint, int x, int y) {
  eng::Object* parent = gridVisualParent.Get();
  eng::Object* cell = eng::World::HasTemplate(GridVisualPrefab)
                          ? eng::Instantiate(GridVisualPrefab, worldPoint, eng::Quaternion::identity(),
                                             parent ? &parent->transform() : nullptr)
                          : nullptr;
  if (!cell) {
    eng::Log::Error("VORN| no grid cell template \"" + GridVisualPrefab + "\"");
    // The cell's handle stays empty. The colour and sprite methods skip such a cell, and it can
    // still hold a part.
    return;
  }
  cell->name = "Cell " + std::to_string(x) + "," + std::to_string(y);
  currentVisualScale = eng::Vector3::one() * VisualScale;
  cell->transform().SetLocalScale(currentVisualScale);
  gridVisualInstances[x][y].Reset(cell);
  // Comes after the handle is stored, since the colouring finds the visual through it.
  ChangeVisualInstanceColor(x, y, FreeColor());
}

// Reads the cell from GridPoint, which must be set beforehand; the transform plays no part.
void GridSystem::Occupy(GameItem& item) {
  int x = 0, y = 0;
  grid->GetXYFromWorldPosition(item.GridPoint, x, y);
  // A part anchored off the grid holds no cell, not even where an extra cell would reach in.
  if (!grid->Contains(x, y)) return;
  grid->SetValue(x, y, GridData(eng::Handle<GameItem>(&item)));
  SetItemBlocks(item, true);
  ChangeVisualInstanceColor(x, y, AnchorColor());
}

// Snaps the part to its GridPoint and makes that point the one it returns to. RefreshGrid passes
// false for countItem, CreateGridSystem true.
void GridSystem::PlaceStatic(GameItem& item, bool countItem) {
  item.transform()->SetPosition(item.GridPoint);
  Occupy(item);
  item.IsOnTheGridSlot = true;
  item.IsStaticOnGrid = true;
  item.BeforeGridPoint = item.GridPoint;
  if (countItem) ++itemsCount_;
}

// Gives the first live body among the static items; handles whose part is gone are passed over.
GameItem* GridSystem::FindStaticBody() const {
  for (const auto& handle : staticItems)
    if (GameItem* part = handle.Get(); part && part->Type == GameItemTypeEnum::Body) return part;
  return nullptr;
}

namespace {

std::string CellText(int x, int y) {
  if (x == INT_MIN || y == INT_MIN) return "off the grid";
  return std::string("(").append(std::to_string(x)).append(",").append(std::to_string(y)).append(")");
}

}  // namespace

// One restore of a saved build: how many parts it made, whether it placed the body, and what it
// refused or kept, counted so that a hostile file with a million entries still gives
// one log line.
struct GridSystem::RestorePass {
  struct Tally {
    explicit Tally(const char* what_) : what(what_) {}
    const char* what;
    int count = 0;
    std::string first;
  };
  Tally takenCell{"on a cell an earlier entry holds"};
  Tally secondBody{"a second body"};
  Tally bodyOffGrid{"a body off the grid"};
  Tally overlap{"reaching onto a taken cell"};
  Tally noRoom{"beyond the grid's cell count"};
  Tally kept{"kept as saved: the part cannot be made"};
  Tally offGrid{"made off the grid, out of the build"};
  size_t made = 0;  // parts made and entries kept
  bool bodyPlaced = false;

  static void Note(Tally& tally, const GridItemData& entry, int x, int y) {
    // Text is built for the first case of each kind alone; later ones just raise the count, so the
    // cost of a long list stays small.
    if (tally.count++ == 0) tally.first = std::string(GameItemTypeName(entry.ItemType)) + "#" +
                                          std::to_string(static_cast<int>(entry.ItemType)) + " " + CellText(x, y);
  }
  // Two refusals of one kind, at (1,2) and then (3,0), appear as a count of 2 with (1,2) as the
  // first. A restore without remarks logs nothing.
  void Log() const {
    std::string text;
    for (const Tally* t : {&takenCell, &secondBody, &bodyOffGrid, &overlap, &noRoom, &kept, &offGrid})
      if (t->count > 0)
        text += (text.empty() ? "" : "; ") + std::to_string(t->count) + " " + t->what + " (first: " + t->first + ")";
    if (!text.empty()) eng::Log::Warning("VORN| saved build entries: " + text);
  }
};

// A cell is also taken when a kept entry is anchored there, although no part stands on it. Cells
// outside the grid count as not taken.
bool GridSystem::CellTaken(int x, int y) const {
  const GridData* cell = grid->GetValue(x, y);
  if (!cell) return false;
  if (cell->HaveSlotItem()) return true;
  // Just the anchor can be compared: without the part its blocks are unknown.
  for (const GridItemData& kept : keptEntries_) {
    int kx = 0, ky = 0;
    grid->GetXYFromWorldPosition(kept.GridPoint, kx, ky);
    if (kx == x && ky == y) return true;
  }
  return false;
}

// Tests the extra cells only; callers check the anchor through CellTaken. It must run before the
// part occupies its cells, or the part would collide with itself. Blocks beyond the grid are no
// overlap.
bool GridSystem::FootprintOverlaps(const GameItem& part, eng::Vector3 anchor) const {
  for (const LockedDirection& block : part.Blocks) {
    int x = 0, y = 0;
    grid->GetXYFromWorldPosition(anchor + CaculateDirectionForTransformUP(part, block), x, y);
    if (CellTaken(x, y)) return true;
  }
  return false;
}

// Clears the body's anchor and extra cells of both live parts and kept entries, the last resort
// when no other cell can take the body.
void GridSystem::EvictForBody(const GameItem& body) {
  std::vector<eng::Vector3> points{body.GridPoint};
  for (const LockedDirection& block : body.Blocks)
    points.push_back(body.GridPoint + CaculateDirectionForTransformUP(body, block));
  for (const eng::Vector3 p : points) {
    int x = 0, y = 0;
    grid->GetXYFromWorldPosition(p, x, y);
    if (!grid->Contains(x, y)) continue;
    if (GameItem* part = grid->GetValue(x, y)->Item.Get(); part && part != &body) {
      eng::Log::Error("VORN| the grid has no free cell for the body: the " + std::string(GameItemTypeName(part->Type)) +
                      " at " + CellText(x, y) + " gives way to it");
      // Frees the part's anchor and then its extra cells, so cells of it that the body does not
      // cover are released as well. This comes before the destruction because both steps read the
      // part.
      grid->UpdateGridData(part->GridPoint, GridData());
      SetItemBlocks(*part, false);
      eng::Destroy(part->gameObject());
    }
    std::erase_if(keptEntries_, [&](const GridItemData& kept) {
      int kx = 0, ky = 0;
      grid->GetXYFromWorldPosition(kept.GridPoint, kx, ky);
      if (kx != x || ky != y) return false;
      eng::Log::Error("VORN| the grid has no free cell for the body: the saved " +
                      std::string(GameItemTypeName(kept.ItemType)) + " at " + CellText(x, y) + " gives way to it");
      return true;
    });
  }
}

// Places the body when no saved entry did. It keeps its own cell if that is free, otherwise takes
// the nearest free one, and pushes others out only when there is none.
void GridSystem::PlaceBodyFallback(bool countItem) {
  GameItem* body = FindStaticBody();
  if (!body) return;
  // A body dropped from a drag by a rebuild may hang off the grid; it goes back to its last cell.
  int x = 0, y = 0;
  grid->GetXYFromWorldPosition(body->GridPoint, x, y);
  // kNeverPut marks a body without a former cell; its GridPoint then stays as it is.
  if (!grid->Contains(x, y) && body->BeforeGridPoint != GameItem::kNeverPut) {
    body->GridPoint = body->BeforeGridPoint;
    grid->GetXYFromWorldPosition(body->GridPoint, x, y);
  }
  if (grid->Contains(x, y) && (CellTaken(x, y) || FootprintOverlaps(*body, body->GridPoint))) {
    // A build saved without its body may hold a part on the body's cell; the body moves aside
    // rather than push that part out of the build.
    std::optional<eng::Vector2Int> nearest;
    int best = INT_MAX;
    for (int cx = 0; cx < grid->GetWidth(); ++cx)
      for (int cy = 0; cy < grid->GetHeight(); ++cy) {
        // Squared distance is enough for comparing. On a tie the cell met first wins: around (2,2)
        // the free cells (1,2) and (2,1) both give 1, and (1,2) is taken because the columns form
        // the outer loop.
        const int d = (cx - x) * (cx - x) + (cy - y) * (cy - y);
        // The candidate needs TargetOffset added, as the chosen cell does below, so that the
        // footprint is tested from the very point the body would get.
        const eng::Vector3 anchor = grid->GetWorldPositionByXYCoordinate(cx, cy) + TargetOffset;
        if (d >= best || CellTaken(cx, cy) || FootprintOverlaps(*body, anchor)) continue;
        best = d;
        nearest = eng::Vector2Int{cx, cy};
      }
    if (nearest) {
      eng::Log::Warning("VORN| the saved build has no body and holds a part on its cell " + CellText(x, y) +
                        "; the body stands on " + CellText(nearest->x, nearest->y));
      body->GridPoint = grid->GetWorldPositionByXYCoordinate(nearest->x, nearest->y) + TargetOffset;
    } else {
      EvictForBody(*body);
    }
  }
  PlaceStatic(*body, countItem);
}

// Entries are handled in saved order, so the earlier of two claims on a cell wins. The body
// fallback runs after them all, when it is known which cells are left.
void GridSystem::RestoreBuild(bool bodyTakesInventoryTier, bool countItems) {
  RestorePass pass;
  for (const GridItemData& entry : GridSavedItems.Data) RestoreEntry(entry, bodyTakesInventoryTier, countItems, pass);
  if (!pass.bodyPlaced) PlaceBodyFallback(countItems);
  pass.Log();
}

void GridSystem::RestoreEntry(const GridItemData& entry, bool bodyTakesInventoryTier, bool countItem,
                              RestorePass& pass) {
  int x = 0, y = 0;
  grid->GetXYFromWorldPosition(entry.GridPoint, x, y);
  const bool onGrid = grid->Contains(x, y);
  // At most one part per cell: no build holds more parts than the grid has cells.
  if (pass.made >= static_cast<size_t>(grid->GetWidth()) * static_cast<size_t>(grid->GetHeight()))
    return RestorePass::Note(pass.noRoom, entry, x, y);
  // An entry off the grid passes this test, since it has no cell to compete for.
  if (onGrid && CellTaken(x, y)) return RestorePass::Note(pass.takenCell, entry, x, y);
  // The inventory's tier, never the saved one; the inventory keeps its tiers inside 0..3 when read.
  auto inventoryTier = [](GameItemTypeEnum type) {
    const PanelDataManager* panel = PanelDataManager::Instance();
    // Without the inventory panel the part gets the Plastic tier.
    return panel ? panel->GetButtonData(type, true).LevelType : ItemLevelType::Plastic;
  };
  GameItem* part = nullptr;
  if (entry.ItemType == GameItemTypeEnum::Body) {
    // The body belongs to the scene and is moved, not created. Each refusal below leaves
    // bodyPlaced false unless an earlier entry has set it, and the fallback then places the body.
    part = FindStaticBody();
    if (!part) {
      eng::Log::Warning("VORN| saved build has a body entry but the scene has no static body");
      return;
    }
    if (pass.bodyPlaced) return RestorePass::Note(pass.secondBody, entry, x, y);
    // A body off the grid would leave the truck without one; the fallback places it instead.
    if (!onGrid) return RestorePass::Note(pass.bodyOffGrid, entry, x, y);
    if (FootprintOverlaps(*part, entry.GridPoint)) return RestorePass::Note(pass.overlap, entry, x, y);
    part->transform()->SetPosition(entry.GridPoint);
    part->GridPoint = entry.GridPoint;
    part->BeforeGridPoint = entry.GridPoint;
    part->IsOnTheGridSlot = true;
    part->IsStaticOnGrid = true;
    if (bodyTakesInventoryTier) part->ItemLevelTYPE = inventoryTier(GameItemTypeEnum::Body);
    pass.bodyPlaced = true;
  } else {
    // The part has to exist before its footprint can be tested, because the blocks and the up
    // direction are its own.
    part = PartCatalog::Create(entry.ItemType, entry.GridPoint, entry.Rotation);
    if (!part) {
      // Logged by the catalog. The player's entry outlives the content fault that hides it.
      keptEntries_.push_back(entry);
      // Counted although no part was made, so kept entries use up the same room as parts.
      ++pass.made;
      return RestorePass::Note(pass.kept, entry, x, y);
    }
    if (onGrid && FootprintOverlaps(*part, entry.GridPoint)) {
      // The part has not occupied anything yet, so no cell needs freeing.
      eng::DestroyImmediate(part->gameObject());
      return RestorePass::Note(pass.overlap, entry, x, y);
    }
    part->GridPoint = entry.GridPoint;
    part->BeforeGridPoint = entry.GridPoint;
    part->ItemLevelTYPE = inventoryTier(entry.ItemType);
    part->StartPoint = entry.StartPoint;
    part->UIIndex = entry.UIIndex;
    // Occupy gives such a part no cell, so a scan of the cells will not find it.
    if (!onGrid) RestorePass::Note(pass.offGrid, entry, x, y);
  }
  ++pass.made;
  Occupy(*part);
  if (countItem) ++itemsCount_;
}

// Builds the grid from the saved game, or from the static items at their own points when no build
// is saved. The kept entries are emptied before the restore because they would block cells for the
// new entries.
void GridSystem::CreateGridSystem() {
  if (eng::Object* old = gridVisualParent.Get()) eng::Destroy(old);
  GridSavedItems = SavedGame::Game().GridData;
  keptEntries_.clear();
  MakeGrid();
  if (GridSavedItems.HasData) {
    RestoreBuild(false, true);
    ScheduleConnectionCheck(nullptr);
  } else {
    for (const auto& handle : staticItems)
      if (GameItem* part = handle.Get()) PlaceStatic(*part, true);
  }
  LogBuild();
  // The static layout of a first visit is recorded this way too. Level 0 and quests are left out.
  if (SavedGame::CurrentLevelNo() != 0 && !SavedGame::IsQuestEnable()) SaveGridDataLater(kSaveDelay);
}

// Prints each part once, as its type followed by anchor column, anchor row and tier in brackets.
// It needs an existing grid.
void GridSystem::LogBuild() const {
  std::string parts;
  for (const GameItem* part : GetGameItemsOnGrid()) {
    int x = 0, y = 0;
    grid->GetXYFromWorldPosition(part->GridPoint, x, y);
    parts.append(" ").append(GameItemTypeName(part->Type)).append("(").append(std::to_string(x)).append(",");
    parts.append(std::to_string(y)).append(",").append(ItemLevelTypeName(part->ItemLevelTYPE)).append(")");
  }
  eng::Log::Info("VORN| Build grid " + std::to_string(grid->GetWidth()) + " x " + std::to_string(grid->GetHeight()) +
                 ":" + parts);
}

// Replaces the current build by the one in the given data while the scene keeps running. The old
// parts are collected through the old grid, so they must go before MakeGrid discards it. The body
// survives and is placed again.
void GridSystem::RefreshGrid(Vornik::JsonData& _gameData, std::function<void()> _onGridRefreshed) {
  // Forgets the part held in a drag, which a later scan would otherwise add to the new build.
  Target.Reset();
  for (GameItem* part : GetGameItemsOnGrid()) {
    if (part->Type == GameItemTypeEnum::Body) continue;
    // Listeners are removed first, so that clearing the build does not reach them as the loss of
    // single parts.
    part->OnItemDestroyed.RemoveAllListeners();
    eng::Destroy(part->gameObject());
  }
  GridSavedItems = _gameData.GridData;
  keptEntries_.clear();
  if (eng::Object* old = gridVisualParent.Get()) eng::Destroy(old);
  if (_gameData.GridSize.HasData) {
    Width = _gameData.GridSize.Width;
    Height = _gameData.GridSize.Height;
    IsGridSizeIncreased = true;
  } else {
    Width = 6;
    Height = 6;
    // Written into the caller's data, so the camera call below can read the framing from the same
    // place in both cases.
    _gameData.GridSize.CameraOrtoSize = 10;
    _gameData.GridSize.CameraPos = eng::Vector3(3, 0.3f, -10);
    // Back at the regular size, so a reset re-centres the body on the regular grid.
    IsGridSizeIncreased = false;
  }
  if (GridSizeManager* sizes = GridSizeManager::Instance())
    sizes->UpdateCamera(_gameData.GridSize.CameraOrtoSize, _gameData.GridSize.CameraPos);
  MakeGrid();
  if (GridSavedItems.HasData) {
    // The body takes its tier from the inventory here, and the parts are not added to the item
    // count.
    RestoreBuild(true, false);
    // The callback is handed to the connection check, whereas a refresh without a saved build
    // calls it directly.
    ScheduleConnectionCheck(std::move(_onGridRefreshed));
  } else {
    // The body stays in the scene, so it keeps its cell on the new grid: nothing may be put over
    // it, and the next save still lists it.
    PlaceBodyFallback(false);
    if (_onGridRefreshed) _onGridRefreshed();
  }
}

// ---- the saved build

namespace {

// x and y are the first cell of the part that the scan meets, which need not be its anchor.
// gridPoint is kept apart from the part because a held one is saved at its former point.
struct ScannedPart {
  int x;
  int y;
  GameItem* part;
  eng::Vector3 gridPoint;
};

}  // namespace

// A part covering several cells is listed once, at the first of them, and parts being destroyed
// are left out. Without a grid the list is empty.
std::vector<GameItem*> GridSystem::GetGameItemsOnGrid() const {
  std::vector<GameItem*> out;
  if (!grid) return out;
  std::set<const GameItem*> seen;
  for (int x = 0; x < grid->GetWidth(); ++x)
    for (int y = 0; y < grid->GetHeight(); ++y) {
      GameItem* part = grid->GetValue(x, y)->Item.Get();
      if (part && !part->IsDestroying() && seen.insert(part).second) out.push_back(part);
    }
  return out;
}

// Produces the entries in a fixed order, by column and then by row of each part's first cell. Held
// parts and kept entries are slotted into that order rather than appended, which matters because a
// restore favours earlier entries.
GameItemsGridData GridSystem::ScanBuild() const {
  GameItemsGridData build(true);
  if (!grid) return build;
  std::vector<ScannedPart> scanned;
  std::set<const GameItem*> seen;
  for (int x = 0; x < grid->GetWidth(); ++x)
    for (int y = 0; y < grid->GetHeight(); ++y) {
      GameItem* part = grid->GetValue(x, y)->Item.Get();
      if (part && !part->IsDestroying() && seen.insert(part).second) scanned.push_back({x, y, part, part->GridPoint});
    }
  // A held part has freed its cells; it still belongs to the build at the cell it was lifted from,
  // so a save during the hold does not lose it (the body above all).
  GameItem* held = Target.Get();
  // A held part that still has cells is already listed. One that was not put on the grid before
  // has no former cell and stays out.
  if (held && !held->IsDestroying() && !seen.count(held) && held->BeforeGridPoint != GameItem::kNeverPut) {
    int ax = 0, ay = 0;
    grid->GetXYFromWorldPosition(held->BeforeGridPoint, ax, ay);
    if (grid->Contains(ax, ay)) {
      // Finds the cell the scan would have met first. With the anchor at (3,2) and blocks at (2,2)
      // and (3,1), that is (2,2).
      int fx = ax, fy = ay;
      for (const LockedDirection& block : held->Blocks) {
        int bx = 0, by = 0;
        grid->GetXYFromWorldPosition(held->BeforeGridPoint + CaculateDirectionForTransformUP(*held, block), bx, by);
        if (grid->Contains(bx, by) && (bx < fx || (bx == fx && by < fy))) fx = bx, fy = by;
      }
      const ScannedPart entry{fx, fy, held, held->BeforeGridPoint};
      const auto at = std::find_if(scanned.begin(), scanned.end(), [&](const ScannedPart& s) {
        return s.x > fx || (s.x == fx && s.y > fy);
      });
      scanned.insert(at, entry);
    }
  }
  for (const ScannedPart& s : scanned) {
    GridItemData data;
    data.ItemType = s.part->Type;
    data.LevelType = s.part->ItemLevelTYPE;
    data.GridPoint = s.gridPoint;
    // Takes the part's resting rotation, not the transform's current one.
    data.Rotation = s.part->RestingRotation();
    data.StartPoint = s.part->StartPoint;
    data.UIIndex = s.part->UIIndex;
    build.Data.push_back(data);
  }
  // A kept entry goes back where the scan meets its anchor cell, after a part now standing there.
  std::vector<std::pair<int, int>> cells;
  // Mirrors build.Data index for index; both receive each insertion below, or later positions
  // would no longer match.
  for (const ScannedPart& s : scanned) cells.emplace_back(s.x, s.y);
  for (const GridItemData& kept : keptEntries_) {
    std::pair<int, int> cell;
    grid->GetXYFromWorldPosition(kept.GridPoint, cell.first, cell.second);
    // Pairs compare by column and then row, the order of the scan. With cells (0,1) and (2,3), a
    // kept entry at (2,3) gets index 2, behind the part there.
    const size_t at = std::upper_bound(cells.begin(), cells.end(), cell) - cells.begin();
    cells.insert(cells.begin() + at, cell);
    build.Data.insert(build.Data.begin() + at, kept);
  }
  return build;
}

// The scan runs after the delay, so it records the build as it stands then, not as it was at the
// call. It updates the game data and does not itself ask for a write to storage.
eng::Routine GridSystem::SaveGridData(float delay) {
  auto wait = eng::WaitForSeconds(delay);
  co_await wait;
  GridSavedItems = ScanBuild();
  if (!SavedGame::HasCurrentLevel()) co_return;
  // A quest's build has its own record, so it does not replace the normal one.
  if (SavedGame::IsQuestEnable())
    SavedGame::Game().BattleQuestGridData = GridSavedItems;
  else
    SavedGame::Game().GridData = GridSavedItems;
}

// Saves already waiting are not cancelled. Each scans afresh, so the last to run decides what is
// kept.
void GridSystem::SaveGridDataLater(float delay) { StartCoroutine(SaveGridData(delay)); }
