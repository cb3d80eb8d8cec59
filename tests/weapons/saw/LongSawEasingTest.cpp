// The eased rotation player: the long saw's arm standing still in build mode and swinging through
// its steps once the fight is live, each step from its own fixed start; a step slowed and put
// back; a player with no steps; the hanging hinge and the angle it aims at.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Time.hpp"
#include "engine/physics/Joint.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "screens/effects/SlowMotion.hpp"
#include "tests/opponents/StageFixture.hpp"
#include "tests/truck/LogLines.hpp"
#include "tests/weapons/WeaponFixture.hpp"
#include "truck/parts/GameItemClasses.hpp"
#include "foundation/SharedTypes.hpp"
#include "weapons/saw/CircularSawItem.hpp"
#include "weapons/saw/HingeJointRotationCalculator.hpp"
#include "weapons/saw/LongSawEasing.hpp"

namespace {

using eng::Vector3;
using T = GameItemTypeEnum;
using Step = LongSawEasing::RotateEaseSystem;
using Vornik::Utils::HingeJointRotationCalculator;

// The signed local angle about the camera's axis, -180..180.
float TurnOf(const LongSawEasing& easing) {
  const float z = easing.transform()->localEulerAngles().z;
  return z > 180 ? z - 360 : z;
}

float Wrapped(float degrees) {
  const float d = std::fmod(degrees, 360.0f);
  return d < 0 ? d + 360 : d;
}

LongSawEasing& ArmOf(const GameItem& saw) {
  auto* easing = saw.GetComponentInChildren<LongSawEasing>(true);
  EXPECT_NE(easing, nullptr);
  return *easing;
}

class LongSawArmTest : public stagetest::StageFixture {};

TEST_F(LongSawArmTest, TheArmStandsStillUntilTheFightIsLiveThenLoopsItsStepsFromTheirFixedStarts) {
  LoadStage(3, 0, false, false);
  GameItem* saw = FreePart(T::LongCircularSaw, Vector3(0, 30, 0));
  LongSawEasing& arm = ArmOf(*saw);
  const int steps = static_cast<int>(arm.rotateEaseSystems.size());
  ASSERT_GE(steps, 2) << "the long saw's template steps";
  EXPECT_FALSE(arm.dontPlayOnStart);
  Seconds(1);
  EXPECT_NEAR(TurnOf(arm), 0, 1e-3f) << "still on the build screen";
  for (const Step& step : arm.rotateEaseSystems) EXPECT_FALSE(step.tween.IsActive());

  Gm()->FightButtonClicked();
  // Record the angle at each step's start: the frame in which the index moves on.
  std::vector<std::pair<int, float>> starts;
  int index = arm.currentRotationIndex;
  bool moved = false;
  const size_t wanted = static_cast<size_t>(2 * steps + 1);
  for (int i = 0; i < 12 * 60 && starts.size() < wanted; ++i) {
    Frames(1);
    moved = moved || std::fabs(TurnOf(arm)) > 1e-3f;
    if (!Gm()->IsFightLive()) {
      EXPECT_FALSE(moved) << "the arm moved before the fight went live";
      continue;
    }
    if (arm.currentRotationIndex != index) {
      index = arm.currentRotationIndex;
      starts.emplace_back(index, Wrapped(arm.transform()->localEulerAngles().z));
    }
  }
  ASSERT_EQ(starts.size(), wanted) << "the steps loop";
  for (size_t i = 0; i < starts.size(); ++i) {
    const auto [step, angle] = starts[i];
    EXPECT_EQ(step, static_cast<int>((i + 1) % static_cast<size_t>(steps)));
    EXPECT_NEAR(angle, Wrapped(arm.rotateEaseSystems.at(static_cast<size_t>(step)).startEuler.z), 0.05f)
        << "step " << step << " restarts from its own start";
  }
  for (const Step& step : arm.rotateEaseSystems) EXPECT_TRUE(step.isStartEulerSetted);
}

// On the enemy's mirrored truck the arm is turned to face the player, and its steps start from
// that turned rest: its blade swings on the player's side of its pivot.
TEST_F(LongSawArmTest, AnEnemyArmSwingsOnThePlayersSide) {
  LoadStage(3, 0, false, false);
  GameItem* saw = FreePart(T::LongCircularSaw, Vector3(0, 30, 0));
  saw->PlayerTYPE = PlayerType::Enemy;
  saw->gameObject()->SetLayer(Vornik::Layers::EnemyLayer);
  saw->Setup(Vornik::Layers::EnemyLayer, GameItemValue(T::LongCircularSaw, 1000), GameItemValue(T::LongCircularSaw, 10));
  LongSawEasing& arm = ArmOf(*saw);
  const auto* blade = static_cast<Vornik::QV::GameItems::CircularSaw*>(saw)->circulColliders.at(0).Get();
  Gm()->FightButtonClicked();
  for (int i = 0; i < 5 * 60; ++i) {
    Frames(1);
    if (Gm()->IsFightLive()) {
      ASSERT_LT(blade->transform().position().x, arm.transform()->position().x - 0.5f) << "frame " << i;
    }
  }
  EXPECT_TRUE(Gm()->IsFightLive());
  EXPECT_TRUE(arm.rotateEaseSystems.at(0).isStartEulerSetted);
}

// A player on a free part, off the fight: the steps played by hand.
class EasingTest : public weapontest::WeaponFixture {
 protected:
  LongSawEasing& Player(std::vector<Step> steps) {
    eng::Object* o = world->CreateObject("Arm");
    auto* easing = o->AddComponent<LongSawEasing>();
    easing->dontPlayOnStart = true;
    easing->rotateEaseSystems = std::move(steps);
    return *easing;
  }
  static Step Turn(float by, float seconds, float from = 0) {
    Step s;
    s.startEuler = Vector3(0, 0, from);
    s.addValue = Vector3(0, 0, by);
    s.rotateDuration = seconds;
    s.rotateEaseType = eng::Ease::Linear;
    s.rotateMode = eng::RotateMode::FastBeyond360;
    return s;
  }
};

TEST_F(EasingTest, ASlowedStepTurnsAtHalfSpeedUntilPutBackAndALaterStepRunsAtNormalSpeed) {
  LongSawEasing& arm = Player({Turn(-90, 1)});
  int done = 0;
  ASSERT_TRUE(arm.PlayRotation([&done] { ++done; }));
  Seconds(0.5);
  EXPECT_NEAR(TurnOf(arm), -45, 1.5f);
  arm.SetTimeToSlow();
  Seconds(0.5);
  EXPECT_NEAR(TurnOf(arm), -67.5f, 1.5f) << "half speed while slowed";
  arm.SetTimeToNormal();
  Seconds(0.3);
  EXPECT_NEAR(TurnOf(arm), -90, 0.5f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(arm.currentRotationIndex, 0) << "a step played on request does not move the index on";

  arm.SetTimeToSlow();  // no step runs: nothing to slow
  ASSERT_TRUE(arm.PlayRotation([&done] { ++done; }));
  Seconds(0.5);
  EXPECT_NEAR(TurnOf(arm), -45, 1.5f) << "a step started after the slow-down runs at normal speed";

  // The engine's slow motion slows the step too: it runs on scaled time.
  Vornik::SlowMotion::SetTimeScale(0.5f);
  Seconds(0.5);
  Vornik::SlowMotion::SetNormalTime();
  EXPECT_NEAR(TurnOf(arm), -67.5f, 1.5f) << "a quarter second of game time in half a second";
  Seconds(0.5);
  EXPECT_EQ(done, 2);
}

TEST_F(EasingTest, APlayerWithNoStepsPlaysNothingAndSaysSoOnce) {
  trucktest::LogLines lines{"the eased rotation has no steps"};
  LongSawEasing& arm = Player({});
  int done = 0;
  EXPECT_FALSE(arm.PlayRotation([&done] { ++done; }));
  arm.PlayRotation();
  arm.StopRotation();
  arm.SetTimeToSlow();
  Seconds(1);
  EXPECT_EQ(done, 0);
  EXPECT_NEAR(TurnOf(arm), 0, 1e-3f);
  EXPECT_EQ(lines.lines.size(), 1u);
}

TEST_F(EasingTest, DisablingTheRotationHangsThePieceOnASpringHingeUntilTheNextStep) {
  GameItem* part = Part(T::LongCircularSaw, PlayerType::Player, Vector3(0, 5, 0));
  LongSawEasing& arm = ArmOf(*part);
  arm.dontPlayOnStart = true;
  arm.rotateEaseSystems = {Turn(-90, 1)};
  ASSERT_TRUE(arm.PlayRotation([] {}));
  Seconds(0.5);
  arm.DisableRotation();
  const float stoppedAt = TurnOf(arm);
  EXPECT_NEAR(stoppedAt, -45, 1.5f);
  ASSERT_TRUE(arm.IsHanging());
  eng::HingeJoint* hinge = arm.hangeHingJoint.Get();
  EXPECT_EQ(hinge->connectedBody(), part->Rb.Get());
  EXPECT_EQ(hinge->axis(), Vector3(0, 0, 1));
  EXPECT_TRUE(hinge->useSpring());
  EXPECT_FLOAT_EQ(hinge->spring().spring, arm.springValue);
  EXPECT_FLOAT_EQ(hinge->spring().damper, arm.damperValue);
  EXPECT_TRUE(hinge->autoConfigureConnectedAnchor());
  ASSERT_NE(arm.jointRotationCalculator, nullptr);
  Frames(2);
  // The parent stands upright: its down, turned back by the piece's own turn, aims the spring.
  const Vector3 aim = arm.jointRotationCalculator->rotationOffset * Vector3::down();
  EXPECT_NEAR(hinge->spring().targetPosition, HingeJointRotationCalculator::CalculateAngleToDown(aim), 1e-3f);
  EXPECT_FALSE(arm.rotateEaseSystems[0].tween.IsActive()) << "the step stopped where it stood";

  ASSERT_TRUE(arm.PlayRotation([] {}));
  EXPECT_FALSE(arm.IsHanging()) << "the next step takes the piece off its hinge";
  EXPECT_EQ(arm.jointRotationCalculator, nullptr);
  Frames(1);
  EXPECT_EQ(arm.GetComponent<eng::HingeJoint>(), nullptr);
  EXPECT_EQ(arm.GetComponent<eng::Rigidbody>(), nullptr);

  arm.dontCreateHangePhysics = true;
  arm.DisableRotation();
  EXPECT_FALSE(arm.IsHanging()) << "a player told not to hang its piece only stops it";
}

TEST(HingeJointRotationCalculator, TheAngleToDownCountsTowardsRightFromDown) {
  struct Case {
    Vector3 direction;
    float degrees;
  };
  for (const Case& c : {Case{{1, 0, 0}, 90}, Case{{-1, 0, 0}, 270}, Case{{0, -1, 0}, 0}, Case{{0, 1, 0}, 180},
                        Case{{0, 0, 0}, 0}, Case{{-1, -1, 0}, 315}})
    EXPECT_NEAR(HingeJointRotationCalculator::CalculateAngleToDown(c.direction), c.degrees, 1e-3f)
        << c.direction.x << ", " << c.direction.y << ", " << c.direction.z;
}

}  // namespace
