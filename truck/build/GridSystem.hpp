#pragma once
// The build-grid manager of the game scene: the current Grid, one visual per cell, the parts
// standing in the scene from the start (the body), the build record the grid was made from, and
// the saved form of the build, written 0.2 s after every change.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "foundation/Singleton.hpp"
#include "truck/build/GridTypes.hpp"
#include "truck/build/SavedBuildData.hpp"
#include "truck/driving/TruckStabilizator.hpp"

class GameItem;
class ItemsPanel;
namespace eng {
class Sprite;
}
namespace Vornik {
struct JsonData;
}

// One flight of a ready-made build's layout: the part, where it lands, and what landing does.
struct AnimationData {
  AnimationData(GameItem* _target, eng::Vector3 _targetPos, std::function<void()> _onCompleted);
  eng::Handle<GameItem> Target;
  eng::Vector3 TargetPosition;
  std::function<void()> OnAnimationComplete;
};

class GridSystem : public Vornik::Singleton<GridSystem> {
 public:
  static constexpr const char* kVisualParentName = "----- TEMP Grid Visuals ----------";
  static constexpr float kSaveDelay = 0.2f;

  using ItemChangedPositionHandler = eng::Event<GameItem*>;

  std::optional<Grid> grid;
  int GetItemsCount() const { return itemsCount_; }
  void SetItemsCount(int count) { itemsCount_ = count; }
  eng::Handle<eng::Object> PlayerInstancePoint;
  GameItemsGridData GridSavedItems;
  int Width = 4;
  int Height = 4;
  float Spacing = 1;
  float VisualScale = 1;
  eng::Vector3 TargetOffset{0.5f, 0.5f, 0};
  float ItemZPos = 1;
  bool returnItemToInventory = false;
  eng::Handle<GameItem> Target;  // the part held by the drag
  std::shared_ptr<eng::Sprite> GridTransparentSprite;  // cell looks the step tutorials use
  std::shared_ptr<eng::Sprite> GridBlueSprite;
  std::string GridVisualPrefab = "Grid Cell";
  eng::Handle<eng::Object> gridVisualParent;
  eng::Vector3 currentVisualScale;
  std::vector<eng::Handle<GameItem>> staticItems;  // the player's body
  eng::Color BattleQuestEmptyMeshColor{1, 0, 1, 1};
  eng::Color BattleQuestSelectedColor{1, 0, 1, 1};
  eng::Color BattleQuestDeselectedColor{1, 0, 1, 1};
  eng::Color SelectedGridColor{1, 0, 0, 1};
  eng::Color DeselectedGridColor{1, 1, 1, 1};
  eng::Color EmptyMeshSlotSelectedColor{1, 1, 1, 1};
  eng::Vector3 TargetSelectedScale = eng::Vector3::one();
  bool dontAllowToRotate = false;
  std::optional<GridSlot> currentGridSlot;
  std::vector<std::vector<eng::Handle<eng::Object>>> gridVisualInstances;  // [x][y]
  ItemChangedPositionHandler OnItemChangedItsPositionEvent;
  ItemChangedPositionHandler OnItemReturnToInventoryEvent;
  ItemChangedPositionHandler OnItemPutOnGridEvent;
  bool IsGridSizeIncreased = false;
  float targetFindOnSceneDelay = 0;

  // Builds the grid from the saved build; the game scene's start routine calls it once.
  void CreateGridSystem();
  // Rebuilds the grid from the build and size of another saved record (battle-quest build and back).
  void RefreshGrid(Vornik::JsonData& _gameData, std::function<void()> _onGridRefreshed);
  // Waits delay seconds of game time, then writes the grid's parts into the saved record.
  eng::Routine SaveGridData(float delay);
  // Starts SaveGridData on this manager.
  void SaveGridDataLater(float delay = kSaveDelay);
  // The build as the grid holds it now, in save order (also what SaveGridData writes).
  GameItemsGridData ScanBuild() const;
  // Distinct live parts on the grid, column by column from the left, bottom to top.
  std::vector<GameItem*> GetGameItemsOnGrid() const;

  // ---- connections and the fight truck (truck/build/GridConnections.cpp)
  static constexpr float kConnectionCheckDelay = 0.1f;
  // Numbers the parts on the grid, writes who meets whom, counts them, makes the fight buttons
  // usable with more than two, and marks the parts no chain of records joins to the body.
  void CreateConnectionForCheckOnTheGrid(std::function<void()> onConnectionCheckCompleted);
  // Waits delayInSec of game time, then runs the check.
  eng::Routine CheckConnectionRoutine(float delayInSec, std::function<void()> _onConnectionCompleted);
  // Turns the grid into the player's truck, sets up the enemy's, places both and hands them to
  // onCompleted at the end of the frame. The caller runs it on its own manager. With fewer than
  // two parts nothing is built and onAbandoned runs instead.
  eng::Routine CreateTruck(std::function<void()> onCompleted, std::function<void()> onAbandoned = nullptr);
  // The trucks have been built from the grid: it takes no touches and checks nothing more.
  bool IsTruckBuilt() const { return truckBuilt_; }
  static void TruckStabilizatorSetup(GameItem* body, TruckShape* truckShape,
                                     Vornik::QV::Truck::TruckStabilizator::RotateDirectionType directionType);

