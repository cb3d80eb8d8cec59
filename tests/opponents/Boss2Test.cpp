// The animated robot boss in a real fight at level 20, its animation held still so the tests call
// its clip events themselves: the battery after each kind of pause, a pause that always ends, the
// reset, and its death.
#include <gtest/gtest.h>

#include "tests/opponents/BossFightFixture.hpp"
#include "truck/parts/GameItemClasses.hpp"
#include "weapons/GunItem.hpp"

namespace {

using bosstest::BossFightFixture;
using bosstest::EnemyManager;

class Boss2FightTest : public BossFightFixture {
 protected:
  void SetUp() override {
    StartBossFight(20);
    boss = EnemyManager::Instance()->GetBoss2();
    ASSERT_NE(boss, nullptr);
    ASSERT_EQ(Boss2::boss2Instance.Get(), boss);
    // The clip's own events stay out of the way; whatever pause it opened is over.
    boss->anim->SetEnabled(false);
    Seconds(4);
  }

  int Bars() const { return ActiveChildren(boss->batteryLevels.Get()); }
  bool ChargingFace() const { return ChildActive(boss->panelEyes.Get(), 1); }
  GunItem* Cannon() const {
    for (const auto& part : *boss->allConnectedItems)
      if (auto* gun = dynamic_cast<Vornik::QV::GameItems::Gun*>(part.Get())) return gun->guns.front().Get();
    return nullptr;
  }
  // The moment the battery last started again, from the developer log.
  double LastBatteryStart(int from) {
    const int at = RunUntilLogged("Boss2 attack: battery ", static_cast<size_t>(from), 5);
    return at < 0 ? -1 : log[static_cast<size_t>(at)].at;
  }

  Boss2* boss = nullptr;
};

// A pause empties the gauge at once; after a mid-animation pause the bars drain every 18 / 4 s,
// after an end-of-animation pause every 30 / 4 s.
TEST_F(Boss2FightTest, TheBatteryDrainsByThePauseThatCameBefore) {
  struct Case {
    bool atTheEnd;
    double perBar;
  };
  for (const Case c : {Case{false, 18.0 / 4}, Case{true, 30.0 / 4}}) {
    const int from = static_cast<int>(log.size());
    c.atTheEnd ? boss->On_Animation_Completed() : boss->On_Animation_ChargingState();
    EXPECT_EQ(Bars(), 0);
    EXPECT_TRUE(ChargingFace());
    const double start = LastBatteryStart(from);
    ASSERT_GT(start, 0);
    EXPECT_FALSE(ChargingFace());
    EXPECT_EQ(boss->attackDelayInSec, c.perBar * 4);
    Seconds(c.perBar - 0.1);
    EXPECT_EQ(Bars(), 4) << (c.atTheEnd ? "end" : "middle");
    Seconds(0.2);
    EXPECT_EQ(Bars(), 3) << (c.atTheEnd ? "end" : "middle");
  }
}

// The pause freezes the animation and stops the weapons for its 3 s; the head's 0.5 s return ends
// it. With no head movements to return from it still ends, at once after the 3 s.
TEST_F(Boss2FightTest, APauseEndsWithOrWithoutHeadMovements) {
  for (const bool withHead : {true, false}) {
    if (!withHead) {
      boss->headRotationDataList.clear();
      boss->headTweenAnimation = eng::Tween();
    }
    boss->On_Animation_ChargingState();
    Frames(1);
    EXPECT_EQ(boss->anim->speed(), 0);
    EXPECT_FALSE(Cannon()->IsMissileFireActive);
    Seconds(withHead ? 3.3 : 2.9);
    EXPECT_EQ(boss->anim->speed(), 0) << (withHead ? "the head is still returning" : "still pausing");
    Seconds(withHead ? 0.3 : 0.2);
    EXPECT_EQ(boss->anim->speed(), 1) << (withHead ? "with" : "without") << " head movements";
    EXPECT_TRUE(Cannon()->IsMissileFireActive);
    EXPECT_FALSE(ChargingFace());
    EXPECT_TRUE(boss->isBatteryLevelRoutineRun);
  }
}

// The reset in a pause restarts the attack from a full battery, with or without head movements.
TEST_F(Boss2FightTest, TheResetRestartsTheAttackEvenWithoutHeadMovements) {
  boss->headRotationDataList.clear();
  boss->headTweenAnimation = eng::Tween();
  boss->On_Animation_ChargingState();
  Seconds(1);
  Boss2::ResetAnimation();
  Frames(2);
  EXPECT_EQ(boss->anim->speed(), 1);
  EXPECT_TRUE(boss->anim->enabled());
  EXPECT_TRUE(boss->anim->GetBool("Attack"));
  EXPECT_TRUE(Cannon()->IsMissileFireActive);
  EXPECT_FALSE(ChargingFace());
  EXPECT_EQ(Bars(), 4);
  EXPECT_EQ(boss->attackDelayInSec, 30);
}

// Once the boss is gone the reset finds no boss, and the reset-parts button goes on without it.
TEST_F(Boss2FightTest, TheResetDoesNothingOnceTheBossIsGone) {
  boss->bossBody->DecreaseHealth("Gun", boss->bossBody->Health, false);
  Seconds(3.1);
  EXPECT_EQ(Boss2::boss2Instance.Get(), nullptr);
  Boss2::ResetAnimation();
  GameItem::ResetPositionToBeginPosition();
  Frames(2);
  EXPECT_EQ(Boss2::boss2Instance.Get(), nullptr);
}

// A boss killed while its head returns from a pause switches nothing back on.
TEST_F(Boss2FightTest, ADeathDuringTheHeadsReturnSwitchesNothingBackOn) {
  qvtest::WithoutDebris();  // the cannon is read after the boss has died
  ASSERT_FALSE(boss->headRotationDataList.empty());
  GunItem* cannon = Cannon();
  boss->On_Animation_ChargingState();
  Seconds(3.2);
  boss->bossBody->DecreaseHealth("Gun", boss->bossBody->Health, false);
  Seconds(1);
  EXPECT_FALSE(cannon->IsMissileFireActive);
  EXPECT_FALSE(boss->isBatteryLevelRoutineRun);
  EXPECT_FALSE(boss->anim->enabled());
  EXPECT_FALSE(boss->headOfBoss->activeSelf());
}

}  // namespace
