// The opponent at Fight: a truck is held kinematic, moved to its fight point after a short wait
// and let go after the next physics step; a robot boss is only moved; and at the end of the
// fight's first frame the parts go dynamic, except those a boss holds.
#include "tests/opponents/EnemyFixture.hpp"
#include "tests/opponents/TestBosses.hpp"
#include "truck/driving/TruckShapeManager.hpp"

namespace {

using enemytest::EnemyFixture;
using enemytest::EnemyManager;
using enemytest::SmallTruck;
using T = GameItemTypeEnum;
using eng::Quaternion;
using eng::Vector3;
using Kind = EnemyManager::OpponentKind;

// The test bosses are registered as templates in the constructor, because Build finds a boss by
// the template name in its record.
class EnemyFightTest : public EnemyFixture {
 protected:
  EnemyFightTest() { enemytest::RegisterTestBosses(); }

  // Tests use this to put the parts in the state opposite to the one they expect, so that a flag
  // seen later can only come from the call under test.
  void SetAllKinematic(bool on) {
    for (GameItem* p : Parts()) p->GetComponent<eng::Rigidbody>()->SetIsKinematic(on);
  }
  // The length is taken from the parts that exist now, so call it after Build.
  std::vector<bool> All(bool on) const { return std::vector<bool>(Parts().size(), on); }
  // Gives the flag of the first part of that type. A missing type is reported with ADD_FAILURE
  // because the ASSERT macros cannot be used in a function that returns a value; the false
  // returned then means nothing.
  bool KinematicOf(T type) const {
    for (const GameItem* p : Parts())
      if (p->Type == type) return Kinematic(p);
    ADD_FAILURE() << "no " << GameItemTypeName(type);
    return false;
  }
};

TEST_F(EnemyFightTest, ATruckIsHeldMovedAfterTheWaitAndLetGoAfterTheNextStep) {
  const Quaternion tilt = Quaternion::Euler(Vector3(0, 0, 5));
  point->transform().SetRotation(tilt);
  Build(SmallTruck(4));
  // A new truck is built kinematic, so it is let go first; otherwise the check below would pass
  // without any holding.
  SetAllKinematic(false);

  EnemyManager::PlaceEnemyAtPoint();
  EXPECT_EQ(KinematicFlags(), All(true)) << "held at once";
  // Frames of 4 ms: the 10 ms wait ends in the third frame, the next physics step (20 ms) in the fifth.
  constexpr double dt = 0.004;
  Frames(2, dt);
  EXPECT_EQ(TruckObject()->transform().position(), enemy->enemyCreationPoint);
  Frames(1, dt);
  EXPECT_EQ(TruckObject()->transform().position(), Vector3(4, 0, 0));
  EXPECT_EQ(TruckObject()->transform().rotation(), tilt);
  EXPECT_EQ(KinematicFlags(), All(true));
  for (const GameItem* p : Parts()) {
    // A part's grid point is turned by the tilt and then added to the fight point. The wheel at
    // (2.5, 0.5) turned by 5 degrees lies at about (2.447, 0.716), so it must stand near (6.447,
    // 0.716).
    const Vector3 expected = Vector3(4, 0, 0) + tilt * p->GridPoint;
    EXPECT_LT((p->transform()->position() - expected).magnitude(), 1e-4f) << GameItemTypeName(p->Type);
  }
  // Counting physics steps shows what the release waits for: the fourth frame ends at 16 ms
  // without a step and the truck stays held, the fifth reaches 20 ms, runs one step and lets it
  // go.
  const long long steps = world->time().fixedStepCount;
  Frames(1, dt);
  EXPECT_EQ(world->time().fixedStepCount, steps);
  EXPECT_EQ(KinematicFlags(), All(true));
  Frames(1, dt);
  EXPECT_EQ(world->time().fixedStepCount, steps + 1);
  EXPECT_EQ(KinematicFlags(), All(false));
}

TEST_F(EnemyFightTest, TheFightsFirstFrameLetsATruckGoBeforeItIsMoved) {
  Build(SmallTruck(4));
  EnemyManager::PlaceEnemyAtPoint();
  // Called before a frame has run, so the 10 ms wait is still open: the parts are freed while the
  // truck stands at its parking point.
  EnemyManager::MakeItemsPhysicsDynamic();
  EXPECT_EQ(KinematicFlags(), All(false));
  EXPECT_EQ(TruckObject()->transform().position(), enemy->enemyCreationPoint);
  // Long enough for the wait and the physics step after it. The late move must still happen, and
  // it must not leave the parts held again.
  Seconds(0.05);
  EXPECT_EQ(TruckObject()->transform().position(), Vector3(4, 0, 0));
  EXPECT_EQ(KinematicFlags(), All(false));
}

TEST_F(EnemyFightTest, ARobotBossIsOnlyMovedAndKeepsWhatItHolds) {
  struct Case {
    const char* prefab;
    Kind kind;
    bool bodyKinematic, gunKinematic, laserKinematic, blockKinematic;
  };
  // The first boss keeps only its gun and laser kinematic, while the second, which is animated,
  // keeps all four parts.
  const Case cases[] = {{enemytest::kTestBoss1, Kind::Boss1, false, true, true, false},
                        {enemytest::kTestBoss2, Kind::Boss2, true, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefab);
    // The point is tilted so that a boss that took over its rotation would be noticed.
    point->transform().SetRotation(Quaternion::Euler(Vector3(0, 0, 5)));
    Build(enemytest::Record(c.kind == Kind::Boss1 ? 10 : 20, {}, c.prefab));
    ASSERT_TRUE(enemy->IsRobotBoss());
    EXPECT_EQ(enemy->ActiveOpponent(), c.kind);
    ASSERT_EQ(Parts().size(), 4u) << "the joined parts and the body";
    EXPECT_EQ(record->GetBody()->Type, T::Body);
    // The body is expected at the end of the list, after the three joined parts.
    EXPECT_EQ(EnemyManager::EnemyItems().back().Get(), record->GetBody());
    auto* controller = record->GetTruckController();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->truckManager.Get(), record);
    const Quaternion before = controller->transform()->rotation();

    // With the parts dynamic beforehand, a true in the table can only have been set by
    // MakeItemsPhysicsDynamic, and a hold by PlaceEnemyAtPoint would show up.
    SetAllKinematic(false);
    EnemyManager::PlaceEnemyAtPoint();
    // No frame has run since the call: a boss is moved at once, without the truck's wait.
    EXPECT_EQ(controller->transform()->position(), Vector3(4, 0, 0));
    EXPECT_EQ(controller->transform()->rotation(), before) << "a boss keeps its own rotation";
    EXPECT_EQ(KinematicFlags(), All(false)) << "and its physics";

    EnemyManager::MakeItemsPhysicsDynamic();
    EXPECT_EQ(KinematicOf(T::Body), c.bodyKinematic);
    EXPECT_EQ(KinematicOf(T::Gun), c.gunKinematic);
    EXPECT_EQ(KinematicOf(T::Laser), c.laserKinematic);
    EXPECT_EQ(KinematicOf(T::Block), c.blockKinematic);
    // Ten times the truck's wait, so a placement routine would have shown its effect by now.
    Seconds(0.1);
    EXPECT_EQ(controller->transform()->rotation(), before) << "no placement routine ran";

    // The getter has to match the kind, since the one for the other kind gives null.
    eng::Object* root = c.kind == Kind::Boss1 ? enemy->GetBoss1()->gameObject() : enemy->GetBoss2()->gameObject();
    eng::Destroy(root);
    Frames(1);
  }
}

