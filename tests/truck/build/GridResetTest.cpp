// The reset of the build in the game scene: every part but the body flies back to its card, the
// body stands in the middle of the grid, and the saved build keeps the body alone.
#include "tests/truck/BuildSceneFixture.hpp"
#include "progression/BattleQuestManager.hpp"
#include "screens/UIManager.hpp"

namespace {

using T = GameItemTypeEnum;
using trucktest::BuildSceneFixture;
using trucktest::Entry;
using trucktest::Placed;

// Each test restores a saved build through StartWith, presses the reset with TrashBTNClicked and
// steps the clock with Seconds, so that what happens inside the click is checked apart from the
// delayed save.
class GridResetTest : public BuildSceneFixture {
 protected:
  // The quest flag is static and outlives the scene, so it is cleared here even when a failed
  // assertion ends a test early.
  ~GridResetTest() override { BattleQuestManager::IsQuestEnable = false; }

  // Level 12 with a saved build; the inventory's counts are what the build left on the cards.
  void StartWith(std::vector<GridItemData> entries, std::vector<std::pair<T, int>> counts = {}) {
    // Level, inventory and build are all set before StartScene, because the scene restores its
    // grid from them.
    SetLevel(12);
    SaveInventory(counts);
    Game().GridData = GameItemsGridData(true);
    Game().GridData.Data = std::move(entries);
    StartScene();
  }
  // The cell is dereferenced unchecked, so x and y must lie on the grid; an empty cell gives null.
  GameItem* At(int x, int y) { return Grid().grid->GetValue(x, y)->Item.Get(); }
  bool FightButtonOn() { return UIManager::Instance()->FightButtons.front()->interactable; }
};

TEST_F(GridResetTest, EveryPartFliesBackOnceAndTheSavedBuildKeepsTheBodyAlone) {
  // Four parts besides the body; the track covers two cells.
  StartWith({Entry(T::Track, 0, 1), Entry(T::Body, 0, 3), Entry(T::Block, 1, 2), Entry(T::Wheel, 2, 1),
             Entry(T::Gun, 3, 1)},
            {{T::Track, 1}, {T::Block, 3}, {T::Wheel, 3}, {T::Gun, 0}});
  // Five, not six: the two-cell track is listed once.
  ASSERT_EQ(OnGrid().size(), 5u);
  ASSERT_TRUE(FightButtonOn());
  int landedCalls = 0;
  Grid().TrashBTNClicked(false, [&] { ++landedCalls; });

  EXPECT_EQ(OnGrid(), (std::vector<Placed>{{T::Body, 2, 2}})) << "the parts leave their cells at once";
  // The grid already has the body at (2, 2), but the record is only filtered at this point, not
  // scanned again, so it keeps (0, 3).
  EXPECT_EQ(Entries(Game().GridData), (std::vector<Placed>{{T::Body, 0, 3}})) << "cut at once, at the old point";
  EXPECT_FALSE(FightButtonOn());
  // The two waits straddle the save: 0.3 s is before it, 0.6 s after.
  Seconds(0.3);
  EXPECT_EQ(Entries(Game().GridData), (std::vector<Placed>{{T::Body, 0, 3}}));
  Seconds(0.3);
  // One call for the whole reset, not one for each of the four parts.
  EXPECT_EQ(landedCalls, 1);
  EXPECT_EQ(Entries(Game().GridData), (std::vector<Placed>{{T::Body, 2, 2}})) << "saved 0.5 s later";
  // Each card ends one above its saved count, for example the gun goes from 0 to 1.
  for (const auto& [type, count] : std::vector<std::pair<T, int>>{{T::Track, 2}, {T::Block, 4}, {T::Wheel, 4}, {T::Gun, 1}})
    EXPECT_EQ(CardCount(type), count) << GameItemTypeName(type);
  for (T type : {T::Track, T::Block, T::Wheel, T::Gun}) EXPECT_EQ(InScene(type), 0u);
}

TEST_F(GridResetTest, TheBodyAloneGoesToTheMiddleOfItsGrid) {
  struct Case {
    bool enlarged;
    int x, y;
  };
  // The flag alone picks the cell: the grid is still 6 by 6 in the second case, and (4, 3) fits on
  // it too.
  for (const Case c : {Case{false, 2, 2}, Case{true, 4, 3}}) {
    SCOPED_TRACE(c.enlarged);
    Vornik::JsonDataSaveLoadManager::GameData.emplace();
    StartWith({Entry(T::Body, 0, 0)});
    Grid().IsGridSizeIncreased = c.enlarged;
    int landedCalls = 0;
    Grid().TrashBTNClicked(false, [&] { ++landedCalls; });
    EXPECT_EQ(OnGrid(), (std::vector<Placed>{{T::Body, c.x, c.y}}));
    EXPECT_EQ(At(0, 0), nullptr);
    EXPECT_FALSE(FightButtonOn());
    Seconds(0.6);
    // A caller cannot wait on this callback when the body is alone, since it is not called.
    EXPECT_EQ(landedCalls, 0) << "nothing was sent back";
  }
}

TEST_F(GridResetTest, ATutorialKeepsTheSavedBuildUntilTheSaveHalfASecondLater) {
  StartWith({Entry(T::Body, 2, 2), Entry(T::Wheel, 3, 2)}, {{T::Wheel, 3}});
  // With true the cut inside the click is skipped, and a null callback is accepted.
  Grid().TrashBTNClicked(true, nullptr);
  EXPECT_EQ(Entries(Game().GridData), (std::vector<Placed>{{T::Body, 2, 2}, {T::Wheel, 3, 2}}));
  Seconds(0.6);
  EXPECT_EQ(Entries(Game().GridData), (std::vector<Placed>{{T::Body, 2, 2}}));
}

// The cut and the save 0.5 s later go to the one record the grid saves into, whichever quest
// flag is up.
TEST_F(GridResetTest, TheCutAndTheSaveGoToTheSameRecord) {
  struct Case {
    bool menuOpened;
    bool questMode;
  };
  for (const Case c : {Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(c.menuOpened);
    Vornik::JsonDataSaveLoadManager::GameData.emplace();
    StartWith({Entry(T::Body, 2, 2), Entry(T::Wheel, 3, 2)}, {{T::Wheel, 3}});
    GameItemsGridData other(true);
    // Two entries, so a stray cut or save here would change the count checked below.
    other.Data = {Entry(T::Body, 1, 1), Entry(T::Block, 2, 1)};
    Game().BattleQuestGridData = other;
    // The flags go up after the scene has started, so the grid holds the regular build in both
    // cases. In quest mode the record's own body at (1, 1) is therefore replaced by the scanned
    // (2, 2).
    BattleQuestManager::Instance()->IsBattleQuestMenuOpened = c.menuOpened;
    BattleQuestManager::IsQuestEnable = c.questMode;
    Grid().TrashBTNClicked(false, nullptr);
    Seconds(0.6);
    const GameItemsGridData& written = c.questMode ? Game().BattleQuestGridData : Game().GridData;
    const GameItemsGridData& untouched = c.questMode ? Game().GridData : Game().BattleQuestGridData;
    EXPECT_EQ(Entries(written), (std::vector<Placed>{{T::Body, 2, 2}}));
    EXPECT_EQ(untouched.Data.size(), 2u);
    // Lowered before the next case, which must start its scene with both flags down.
    BattleQuestManager::Instance()->IsBattleQuestMenuOpened = false;
    BattleQuestManager::IsQuestEnable = false;
  }
}

TEST_F(GridResetTest, AHeldPartFliesBackAndAHeldBodyIsCentredFromItsCell) {
  for (const T heldType : {T::Body, T::Wheel}) {
    SCOPED_TRACE(GameItemTypeName(heldType));
    Vornik::JsonDataSaveLoadManager::GameData.emplace();
    StartWith({Entry(T::Body, 0, 0), Entry(T::Wheel, 1, 0)}, {{T::Wheel, 3}});
    int returned = 0;
    Grid().OnItemReturnToInventoryEvent.AddListener(this, [&](GameItem*) { ++returned; });
    Grid().SetTarget(heldType == T::Body ? At(0, 0) : At(1, 0));
    // Held parts leave their cells; the finger has carried this one off the grid.
    Grid().Target->SetGridWorldPoint(eng::Vector3(9, 9, 0));
    Grid().TrashBTNClicked(false, nullptr);
    // The listener captures a local of this pass by reference, so it must be gone before the pass
    // ends.
    Grid().OnItemReturnToInventoryEvent.RemoveListeners(this);
    EXPECT_FALSE(Grid().Target);
    EXPECT_EQ(OnGrid(), (std::vector<Placed>{{T::Body, 2, 2}}));
    // The event reports only a held part: in the body's pass the wheel also flies back from its
    // cell, yet the count stays 0.
    EXPECT_EQ(returned, heldType == T::Body ? 0 : 1);
    Seconds(0.6);
    EXPECT_EQ(InScene(T::Wheel), 0u);
    // Held or not, the wheel is credited once: 3 becomes 4 in both passes.
    EXPECT_EQ(CardCount(T::Wheel), 4);
  }
}

}  // namespace
