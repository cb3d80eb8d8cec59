// Drag and drop in the "Game" scene at a level where build mode is on: one finger, given frame
// by frame through the touch flags, picks parts up, takes new ones from a card, and puts them,
// turns them or sends them back; what the grid holds and saves afterwards.
#include "tests/truck/TruckFixture.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/GameSetup.hpp"
#include "screens/UIManager.hpp"
#include "screens/VornTutorialManager.hpp"
#include "truck/build/GridSystem.hpp"
#include "truck/input/InputSystem.hpp"
#include "truck/parts/ConnectionsManager.hpp"
#include "truck/parts/PartTemplates.hpp"

namespace {

using eng::Quaternion;
using eng::Vector3;
using T = GameItemTypeEnum;
using trucktest::TruckFixture;
using Vornik::VornInput::InputSystem;

// Where the strip makes a part from a card, below the grid.
const Vector3 kCard(3, -4, 0);
const Vector3 kOffGrid(-3, 4, 0);
const Vector3 kBody(2.5f, 2.5f, 0);

class DragDropTest : public TruckFixture {
 protected:
  void SetUp() override {
    InputSystem::ResetStatics();
    Vornik::RegisterGameScenes();
    eng::AudioSystem::ResetForTests();
    audio = static_cast<eng::RecordingAudioBackend*>(
        &eng::AudioSystem::SetBackend(std::make_unique<eng::RecordingAudioBackend>()));
  }
  void TearDown() override {
    eng::AudioSystem::ResetForTests();
    InputSystem::ResetStatics();
    Vornik::Tutorial::VornTutorialManager::IsTutorialLive = false;
    Vornik::Tutorial::VornTutorialManager::TargetEndPoint = Vector3();
  }

  void StartGameScene() {
    SetLevel(12);
    world->LoadSceneNow(Vornik::kGameSceneName);
    Seconds(1.5);
    ASSERT_TRUE(Vornik::GameManager::Instance()->IsGridLive());
    system = GridSystem::Instance();
    ASSERT_NE(system, nullptr);
    // The flags are given by hand here, so the touch manager's own frame step stays out.
    InputSystem* input = InputSystem::Instance();
    if (!input) input = world->CreateObject("InputSystem")->AddComponent<InputSystem>();
    input->SetEnabled(false);
    input->currentCamera.Reset(eng::Camera::main());
    ASSERT_NE(input->GetCamera(), nullptr);
  }

  enum class Phase { Down, Held, Up, None };
  // One frame with the finger over a world point.
  void Finger(Phase phase, Vector3 at = {}) {
    const Vector3 screen = eng::Camera::main()->WorldToScreenPoint(at);
    InputSystem::FingerPosition = eng::Vector2(screen.x, screen.y);
    InputSystem::IsFirstTouch = phase == Phase::Down;
    InputSystem::IsTouch = phase == Phase::Held;
    InputSystem::IsTouchEnd = phase == Phase::Up;
    Frames(1);
  }
  // The finger, already down, slides to a point in a few frames and lifts there.
  void SlideAndLift(Vector3 from, Vector3 to) {
    for (int i = 1; i <= 4; ++i) Finger(Phase::Held, from + (to - from) * (static_cast<float>(i) / 4));
    Finger(Phase::Up, to);
    Finger(Phase::None);
  }
  void Drag(Vector3 from, Vector3 to) {
    Finger(Phase::Down, from);
    SlideAndLift(from, to);
  }
  void Tap(Vector3 at, bool quick = false) {
    Finger(Phase::Down, at);
    if (!quick) Finger(Phase::Held, at);
    Finger(Phase::Up, at);
    Finger(Phase::None);
  }
  // A part made from a card and handed to the drag, as the strip does; the finger drags it on.
  GameItem* FromCard(T type, Vector3 to) {
    eng::Object* o = world->Instantiate(PartTemplates::TemplateName(type), kCard, Quaternion::identity());
    GameItem* part = o->GetComponent<GameItem>();
    part->SetToGrid();
    part->SetStartPoint();
    EXPECT_EQ(system->Target.Get(), part);
    SlideAndLift(kCard, to);
    return part;
  }
  GameItem* Placed(T type, Vector3 at) {
    GameItem* part = FromCard(type, at);
    Seconds(0.5);  // any turn, the checks and the save
    EXPECT_EQ(At(at), part);
    return part;
  }
  GameItem* At(Vector3 point) {
    int x = 0, y = 0;
    system->grid->GetXYFromWorldPosition(point, x, y);
    const GridData* cell = system->grid->GetValue(x, y);
    return cell ? cell->Item.Get() : nullptr;
  }
  // Every saved entry as type and cell point.
  std::vector<std::pair<T, Vector3>> Saved() const {
    std::vector<std::pair<T, Vector3>> out;
    for (const GridItemData& e : Vornik::JsonDataSaveLoadManager::GameData->GridData.Data)
      out.emplace_back(e.ItemType, e.GridPoint);
    return out;
  }