TEST_F(EnemyFightTest, TheAnimatedBossIsParkedWholeAndRemembered) {
  Build(enemytest::Record(20, {}, enemytest::kTestBoss2));
  Boss2* boss = enemy->GetBoss2();
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(enemy->GetBoss1(), nullptr);
  EXPECT_EQ(boss->transform()->position(), enemy->enemyCreationPoint);
  // The list itself is compared and not its contents: the record and the boss share one list, so a
  // part that leaves it is gone for both.
  EXPECT_EQ(record->ItemsList(), boss->GetallConnectedItems()) << "the boss's own list";
  EXPECT_EQ(enemy->enemyTruck.Truck.Get(), record->GetTruckController()->gameObject());
  EXPECT_EQ(enemy->enemyTruck.Body.Get(), boss->GetBody());
}

TEST_F(EnemyFightTest, TheEnemyShapeGoesToTheMovementAndEveryWheel) {
  auto* shapes = world->CreateObject("Shapes")->AddComponent<TruckShapeManager>();
  Build(enemytest::Record(10, {}, enemytest::kTestBoss1));
  // Giving out the shape before one exists must do no harm and leave the movement without one. It
  // has to be called again once the shape is made.
  EnemyManager::SetupTruckShapeToTruck();
  auto* movement = record->GetTruckController()->GetMovement();
  EXPECT_EQ(movement->truckShape.Get(), nullptr) << "no shape yet: nothing to give";

  shapes->CreateTruckShapeForEnemy();
  TruckShape* shape = TruckShapeManager::GetEnemyTruckShape();
  ASSERT_NE(shape, nullptr);
  EnemyManager::SetupTruckShapeToTruck();
  EXPECT_EQ(movement->truckShape.Get(), shape);
  // Asserted so that the index in the next line is valid.
  ASSERT_EQ(record->WheelControllers().size(), 1u);
  EXPECT_EQ(record->WheelControllers()[0]->truckShape.Get(), shape);
}

}  // namespace

