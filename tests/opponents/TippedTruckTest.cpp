// A boss fight, which has no thorn walls to end it, in which the player's truck lands on its side
// where its stabiliser cannot stand it up again: the reset-parts button is what gets it back
// into the fight.
#include <gtest/gtest.h>

#include "foundation/GameManager.hpp"
#include "screens/UIManager.hpp"
#include "tests/opponents/BossFightFixture.hpp"

namespace {

using bosstest::BossFightFixture;
using bosstest::EnemyManager;
using trucktest::Cell;
using T = GameItemTypeEnum;

// Two tracks under a tall, heavy build: once on its side, its upright torque cannot lift it.
const std::vector<Cell> kTopHeavy{{T::Track, 1, 1}, {T::Block, 1, 2},   {T::Body, 2, 2},   {T::Block, 2, 3},
                                  {T::Rocket, 2, 4}, {T::Track, 3, 1},  {T::Block, 3, 2},  {T::Block, 4, 2},
                                  {T::Shotgun, 4, 3}, {T::Hammer, 5, 2}};

class TippedTruckTest : public BossFightFixture {
 protected:
  void SetUp() override {
    StartFight(kTopHeavy, 10);
    for (const auto& part : PlayerRecord()->Items()) part->Health = 1e6f;
    // The boss holds its fire and its place: nothing but the watch can help the truck.
    Boss1* boss = EnemyManager::Instance()->GetBoss1();
    ASSERT_NE(boss, nullptr);
    boss->StopAllCoroutines();
    boss->SetEnabled(false);
    for (const auto& part : *boss->allConnectedItems) part->SetActivate(false);
    HoldEnemyThrottle(0);
  }
  static bool Shown() { return UIManager::Instance()->ResetGameItemsButton->activeSelf(); }
};

TEST_F(TippedTruckTest, ATruckOnItsSideGetsTheButtonLongEnoughToPressAndDrivesOnAfterIt) {
  Tip(PlayerRecord(), -90);
  eng::Rigidbody* body = Body(PlayerRecord());
  double shownFor = 0;
  for (double t = 0; t < 12 && shownFor < 2; t += 1.0 / 60) {
    Frames(1);
    shownFor = Shown() ? shownFor + 1.0 / 60 : 0;
  }
  ASSERT_GT(Tilt(*body), 60) << "the stabiliser stood the truck up by itself";
  EXPECT_GE(shownFor, 2) << "the button stays over a truck stuck on its side";

  Vornik::GameManager::Instance()->ResetItemsPositionAndRotationClicked();
  Seconds(1.5);
  EXPECT_LT(Tilt(*body), 10);
  const float x = body->position().x;
  HoldJoystick(1);
  Seconds(2);
  EXPECT_GT(body->position().x - x, 1.5f) << "back on its tracks, it drives at the boss";
  EXPECT_TRUE(Vornik::GameManager::Instance()->IsFightLive());
}

}  // namespace
