// The artillery gun on a fake clock: how far it tilts and which way, when its volleys leave, what
// a switch-off leaves of a pending volley, and what goes with a destroyed gun.
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "tests/weapons/artillery/ArtilleryFixture.hpp"

namespace {

using artillerytest::ArtilleryFixture;
using artillerytest::Artillerygun;
using eng::Vector3;

bool SameColour(eng::Color a, eng::Color b) {
  return std::fabs(a.r - b.r) < 1e-4f && std::fabs(a.g - b.g) < 1e-4f && std::fabs(a.b - b.b) < 1e-4f;
}

std::string SideName(PlayerType side) { return side == PlayerType::Player ? "player" : "enemy"; }

// ---- the tilt

struct TiltCase {
  PlayerType side;
  float distance;
  float maxAngle;
  bool onItsSide;
  bool aimed;       // else blind: the full tilt, fired 3 s after coming out
  float followUp;   // change of the tilt's size over the volley
};
std::ostream& operator<<(std::ostream& os, const TiltCase& c) {
  return os << SideName(c.side) << " at " << c.distance << " units, max " << c.maxAngle
            << (c.onItsSide ? ", on its side" : ", upright");
}

class ArtilleryTiltTest : public ArtilleryFixture, public ::testing::WithParamInterface<TiltCase> {};

// Up to 10 units the tilt grows with the distance and the volley leaves a second after the gun
// came out; beyond, the barrel goes to its full tilt and fires three seconds later. The tilt never
// passes 30 degrees, and the barrel always leans its muzzle up and towards the target, upright or
// lying on its side with its top towards the target. Upright, each follow-up shell leaves a degree
// flatter; on its side the barrel holds still through the volley.
TEST_P(ArtilleryTiltTest, LeansTowardsTheTargetByDistanceWithinThirtyDegrees) {
  const TiltCase& c = GetParam();
  const float front = c.side == PlayerType::Player ? 1.0f : -1.0f;
  Arm(c.side, c.distance, c.onItsSide ? -90 * front : 0, c.maxAngle);
  ASSERT_TRUE(UntilAiming());
  const float out = eng::Time::time() - startTime;
  StepSeconds(0.6);
  // The gun measures from its own place on the part, which lies off the part's middle on its side.
  const float tilt = c.aimed ? std::min(30.0f, c.maxAngle * gun->GetDistanceToTarget() / 10) : 30.0f;
  EXPECT_NEAR(std::fabs(gun->BarrelTilt()), tilt, 0.05f);
  const Vector3 launch = gun->missile_instance_point->transform().right();
  EXPECT_GT(launch.x * front, 0.2f) << "the muzzle leans towards the target";
  EXPECT_GT(launch.y, 0.3f) << "and up";

  const float fireAfter = c.aimed ? 1.0f : 3.0f;
  StepSeconds(fireAfter + 0.3 - 0.6);
  ASSERT_EQ(launches.size(), 3u) << "one volley";
  EXPECT_NEAR(launches[0] - out, fireAfter, 0.05f);
  EXPECT_NEAR(std::fabs(gun->BarrelTilt()) - tilt, c.followUp, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArtilleryTiltTest,
    ::testing::Values(TiltCase{PlayerType::Player, 9.9f, 30, false, true, -2},
                      TiltCase{PlayerType::Player, 10.1f, 30, false, false, -2},
                      TiltCase{PlayerType::Player, 5, 30, false, true, -2},
                      TiltCase{PlayerType::Player, 9.9f, 45, false, true, -2},
                      TiltCase{PlayerType::Player, 10.1f, 45, false, false, -2},
                      TiltCase{PlayerType::Player, 9.9f, 30, true, true, 0},
                      TiltCase{PlayerType::Player, 10.4f, 45, true, false, 0},
                      TiltCase{PlayerType::Enemy, 9.9f, 30, false, true, -2},
                      TiltCase{PlayerType::Enemy, 10.1f, 30, false, false, -2},
                      TiltCase{PlayerType::Enemy, 9.9f, 45, false, true, -2},
                      TiltCase{PlayerType::Enemy, 9.9f, 30, true, true, 0},
                      TiltCase{PlayerType::Enemy, 10.4f, 45, true, false, 0}));

// ---- the fire cycle

struct CycleCase {
  PlayerType side;
  float distance;
  float first;   // seconds from set-up to the first shell
  float period;  // seconds between volleys
};
std::ostream& operator<<(std::ostream& os, const CycleCase& c) {
  return os << SideName(c.side) << " at " << c.distance << " units";
}

class ArtilleryCycleTest : public ArtilleryFixture, public ::testing::WithParamInterface<CycleCase> {};

// The cycle with the defaults: coming out, aiming or waiting blind, the volley and the way back,
// again and again; the preview is drawn while aiming and turns red by the time the volley leaves.
TEST_P(ArtilleryCycleTest, FiresAVolleyEveryCycle) {
  const CycleCase& c = GetParam();
  Arm(c.side, c.distance);
  ASSERT_TRUE(UntilAiming());
  StepSeconds(0.05);
  const eng::LineRenderer* line = gun->subjectLineRenderer.Get();
  ASSERT_NE(line, nullptr) << "aiming draws the preview";
  EXPECT_GE(line->positionCount(), TrajectoryController::kHitTestPoints);
  const TrajectoryController* preview = TrajectoryController::Instance();
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(SameColour(line->colorGradient.Evaluate(0), preview->startColor.Evaluate(0)));
  while (launches.empty() && eng::Time::time() - startTime < 8) Step();
  ASSERT_TRUE(gun->subjectLineRenderer);
  EXPECT_TRUE(SameColour(gun->subjectLineRenderer->colorGradient.Evaluate(0), preview->completedColor.Evaluate(0)));

  while (launches.size() < 7 && eng::Time::time() - startTime < c.first + 2 * c.period + 1) Step();
  ASSERT_GE(launches.size(), 7u);
  EXPECT_NEAR(launches[0], c.first, 0.05f);
  EXPECT_NEAR(launches[1] - launches[0], 0.1f, 0.02f);
  EXPECT_NEAR(launches[2] - launches[1], 0.1f, 0.02f);
  EXPECT_NEAR(launches[3] - launches[0], c.period, 0.05f);
  EXPECT_NEAR(launches[6] - launches[3], c.period, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ArtilleryCycleTest,
                         ::testing::Values(CycleCase{PlayerType::Player, 9.9f, 3.5f, 4.4f},
                                           CycleCase{PlayerType::Player, 10.1f, 5.5f, 6.4f},
                                           CycleCase{PlayerType::Enemy, 9.9f, 3.5f, 4.4f},
                                           CycleCase{PlayerType::Enemy, 10.1f, 5.5f, 6.4f}));

// ---- switches and destruction

using ArtilleryGunTest = ArtilleryFixture;

// Switched off while its aimed volley waits on the game manager, the gun still lets that one
// shell go when the wait is up, and no other; it fades its preview and comes back to rest.
TEST_F(ArtilleryGunTest, ASwitchOffWithAVolleyPendingFiresOneShell) {
  Artillerygun* part = Arm(PlayerType::Player, 9.9f);
  ASSERT_TRUE(UntilAiming());
  StepSeconds(0.3);
  ASSERT_TRUE(gun->isMissilePrepareToFire);
  part->SetActivate(false);
  EXPECT_FALSE(gun->CanIShoot);
  StepSeconds(3);
  EXPECT_EQ(launches.size(), 1u);
  EXPECT_NEAR(gun->BarrelTilt(), 0, 0.05f);
  trucktest::ExpectVectorNear(gun->inside_piece->transform().localPosition(), gun->inside_piece_begin_Pos);
  StepSeconds(2);
  EXPECT_EQ(PreviewLines(), 0) << "the preview faded away";
  EXPECT_EQ(launches.size(), 1u);
}

class ArtilleryDestroyedTest : public ArtilleryFixture, public ::testing::WithParamInterface<size_t> {};

// A gun destroyed with a volley under way: the shells still waiting on the game manager never
// leave, and the shell in flight and the preview line go with the gun.
TEST_P(ArtilleryDestroyedTest, FiresNothingMoreAndTakesItsShellsAndPreviewWithIt) {
  const size_t shellsBefore = GetParam();
  Artillerygun* part = Arm(PlayerType::Player, 9.9f);
  ASSERT_TRUE(UntilAiming());
  while (launches.size() < shellsBefore && eng::Time::time() - startTime < 6) Step();
  StepSeconds(0.02);
  ASSERT_EQ(launches.size(), shellsBefore);
  ASSERT_EQ(PreviewLines(), 1);
  eng::Destroy(part->gameObject());
  Step();
  EXPECT_TRUE(world->FindObjectsOfType<Missile>().empty()) << "no shell of the gun is left";
  EXPECT_EQ(PreviewLines(), 0);
  StepSeconds(2);
  EXPECT_EQ(launches.size(), shellsBefore) << "nothing leaves after the gun is gone";
}

// Before its volley, and with its first shell in the air.
INSTANTIATE_TEST_SUITE_P(ShellsOut, ArtilleryDestroyedTest, ::testing::Values(0u, 1u));

}  // namespace