namespace {

// A part joined to the boss leaves the boss's list when it dies; the boss's body kills the boss.
TEST_F(EnemyFightTest, ABossLosesItsDeadPartsAndDiesWithItsBody) {
  Build(enemytest::Record(10, {}, enemytest::kTestBoss1));
  Boss1* boss = enemy->GetBoss1();
  ASSERT_NE(boss, nullptr);
  // A reference to the live list, so the sizes read below show the part leaving.
  const auto& joined = *boss->GetallConnectedItems();
  GameItem* gun = nullptr;
  for (const auto& part : joined)
    if (part->Type == T::Gun) gun = part.Get();
  ASSERT_NE(gun, nullptr);
  const size_t before = joined.size();
  // Damage equal to the remaining health is enough to kill.
  gun->DecreaseHealth("Gun", gun->Health, false);
  EXPECT_EQ(joined.size(), before - 1);
  EXPECT_TRUE(std::none_of(joined.begin(), joined.end(), [gun](const auto& h) { return h.Get() == gun; }));

  // A copy, because dying parts leave the live list and could then no longer be checked.
  const GameItemList rest = joined;
  record->GetBody()->DecreaseHealth("Gun", record->GetBody()->Health, false);
  for (const auto& part : rest) EXPECT_TRUE(part->IsDie) << GameItemTypeName(part->Type);
}

}  // namespace

namespace {

// Beside the animated boss the reset-parts button puts back only the player's parts: the boss's
// own are held by its animation, which goes back to its first pose.
TEST_F(EnemyFightTest, TheResetPutsBackOnlyThePlayersPartsBesideTheAnimatedBoss) {
  Build(enemytest::Record(20, {}, enemytest::kTestBoss2));
  ASSERT_NE(enemy->GetBoss2(), nullptr);
  auto* mine = world->CreateObject("Player Block")->AddComponent<GameItem>();
  mine->Type = T::Block;
  Frames(1);  // every part's first frame puts it on the list of live parts
  // Both positions are saved here, the player's block at the origin. The two parts are then moved
  // by hand, so the reset has something to undo for each, and the boss part that stays 2 units off
  // shows it was passed over.
  GameItem::SaveInitializePositions();
  GameItem* bossPart = record->GetBody();
  const Vector3 bossStart = bossPart->transform()->position();
  mine->transform()->SetPosition(Vector3(3, 3, 0));
  bossPart->transform()->SetPosition(bossStart + Vector3(2, 0, 0));
  GameItem::ResetPositionToBeginPosition();
  EXPECT_EQ(mine->transform()->position(), Vector3());
  EXPECT_EQ(bossPart->transform()->position(), bossStart + Vector3(2, 0, 0));
}

}  // namespace
