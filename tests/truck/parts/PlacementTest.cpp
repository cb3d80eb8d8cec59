// A part's own operations on the build grid: the flight back to its card, the two rotation
// searches (which never leave the part turned), the turn, the shake, and what the part templates
// give the drag (a collider under the finger, connectors facing out, the two-cell parts' cell).
#include "tests/truck/TruckFixture.hpp"
#include "engine/core/Random.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "foundation/SharedTypes.hpp"
#include "truck/build/GridSystem.hpp"
#include "truck/parts/PartTemplates.hpp"

namespace {

using eng::Quaternion;
using eng::Vector3;
using T = GameItemTypeEnum;
using trucktest::TruckFixture;

constexpr int kNoReport = -99;

class PlacementTest : public TruckFixture {
 protected:
  void SetUp() override {
    // The grid's shake draws its path at random: each test starts from the run's first draw,
    // whatever the tests before it drew (a pilot's death effect draws many).
    eng::Random::InitState(0x5EED);
    PartTemplates::RegisterAll();
    system = world->CreateObject("GridSystem")->AddComponent<GridSystem>();
    system->Width = 6;
    system->Height = 6;
    system->GridVisualPrefab = PartTemplates::kGridCellTemplate;
    system->CreateGridSystem();
  }
  GameItem* Template(T type, Vector3 at) {
    eng::Object* o = world->Instantiate(PartTemplates::TemplateName(type), at, Quaternion::identity());
    return o->GetComponent<GameItem>();
  }
  // A part standing on a cell, taking its cells as a put does.
  GameItem* Occupying(T type, Vector3 at, std::vector<Vector3> blocks = {}) {
    GameItem* part = MakePart(type, at, std::move(blocks));
    part->GridPoint = at;
    system->grid->UpdateGridData(at, GridData(eng::Handle<GameItem>(part)));
    return part;
  }
  // Runs one of the part's rotation searches: it reports `steps` (kNoReport: nothing) with the
  // part at its starting rotation, both when the report arrives and afterwards.
  static void ExpectReport(GameItem* part, void (GameItem::*search)(std::function<void(int)>), int steps) {
    const Quaternion start = part->transform()->rotation();
    int got = kNoReport;
    (part->*search)([&](int n) {
      got = n;
      EXPECT_EQ(part->transform()->rotation(), start) << "turned when it reports";
    });
    EXPECT_EQ(got, steps);
    EXPECT_EQ(part->transform()->rotation(), start);
  }
  GridSystem* system = nullptr;
};

TEST_F(PlacementTest, TheFlightBackTakesATenthOfASecondPerUnitWithinItsBoundsThenThePartIsGone) {
  struct Case {
    float distance, seconds;
  };
  for (const Case c : {Case{3, 0.3f}, Case{0.5f, 0.1f}, Case{20, 0.5f}}) {
    SCOPED_TRACE(c.distance);
    GameItem* part = MakePart(T::Wheel, Vector3(1 + c.distance, -4, 0));
    part->StartPoint = Vector3(1, -4, 0);
    part->UIIndex = 4;
    int destroyedWith = -1, completions = 0;
    part->OnItemDestroyed.AddListener([&destroyedWith](int index) { destroyedWith = index; });
    eng::Handle<GameItem> handle(part);
    part->ReturnToInventory([&] {
      ++completions;
      EXPECT_EQ(handle->transform()->position(), Vector3(1, -4, 0));
      EXPECT_EQ(destroyedWith, -1) << "the action runs before the part is destroyed";
    });
    Seconds(c.seconds - 0.04);
    ASSERT_TRUE(handle) << "still flying";
    EXPECT_EQ(completions, 0);
    Seconds(0.08);
    EXPECT_FALSE(handle);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(destroyedWith, 4);
  }
}

// A part with one extra cell to its right, at the grid's right edge (6 x 6): a quarter turn puts
// the cell above, a half turn to the left, three quarters below.
TEST_F(PlacementTest, TheFitSearchAtTheGridsEdgeReportsTheFewestStepsAndLeavesThePartUnturned) {
  struct Case {
    const char* name;
    Vector3 anchor;
    std::vector<Vector3> taken;
    int steps;
  };
  const Case cases[] = {
      {"right edge", {5.5f, 1.5f, 0}, {}, 1},
      {"top right corner", {5.5f, 5.5f, 0}, {}, 2},
      {"corner, left cell taken", {5.5f, 5.5f, 0}, {{4.5f, 5.5f, 0}}, 3},
      {"corner, left and lower cells taken", {5.5f, 5.5f, 0}, {{4.5f, 5.5f, 0}, {5.5f, 4.5f, 0}}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<GameItem*> blockers;
    for (const Vector3& at : c.taken) blockers.push_back(Occupying(T::Block, at));
    GameItem* part = MakePart(T::Track, c.anchor, {{1, 0, 0}});
    part->GridPoint = c.anchor;
    ExpectReport(part, &GameItem::VirtualRotate, c.steps);
    EXPECT_EQ(part->IsIamRotating, c.steps > 0) << "a found turn stays marked until it has run";
    for (GameItem* b : blockers) system->grid->UpdateGridData(b->GridPoint, GridData());
  }
  // One cell fits every way; a part that may not turn reports none.
  GameItem* one = MakePart(T::Block, {1.5f, 1.5f, 0});
  one->GridPoint = one->transform()->position();
  ExpectReport(one, &GameItem::VirtualRotate, 1);
  GameItem* fixed = MakePart(T::Block, {2.5f, 1.5f, 0});
  fixed->useRotate = false;
  ExpectReport(fixed, &GameItem::VirtualRotate, -1);
  EXPECT_FALSE(fixed->IsIamRotating);
}

// A probe with a single connector facing right and a neighbour on one side of it.
TEST_F(PlacementTest, TheConnectorSearchReportsTheFirstStepThatMeetsAPartAndNeverTurnsThePart) {
  struct Case {
    const char* name;
    Vector3 neighbourOffset;  // zero: no neighbour
    bool neighbourIsAPart;
    std::vector<Vector3> probeBlocks;
    int steps;
  };
  const Case cases[] = {
      {"already meets", {1, 0, 0}, true, {}, -1},
      {"above", {0, 1, 0}, true, {}, 1},
      {"left", {-1, 0, 0}, true, {}, 2},
      {"below", {0, -1, 0}, true, {}, 3},
      {"nothing near", {}, true, {}, -1},
      {"left, but a body without a part", {-1, 0, 0}, false, {}, -1},
      // Turned twice its extra cell leaves the grid, so that step is passed over.
      {"left, extra cell off the grid there", {-1, 0, 0}, true, {{1, 0, 0}}, -1},
  };
  const Vector3 at(0.5f, 2.5f, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameItem* probe = MakePart(T::Gun, at, c.probeBlocks);
    probe->GridPoint = at;
    probe->connectorMask = 1 << Vornik::Layers::PlayerLayer;
    eng::Object* point = world->CreateObject("Connector Right", probe->transform());
    point->transform().SetLocalPosition(Vector3(0.45f, 0, 0));
    point->transform().SetLocalEulerAngles(Vector3(0, 90, 0));
    probe->ConnectionPoints.emplace_back(point->AddComponent<GridItemConnector>());

    eng::Object* neighbour = nullptr;
    if (c.neighbourOffset.sqrMagnitude() > 0) {
      if (c.neighbourIsAPart) {
        neighbour = Template(T::Block, at + c.neighbourOffset)->gameObject();
      } else {
        neighbour = world->CreateObject("Crate");
        neighbour->SetLayer(Vornik::Layers::PlayerLayer);
        neighbour->transform().SetPosition(at + c.neighbourOffset);
        neighbour->AddComponent<eng::Rigidbody>()->SetIsKinematic(true);
        neighbour->AddComponent<eng::BoxCollider>()->SetSize(Vector3(0.9f, 0.9f, 0.9f));
      }
    }
    ExpectReport(probe, &GameItem::RotateForJoints, c.steps);
    EXPECT_FALSE(probe->IsIamRotating);
    // Out of the way of the next case at once (a destroyed object leaves physics at frame end).
    if (neighbour) neighbour->transform().SetPosition(Vector3(40, 40, 0));
    probe->transform()->SetPosition(Vector3(-40, -40, 0));
    eng::Physics::SyncTransforms();
  }
}

TEST_F(PlacementTest, ATurnRunsAFifthOfASecondAndRefusesWhatComesWhileItRuns) {
  GameItem* part = MakePart(T::Block, {1.5f, 1.5f, 0});
  part->GridPoint = part->transform()->position();
  int ends = 0;
  part->Rotate([&ends] { ++ends; }, 3);
  part->Rotate([&ends] { ends += 10; }, 1);  // same frame: refused
  const Quaternion target = Quaternion::Euler(0, 0, 270);
  EXPECT_EQ(part->RestingRotation(), target);
  ExpectReport(part, &GameItem::VirtualRotate, kNoReport);
  Seconds(0.1);
  EXPECT_TRUE(part->isNotRotatable);
  EXPECT_NE(part->transform()->rotation(), target) << "half way";
  EXPECT_EQ(part->RestingRotation(), target);
  Seconds(0.15);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(part->isNotRotatable);
  EXPECT_EQ(part->transform()->rotation(), target);
  EXPECT_EQ(part->transform()->up(), Vector3(1, 0, 0)) << "270 degrees about z from upright";

  // A shake runs only while a search has marked the part, and ends where it began.
  part->DoShake();
  Frames(3);
  EXPECT_EQ(part->transform()->rotation(), target);
  part->IsIamRotating = true;
  part->DoShake();
  Frames(3);
  EXPECT_NE(part->transform()->rotation(), target);
  EXPECT_EQ(part->RestingRotation(), target);
  Seconds(0.25);
  EXPECT_FALSE(part->IsIamRotating);
  EXPECT_EQ(part->transform()->rotation(), target);
}

TEST_F(PlacementTest, EveryTemplateGivesTheDragAColliderUnderTheFingerAndConnectorsFacingOut) {
  GameItem* probe = Template(T::Block, Vector3(30, 30, 0));
  for (GameItemTypeEnum type : AllGameItemTypes()) {
    SCOPED_TRACE(std::string(GameItemTypeName(type)));
    const Vector3 at(2.5f, 2.5f, 0);
    GameItem* part = Template(type, at);
    Frames(1);  // first frame: a shield fits its collider
    const bool twoCells = type == T::Track || type == T::LongCircularSaw;
    ASSERT_EQ(part->Blocks.size(), twoCells ? 1u : 0u);
    std::vector<Vector3> cells{at};
    for (const LockedDirection& b : part->Blocks) cells.push_back(at + b.Value);
    for (const Vector3& cell : cells) {
      eng::RaycastHit hit;
      ASSERT_TRUE(eng::Physics::Raycast(cell - Vector3(0, 0, 10), Vector3::forward(), hit)) << "no collider under the finger";
      EXPECT_EQ(hit.collider()->gameObject()->GetComponent<GameItem>(), part);
    }
    for (const auto& handle : part->ConnectionPoints) {
      const eng::Transform* t = handle->transform();
      const Vector3 faced = t->position() + t->forward() * 0.55f;  // the centre of the cell it faces
      for (const Vector3& cell : cells) EXPECT_GT((cell - faced).sqrMagnitude(), 0.5f) << "faces its own part";
      probe->transform()->SetPosition(faced);
      eng::Physics::SyncTransforms();
      EXPECT_EQ(part->PartMetBy(*handle.Get()), probe) << "facing " << faced.x << "," << faced.y;
    }
    part->transform()->SetPosition(Vector3(-40, -40, 0));
    probe->transform()->SetPosition(Vector3(30, 30, 0));
    eng::Physics::SyncTransforms();
    eng::Destroy(part->gameObject());
  }
}

}  // namespace
