// The upright stabiliser in a live fight: its torque for each side, tilt, ground contact and
// driving system, its stick plate, and a tipped truck of each side righting itself.
#include "tests/truck/FightFixture.hpp"
#include "foundation/DeveloperOptions.hpp"
#include "truck/parts/GameItemClasses.hpp"
#include "truck/driving/TruckPhysicsSettings.hpp"
#include "truck/driving/TruckShapeManager.hpp"
#include "truck/driving/TruckStabilizator.hpp"

namespace {

using eng::Quaternion;
using eng::Vector3;
using Vornik::QV::Truck::TruckManager;
using Vornik::QV::Truck::TruckStabilizator;
using Direction = TruckStabilizator::RotateDirectionType;

// Reaches the stabiliser of a live fight and the two settings objects it works from. Both are
// returned by reference and belong to the running game, so a value written through them takes
// effect at the next call.
class StabilizatorTest : public trucktest::FightFixture {
 protected:
  // The stabiliser is reached through the seat, so a truck whose body is missing or is not a Seat
  // gives null. The tests assert on the result before using it.
  static TruckStabilizator* Stabilizator(const TruckManager* record) {
    auto* seat = dynamic_cast<Vornik::QV::GameItems::Seat*>(record->GetBody());
    return seat ? seat->GetTruckStabilizator() : nullptr;
  }
  static Vornik::OptionsValueScriptable& Options() {
    return *Vornik::DeveloperOptions::Instance()->optionsValueDatabase;
  }
  static Vornik::QV::Truck::QVPhysicsSettingsValuesScriptable& Settings() {
    return *Vornik::QV::Truck::TruckPhysicsSettings::Instance()->physicsSettings;
  }
};

TEST_F(StabilizatorTest, TorqueFollowsTiltSideGroundAndDrivingSystem) {
  StartFight();
  TruckStabilizator* s = Stabilizator(PlayerRecord());
  ASSERT_NE(s, nullptr);
  eng::Rigidbody* rb = s->rb.Get();
  ASSERT_EQ(rb, Body(PlayerRecord()));
  TruckShape* ground = TruckShapeManager::GetPlayerTruckShape();
  ASSERT_NE(ground, nullptr);
  // A second shape that has touched nothing, standing in for a truck in the air. Swapping the
  // reference avoids having to lift the real truck.
  TruckShape* air = world->CreateObject("Shape Off The Ground")->AddComponent<TruckShape>();
  // The player's rows expect this option as their force, the enemy's rows 3000, and the old
  // system's rows the 500 set in the loop. It must be above zero, or a working stabiliser would
  // look the same as one switched off.
  const float F = Options().BodyReturnForceValue;
  ASSERT_GT(F, 0);

  struct Case {
    const char* what;
    Direction direction;
    bool isEnemy;
    Vector3 euler;
    TruckShape* shape;
    bool oldSystem, noGroundCheck, stableOnSky, bodyStable;
    float torqueZ;
  };
  // The torque is the held tilt times the force, turned against the tilt: 30 degrees gives -30 *
  // F, and 200 reads as -160, is held to -90 and gives 90 * F. The sign flips for a body turned by
  // 180 about y, not for the direction Left: the mirrored enemy has Left too and keeps the minus.
  // The old system works even with IsBodyStable off.
  const Case cases[] = {
      {"player, 30 degrees", Direction::Right, false, {0, 0, 30}, ground, false, true, false, true, -30 * F},
      {"enemy turned to face left, 30 degrees", Direction::Left, true, {0, 180, 30}, ground, false, true, false,
       true, 30 * 3000},
      // Our enemy faces left through mirrored models; its torque must still right it.
      {"enemy mirrored, 30 degrees", Direction::Left, true, {0, 0, 30}, ground, false, true, false, true, -30 * 3000},
      {"200 reads as -160, held to -90", Direction::Right, false, {0, 0, 200}, ground, false, true, false, true, 90 * F},
      {"nearly upside down holds to +90", Direction::Right, false, {0, 0, 179}, ground, false, true, false, true, -90 * F},
      {"no direction counts as right", Direction::None, false, {0, 0, -20}, ground, false, true, false, true, 20 * F},
      {"in the air", Direction::Right, false, {0, 0, 30}, air, false, true, false, true, 0},
      {"in the air, stable on sky", Direction::Right, false, {0, 0, 30}, air, false, true, true, true, -30 * F},
      {"no shape counts as ground", Direction::Right, false, {0, 0, 30}, nullptr, false, true, false, true, -30 * F},
      {"stabiliser switched off", Direction::Right, false, {0, 0, 30}, ground, false, true, false, false, 0},
      {"old system, no ground check", Direction::Right, false, {0, 0, 30}, air, true, true, false, false, -30 * 500},
      {"old system in the air", Direction::Right, false, {0, 0, 30}, air, true, false, false, true, 0},
      {"old system on the ground", Direction::Left, false, {0, 180, 30}, ground, true, false, false, true, 30 * 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every row writes every setting, so nothing carries over from the row before and rows can be
    // added or moved freely.
    s->SetDirection(c.direction).SetTruckShapeReference(c.shape);
    s->isEnemy = c.isEnemy;
    Settings().UseOldMovementSystem = c.oldSystem;
    Settings().DisableOnGroundCheck = c.noGroundCheck;
    Settings().BodyReturnForce = 500;
    Options().IsBodyStableOnSky = c.stableOnSky;
    Options().IsBodyStable = c.bodyStable;
    // No frame runs between this line and the checks, so the torque is worked out from exactly
    // this rotation. The shape on the ground also keeps its contact through all rows, whatever
    // pose the body is given.
    rb->SetRotation(Quaternion::Euler(c.euler));
    ASSERT_TRUE(ground->IsOnGround);
    EXPECT_NEAR(s->Torque().z, c.torqueZ, 1);
    EXPECT_EQ(s->Torque().x, 0);
    EXPECT_EQ(s->Torque().y, 0);
    // The stick plate is up exactly while the stabiliser acts.
    s->FixedUpdate();
    EXPECT_EQ(s->bodyPhysicsStick->activeSelf(), c.torqueZ != 0);
  }
}

// The truck build gives the player's body Right and the enemy's Left, each with its side's shape.
TEST_F(StabilizatorTest, TheBuildSetsThePlayerRightAndTheEnemyLeftWithTheirOwnShapes) {
  StartFight();
  struct Side {
    const char* what;
    TruckManager* record;
    Direction direction;
    TruckShape* shape;
  };
  const Side sides[] = {{"player", PlayerRecord(), Direction::Right, TruckShapeManager::GetPlayerTruckShape()},
                        {"enemy", EnemyRecord(), Direction::Left, TruckShapeManager::GetEnemyTruckShape()}};
  for (const Side& side : sides) {
    SCOPED_TRACE(side.what);
    const TruckStabilizator* s = Stabilizator(side.record);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(side.shape, nullptr);
    EXPECT_EQ(s->rotateDirection, side.direction);
    // Compares the shape itself and not just its presence, since a body tied to the other side's
    // shape would react to the wrong truck's ground contact.
    EXPECT_EQ(s->truckShape.Get(), side.shape);
  }
}

TEST_F(StabilizatorTest, TiltHoldsToAQuarterTurnEitherWay) {
  struct Case {
    float euler, tilt;
  };
  // Angles up to 180 count as positive and larger ones as the angle minus 360, and the result is
  // then held to 90 either way. So 180 gives 90, while 180.5 becomes -179.5 and gives -90; 300
  // becomes -60 and needs no limit.
  for (const Case c : {Case{0, 0}, Case{30, 30}, Case{90, 90}, Case{120, 90}, Case{180, 90}, Case{180.5f, -90},
                       Case{200, -90}, Case{300, -60}, Case{359, -1}})
    EXPECT_FLOAT_EQ(TruckStabilizator::Tilt(c.euler), c.tilt) << c.euler;
}

TEST_F(StabilizatorTest, OutsideALiveFightNothingActs) {
  GameItem* body = MakePart(GameItemTypeEnum::Body);
  auto* rb = body->gameObject()->AddComponent<eng::Rigidbody>();
  // The body is tilted well over, so the zero torque below comes from there being no fight and not
  // from the body being upright.
  rb->SetRotation(Quaternion::Euler(0, 0, 40));
  auto* s = body->gameObject()->AddComponent<TruckStabilizator>();
  s->SetReference(rb);
  EXPECT_FALSE(s->IsActing());
  EXPECT_EQ(s->Torque(), Vector3::zero());
}

TEST_F(StabilizatorTest, ATippedTruckOfEachSideRightsItself) {
  StartFight();
  // The enemy is kept from driving, so that its own movement does not disturb the righting, and
  // the second that follows lets both trucks settle.
  HoldEnemyThrottle(0);
  Seconds(1);
  for (TruckManager* record : {PlayerRecord(), EnemyRecord()}) {
    SCOPED_TRACE(record == PlayerRecord() ? "player" : "enemy");
    for (float degrees : {50.0f, -50.0f}) {
      SCOPED_TRACE(degrees);
      Tip(record, degrees);
      Frames(2);
      // Proves that the truck really was tipped before its recovery is judged. The bound is below
      // the 50 degrees applied because the stabiliser may already have turned it back a little in
      // the two frames.
      EXPECT_GT(Tilt(*Body(record)), 35);
      Seconds(3);
      EXPECT_LT(Tilt(*Body(record)), 10);
      const bool player = record == PlayerRecord();
      // Being level is not enough: the side's own shape must also be on the ground, so a truck
      // that is upright but still in the air fails.
      EXPECT_TRUE((player ? TruckShapeManager::GetPlayerTruckShape() : TruckShapeManager::GetEnemyTruckShape())->IsOnGround);
    }
  }
}

}  // namespace