  // Plays of a clip of the shipped sound table since the last clear.
  int Plays(const std::string& clip) const {
    int n = 0;
    for (const auto& call : audio->calls()) n += call.kind == eng::RecordingAudioBackend::Kind::Play && call.clip == clip;
    return n;
  }

  GridSystem* system = nullptr;
  eng::RecordingAudioBackend* audio = nullptr;
};

TEST_F(DragDropTest, ANewPartIsPutOnAFreeCellAndFliesBackToItsCardFromAnyOther) {
  StartGameScene();
  struct Case {
    const char* name;
    Vector3 drop;
    bool put;
  };
  for (const Case c : {Case{"free cell", {4.5f, 4.5f, 0}, true}, Case{"the body's cell", kBody, false},
                       Case{"off the grid", kOffGrid, false}}) {
    SCOPED_TRACE(c.name);
    int returned = 0, putOn = 0;
    const int r = system->OnItemReturnToInventoryEvent.AddListener([&returned](GameItem*) { ++returned; });
    const int p = system->OnItemPutOnGridEvent.AddListener([&putOn](GameItem*) { ++putOn; });
    audio->ClearCalls();
    eng::Handle<GameItem> part(FromCard(T::Block, c.drop));
    EXPECT_EQ(system->Target.Get(), nullptr);
    Seconds(0.6);
    system->OnItemReturnToInventoryEvent.RemoveListener(r);
    system->OnItemPutOnGridEvent.RemoveListener(p);
    EXPECT_EQ(At(kBody)->Type, T::Body);
    EXPECT_EQ(Plays("pop"), c.put ? 1 : 0) << "the put sound";
    if (c.put) {
      ASSERT_TRUE(part);
      EXPECT_EQ(At(c.drop), part.Get());
      EXPECT_EQ(part->transform()->position(), c.drop);
      EXPECT_EQ(part->transform()->localScale(), part->Scale) << "back to its own size";
      EXPECT_EQ(part->BeforeGridPoint, c.drop);
      EXPECT_EQ(putOn, 1);
      EXPECT_EQ(Saved(), (std::vector<std::pair<T, Vector3>>{{T::Body, kBody}, {T::Block, c.drop}}));
    } else {
      EXPECT_FALSE(part) << "flown back to its card and gone";
      EXPECT_EQ(returned, 1);
      EXPECT_EQ(system->GetGameItemsOnGrid().size(), 2u);
    }
  }
}

// The build camera looks along +z: whatever a carried part passes over (the stage's road below the
// grid, the body's cell) stands behind it, so the part is never hidden under it.
TEST_F(DragDropTest, ACarriedPartIsDrawnInFrontOfEverythingItPassesOver) {
  StartGameScene();
  eng::Object* made = world->Instantiate(PartTemplates::TemplateName(T::Wheel), kCard, Quaternion::identity());
  GameItem* part = made->GetComponent<GameItem>();
  part->SetToGrid();
  part->SetStartPoint();
  for (const Vector3 at : {Vector3(2.5f, -1.2f, 0), Vector3(-1.5f, 2.5f, 0), kBody}) {
    SCOPED_TRACE(std::to_string(at.x) + ", " + std::to_string(at.y));
    Finger(Phase::Held, at);
    Finger(Phase::Held, at);
    ASSERT_EQ(system->Target.Get(), part);
    bool first = true;
    eng::Bounds carried;
    for (eng::Renderer* r : part->gameObject()->GetComponentsInChildren<eng::Renderer>()) {
      if (first) carried = r->bounds(); else carried.Encapsulate(r->bounds());
      first = false;
    }
    ASSERT_FALSE(first);
    int passedOver = 0;
    for (const eng::Renderer* r : eng::Renderer::All()) {
      if (r->gameObject()->transform().IsChildOf(&made->transform())) continue;
      const eng::Bounds b = r->bounds();
      const bool overlaps = b.min().x < carried.max().x && carried.min().x < b.max().x &&
                            b.min().y < carried.max().y && carried.min().y < b.max().y;
      if (!overlaps) continue;
      ++passedOver;
      EXPECT_GT(b.min().z, carried.max().z) << r->gameObject()->name << " is drawn over the carried part";
    }
    EXPECT_GT(passedOver, 0);
  }
  Finger(Phase::Up, kOffGrid);
  Finger(Phase::None);
}

TEST_F(DragDropTest, APlacedPartReturnsToItsCellFromAnOccupiedOneAndTheBodyNeverLeavesTheGrid) {
  StartGameScene();
  const Vector3 blockCell(0.5f, 0.5f, 0), wheelCell(4.5f, 0.5f, 0);
  Placed(T::Block, blockCell);
  Placed(T::Wheel, wheelCell);
  struct Case {
    const char* name;
    Vector3 from, drop;
    bool toInventory;
  };
  const Case cases[] = {
      {"body over a part", kBody, wheelCell, false},
      {"body off the grid", kBody, kOffGrid, false},
      {"placed part over a part", blockCell, wheelCell, false},
      {"placed part off the grid", blockCell, kOffGrid, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Handle<GameItem> part(At(c.from));
    ASSERT_TRUE(part);
    Drag(c.from, c.drop);
    Seconds(0.6);
    EXPECT_EQ(system->Target.Get(), nullptr);
    EXPECT_EQ(At(wheelCell)->Type, T::Wheel);
    if (c.toInventory) {
      EXPECT_FALSE(part);
      EXPECT_EQ(At(c.from), nullptr);
    } else {
      EXPECT_EQ(At(c.from), part.Get());
      EXPECT_EQ(part->transform()->position(), c.from);
      EXPECT_EQ(part->transform()->localScale(), part->Scale);
    }
  }
  EXPECT_EQ(Saved(), (std::vector<std::pair<T, Vector3>>{{T::Body, kBody}, {T::Wheel, wheelCell}}));
}

// A two-cell track (extra cell to the right of its anchor) dropped new at the grid's right edge,
// far from any other part's connector unless a blocker stands next to it.
TEST_F(DragDropTest, ATwoCellPartAtTheEdgeTurnsTheFewestStepsThatFitOrGoesBack) {
  struct Case {
    const char* name;
    Vector3 drop;
    std::vector<Vector3> blockers;
    int quarterTurns;  // -1: flown back
    Vector3 extraCell;
  };
  const Case cases[] = {
      {"fits as it lies", {3.5f, 4.5f, 0}, {}, 0, {4.5f, 4.5f, 0}},
      {"right edge", {5.5f, 1.5f, 0}, {}, 1, {5.5f, 2.5f, 0}},
      {"top right corner", {5.5f, 5.5f, 0}, {}, 2, {4.5f, 5.5f, 0}},
      {"corner, left cell taken", {5.5f, 5.5f, 0}, {{4.5f, 5.5f, 0}}, 3, {5.5f, 4.5f, 0}},
      {"corner, left and lower cells taken", {5.5f, 5.5f, 0}, {{4.5f, 5.5f, 0}, {5.5f, 4.5f, 0}}, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game().GridData = GameItemsGridData();
    StartGameScene();
    for (const Vector3& at : c.blockers) Placed(T::Block, at);
    eng::Handle<GameItem> track(FromCard(T::Track, c.drop));
    Seconds(0.6);
    EXPECT_EQ(system->Target.Get(), nullptr);
    if (c.quarterTurns < 0) {
      EXPECT_FALSE(track);
      EXPECT_EQ(At(c.drop), nullptr);
      continue;
    }
    ASSERT_TRUE(track);
    EXPECT_EQ(At(c.drop), track.Get());
    EXPECT_EQ(At(c.extraCell), track.Get());
    EXPECT_EQ(track->transform()->rotation(), Quaternion::Euler(0, 0, 90.0f * static_cast<float>(c.quarterTurns)));
    EXPECT_EQ(system->GetGameItemsOnGrid().size(), 2u + c.blockers.size());
  }
}

TEST_F(DragDropTest, ADroppedPartTurnsToMeetANeighbourWhenItsConnectorsMeetNothing) {
  StartGameScene();
  // A block up and to the left of the track's anchor: a quarter turn stands the track upright,
  // and its upper cell's side meets the block.
  Placed(T::Block, {3.5f, 1.5f, 0});
  GameItem* track = FromCard(T::Track, {4.5f, 0.5f, 0});
  Seconds(0.6);
  EXPECT_EQ(track->transform()->rotation(), Quaternion::Euler(0, 0, 90));
  EXPECT_EQ(At({4.5f, 1.5f, 0}), track);
  // Next to the block already, it is put as it lies.
  GameItem* wheel = FromCard(T::Wheel, {2.5f, 1.5f, 0});
  Seconds(0.6);
  EXPECT_EQ(wheel->transform()->rotation(), Quaternion::identity());
  EXPECT_EQ(At({2.5f, 1.5f, 0}), wheel);
}

// Lifted over the cell it stands on, a placed track turns by the fewest steps that fit, or stays
// and shakes; a quick tap with no frame between touch and lift does the same, and so does a tap
// on a part restored from the save after an earlier part went back off the grid.
TEST_F(DragDropTest, ATapTurnsAPlacedPartByTheFewestStepsThatFit) {
  struct Case {
    const char* name;
    std::vector<Vector3> blockers;
    bool quick;
    int quarterTurns;
  };
  const Vector3 anchor(0.5f, 4.5f, 0);  // extra cell at (1.5, 4.5)
  const Case cases[] = {
      {"one step", {}, false, 1},
      {"one step, quick tap", {}, true, 1},
      {"cell above taken, left off the grid", {{0.5f, 5.5f, 0}}, false, 3},
      {"no step fits", {{0.5f, 5.5f, 0}, {0.5f, 3.5f, 0}}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game().GridData = GameItemsGridData(true);
    GridItemData entry;
    entry.ItemType = T::Track;
    entry.GridPoint = anchor;
    entry.StartPoint = kCard;
    Game().GridData.Data.push_back(entry);
    StartGameScene();
    GameItem* track = At(anchor);
    ASSERT_NE(track, nullptr);
    ASSERT_FALSE(track->IsOnTheGridSlot) << "restored parts start without a drag's flags";
    for (const Vector3& at : c.blockers) Placed(T::Block, at);
    FromCard(T::Block, kOffGrid);  // the last drag ended off the grid
    Seconds(0.6);
    int changed = 0;
    system->OnItemChangedItsPositionEvent.AddListener([&changed](GameItem*) { ++changed; });
    Tap(anchor, c.quick);
    Seconds(0.4);
    EXPECT_EQ(track->transform()->rotation(), Quaternion::Euler(0, 0, 90.0f * static_cast<float>(c.quarterTurns)));
    EXPECT_EQ(At(anchor), track);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(system->Target.Get(), nullptr);
    EXPECT_EQ(Game().GridData.Data.size(), 2u + c.blockers.size());
  }
}

TEST_F(DragDropTest, PartsArePickedUpAtMostOnceInThreeTenthsOfASecondAndNotWhileTheShopIsOpen) {
  StartGameScene();
  Tap({4.5f, 4.5f, 0});  // an empty cell: the search runs and waits all the same
  Finger(Phase::Down, kBody);
  EXPECT_EQ(system->Target.Get(), nullptr);
  Finger(Phase::Up, kBody);
  Seconds(0.3);
  UIManager* ui = UIManager::Instance();
  if (!ui->shopMenu) ui->shopMenu.Reset(eng::World::Current().CreateObject("Shop Screen"));
  ui->shopMenu->SetActive(true);
  Finger(Phase::Down, kBody);
  EXPECT_EQ(system->Target.Get(), nullptr);
  Finger(Phase::Up, kBody);
  ui->shopMenu->SetActive(false);
  Seconds(0.3);
  Finger(Phase::Down, kBody);
  ASSERT_NE(system->Target.Get(), nullptr);
  EXPECT_EQ(system->Target->Type, T::Body);
  EXPECT_EQ(At(kBody), nullptr) << "the held body has freed its cell";
  SlideAndLift(kBody, kBody);
}

// A track dropped at the right edge turns for a fifth of a second before it is put.
TEST_F(DragDropTest, APartStillTurningIgnoresANewTouchAndIsPutWhereItWasTested) {
  StartGameScene();
  const Vector3 drop(5.5f, 1.5f, 0);
  GameItem* track = FromCard(T::Track, drop);
  ASSERT_TRUE(track->isNotRotatable);
  ASSERT_EQ(system->Target.Get(), track);
  // A finger comes down on the body and slides over a free cell and off the grid.
  Finger(Phase::Down, kBody);
  Finger(Phase::Held, {3.5f, 3.5f, 0});
  Finger(Phase::Held, kOffGrid);
  EXPECT_EQ(track->GridPoint, drop);
  Seconds(0.3);
  Finger(Phase::Up, kOffGrid);
  Finger(Phase::None);
  EXPECT_EQ(At(drop), track);
  EXPECT_EQ(At({5.5f, 2.5f, 0}), track);
  EXPECT_EQ(track->transform()->position(), drop);
  EXPECT_EQ(At(kBody)->Type, T::Body);
  EXPECT_EQ(system->Target.Get(), nullptr);
}

TEST_F(DragDropTest, APartWhoseCellWasTakenWhileItTurnedGoesBack) {
  StartGameScene();
  const Vector3 drop(5.5f, 1.5f, 0);
  eng::Handle<GameItem> track(FromCard(T::Track, drop));
  // While it turns, a card hands the grid a block, dropped on the same cell.
  GameItem* block = FromCard(T::Block, drop);
  Seconds(0.6);
  EXPECT_FALSE(track) << "new, so back to its card";
  EXPECT_EQ(At(drop), block);
  EXPECT_EQ(At({5.5f, 2.5f, 0}), nullptr);
}

TEST_F(DragDropTest, ASaveWhileAPartTurnsWritesTheRotationItComesToRestAt) {
  Game().GridData = GameItemsGridData(true);
  GridItemData entry;
  entry.ItemType = T::Track;
  entry.GridPoint = {0.5f, 1.5f, 0};
  Game().GridData.Data.push_back(entry);
  StartGameScene();
  GameItem* track = At(entry.GridPoint);
  ASSERT_NE(track, nullptr);
  Tap(entry.GridPoint);
  ASSERT_TRUE(track->isNotRotatable);
  system->SaveGridDataLater(0.05f);
  Frames(6);
  ASSERT_TRUE(track->isNotRotatable) << "still turning";
  const Quaternion rest = Quaternion::Euler(0, 0, 90);
  EXPECT_NE(track->transform()->rotation(), rest);
  const auto rotationSaved = [this] {
    for (const GridItemData& e : Game().GridData.Data)
      if (e.ItemType == T::Track) return e.Rotation;
    return Quaternion(0, 0, 0, 0);
  };
  EXPECT_EQ(rotationSaved(), rest);
  Seconds(0.4);
  EXPECT_EQ(track->transform()->rotation(), rest);
  EXPECT_EQ(rotationSaved(), rest);
}

// The grid still takes touches while the screen fades out for the fight: a block tapped just
// before the trucks are built is still turning when they are, and a drop's check still pending.
TEST_F(DragDropTest, APartTurningWhenTheTruckIsBuiltStaysInTheTruck) {
  Game().GridData = GameItemsGridData(true);
  for (const auto& [type, at] : std::vector<std::pair<T, Vector3>>{
           {T::Body, kBody}, {T::Block, {3.5f, 2.5f, 0}}, {T::Wheel, {2.5f, 1.5f, 0}}, {T::Block, {0.5f, 5.5f, 0}}}) {
    GridItemData entry;
    entry.ItemType = type;
    entry.GridPoint = at;
    Game().GridData.Data.push_back(entry);
  }
  StartGameScene();
  GameItem* block = At({3.5f, 2.5f, 0});
  ASSERT_NE(block, nullptr);
  Tap(block->GridPoint);
  ASSERT_TRUE(block->isNotRotatable) << "the tap turns it";
  // An earlier drop's check is still on its way, too.
  system->StartCoroutine(system->CheckConnectionRoutine(GridSystem::kConnectionCheckDelay, nullptr));
  bool built = false;
  Vornik::GameManager::Instance()->StartCoroutine(system->CreateTruck([&built] { built = true; }));
  Frames(2);
  ASSERT_TRUE(built);

  const GameItem* body = At(kBody);
  ASSERT_NE(body, nullptr);
  const Vector3 offset = block->transform()->position() - body->transform()->position();
  const int id = block->ConnectionID;
  const std::vector<ConnectedJointsData> records = block->ConnectedJointsList;
  ASSERT_FALSE(records.empty());
  const GameItemList& walked = ConnectionsManager::Instance()->PlayerConnections.SpecialItems;
  ASSERT_EQ(walked.size(), 3u) << "the loose block has died as cut off";
  Seconds(1);
  EXPECT_EQ(walked.size(), 3u) << "the fight's own lists, not the grid's";
  EXPECT_FALSE(block->isNotRotatable);
  EXPECT_EQ(block->transform()->position() - body->transform()->position(), offset);
  EXPECT_EQ(block->ConnectionID, id);
  ASSERT_EQ(block->ConnectedJointsList.size(), records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(block->ConnectedJointsList[i].idItemA, records[i].idItemA);
    EXPECT_EQ(block->ConnectedJointsList[i].idItemB, records[i].idItemB);
  }
  EXPECT_FALSE(block->IsDie);
}

TEST_F(DragDropTest, DuringAStepTutorialOnlyItsTargetCellTakesThePart) {
  StartGameScene();
  Vornik::Tutorial::VornTutorialManager::IsTutorialLive = true;
  Vornik::Tutorial::VornTutorialManager::TargetEndPoint = Vector3(3.5f, 1.5f, 0);
  int returned = 0;
  system->OnItemReturnToInventoryEvent.AddListener([&returned](GameItem*) { ++returned; });
  eng::Handle<GameItem> missed(FromCard(T::Block, {4.5f, 1.5f, 0}));
  Seconds(0.6);
  EXPECT_FALSE(missed);
  EXPECT_EQ(returned, 1);
  GameItem* hit = FromCard(T::Block, {3.5f, 1.5f, 0});
  Seconds(0.3);
  EXPECT_EQ(At({3.5f, 1.5f, 0}), hit);
  // Parts on the grid cannot be picked up meanwhile.
  Drag(kBody, {4.5f, 4.5f, 0});
  EXPECT_EQ(At(kBody)->Type, T::Body);
  EXPECT_EQ(system->Target.Get(), nullptr);
}

}  // namespace