  void ChangeVisualInstanceColor(int x, int y, eng::Color color);
  void ChangeVisualInstanceSprite(int x, int y, std::shared_ptr<eng::Sprite> sprite);
  // The colour cell visual (x, y) shows; none outside the table or for a visual that is gone.
  std::optional<eng::Color> GetVisualInstanceColor(int x, int y) const;
  void SetActiveGridVisual(bool isEnable);
  // ---- the reset (truck/build/GridReset.cpp)
  static constexpr float kResetSaveDelay = 0.5f;
  // Every part but the body flies back to its card and the body stands in the middle of the grid;
  // the saved build is cut to the body at once (not when dontSaveData) and the build saved 0.5 s
  // later. allItemsReturnedToInventory runs once, when the last part sent back has landed.
  void TrashBTNClicked(bool dontSaveData, std::function<void()> allItemsReturnedToInventory);

  // ---- a ready-made build flown onto the grid (truck/build/GridPresetPlacement.cpp)
  static constexpr float kFlightInterval = 0.1f;
  static constexpr float kFlightDuration = 0.3f;
  // Lays the saved build out on a fresh grid: the parts already on the grid go back to their
  // cards, then every entry's part is made at its card of the strip, takes one from its count and
  // flies to its cell. Build mode is off until the last one has landed. The caller runs it.
  eng::Routine PlaceItemsWithAnimationOnGridRoutine(ItemsPanel* currentItemsPanel);
  // A layout is under way: Fight, the reset and another preset wait for it.
  bool IsPlacingItems() const { return placingItems_; }

  // ---- a new size (truck/build/GridResize.cpp)
  // Rebuilds the grid at the present Width and Height, the build moved by offset cells; neither
  // checks connections nor saves.
  void RecreateGridSystem(eng::Vector2 offset);

  // ---- footprints
  static eng::Vector3 CaculateDirectionForTransformUP(const GameItem& item, const LockedDirection& lockedDir);
  void SetItemBlocks(GameItem& item, bool isSelected);
  bool CheckEveryBlockOfTarget(GameItem& target, eng::Vector3 gridWorldPoint);

  // The colour family of the moment (battle-quest menu open or not).
  eng::Color FreeColor() const;
  eng::Color AnchorColor() const;
  eng::Color ExtraCellColor() const;

  // ---- drag and drop (truck/build/GridDragDrop.cpp)
  // Holds a part: frees the cells it held; its GridPoint and BeforeGridPoint stay.
  void SetTarget(GameItem* target);
  void Update() override;

  void Awake() override;

 private:
  void MakeGrid();
  void MakeCellVisual(eng::Vector3 worldPoint, int x, int y);
  void PlaceStatic(GameItem& item, bool countItem);
  void Occupy(GameItem& item);
  GameItem* FindStaticBody() const;
  // Static placement of the body when the build being restored does not place it; on the
  // nearest free cell when a restored part stands on the body's own.
  void PlaceBodyFallback(bool countItem);
  // Restores GridSavedItems entry by entry, then the body if no entry placed it; whatever was
  // refused or kept goes into one log line.
  struct RestorePass;
  void RestoreBuild(bool bodyTakesInventoryTier, bool countItems);
  void RestoreEntry(const GridItemData& entry, bool bodyTakesInventoryTier, bool countItem, RestorePass& pass);
  // The cell holds a live part or a kept entry's anchor.
  bool CellTaken(int x, int y) const;
  // Some extra cell of the part, anchored at the point in its current rotation, lands on a taken cell.
  bool FootprintOverlaps(const GameItem& part, eng::Vector3 anchor) const;
  // Frees the cells the body's footprint needs at its anchor, for a grid with no free cell left.
  void EvictForBody(const GameItem& body);
  // The connection check kConnectionCheckDelay from now.
  void ScheduleConnectionCheck(std::function<void()> onChecked);
  // One log line naming the grid's size and every part on it with its cell and tier.
  void LogBuild() const;

  // ---- drag and drop (truck/build/GridDragDrop.cpp)
  void TargetFindOnScene();
  void TargetPlacementOnGrid();
  void TargetFollowFinger(GameItem& part);
  void TargetPutToGrid(GameItem& part);
  // Turns the part to meet a neighbour or to fit, then puts it; back when no rotation fits.
  void FitAndPut(GameItem& part, bool blocked);
  void TapTurn(GameItem& part);
  // Turns by steps, then puts the part, unless its cell was taken while it turned.
  void TurnAndPut(GameItem& part, int steps);
  // The ending of every put by drag outside the tutorials.
  void PutAndLetGo(GameItem& part);
  void TargetPut(GameItem& part, bool dontCheckConnection);
  // The part takes its cells and stands as a placed part: normal scale, colliders, connectors.
  void SettleOnCell(GameItem& part);
  void ReturnInventoryOrLastPoint(GameItem& part, bool dontAllowTargetToNull);
  void VibrateAndCheckConnections(bool checkConnections);
  // Ends the hold when this part is still the one held.
  void LetGo(const GameItem& part);
  bool followedSinceHold_ = false;  // the follow step has run for the part held now

  // The held part lets go for a reset or a layout: the body back to its cell, any other part
  // back to its card.
  void ReleaseHeld();
  // Every part on the grid but the body goes back to its card at once (the count first, then the
  // flight); the body's cells are freed and it is answered.
  GameItem* ReturnPartsForLayout();

  int itemsCount_ = 0;
  bool placingItems_ = false;
  bool truckBuilt_ = false;
  // Saved entries whose part could not be made (no catalog row or template): each is saved again
  // as it was, so a content fault never rewrites the player's build.
  std::vector<GridItemData> keptEntries_;
};
