// The driving robot boss in a real fight at level 10: its attack and idle phases at their drawn
// lengths, what each phase switches, the battery gauge, the end of the fight, and its death.
#include <gtest/gtest.h>

#include "opponents/BossParts.hpp"
#include "tests/opponents/BossFightFixture.hpp"
#include "truck/parts/GameItemClasses.hpp"
#include "truck/driving/TruckInput.hpp"
#include "weapons/GunItem.hpp"

namespace {

using bosstest::BossFightFixture;
using bosstest::EnemyManager;

class Boss1FightTest : public BossFightFixture {
 protected:
  void SetUp() override {
    StartBossFight(10);
    boss = EnemyManager::Instance()->GetBoss1();
    ASSERT_NE(boss, nullptr);
    boss->OnRobotPlay.AddListener(this, [this] { ++plays; });
    boss->OnRobotChargeMode.AddListener(this, [this] { ++charges; });
  }

  bool InputDisabled() const { return boss->truckController->GetInput()->IsInputDisable; }
  eng::Color Eyes() const { return boss->eyes->materials()[0]->GetColor("_Color"); }
  bool ChargeIconShown() const { return ChildActive(boss->panelBody.Get(), 1); }
  int Bars() const { return ActiveChildren(boss->batteryLevels.Get()); }
  // A cannon of the boss whose firing switch the phases turn.
  GunItem* Cannon() const {
    for (const auto& part : *boss->allConnectedItems)
      if (auto* gun = dynamic_cast<Vornik::QV::GameItems::Gun*>(part.Get())) return gun->guns.front().Get();
    return nullptr;
  }

  Boss1* boss = nullptr;
  int plays = 0;
  int charges = 0;
};

// Attack for the drawn time, idle for the drawn time, attack again: the first attack phase changes
// nothing, the idle one switches everything off and spins the head, and the second attack switches
// it all back on only once the head has come back, 0.5 s later.
TEST_F(Boss1FightTest, PhasesRunAtTheirDrawnLengthsAndSwitchTheBoss) {
  const int firstAttack = FindLine("Boss1 phase: AggressiveAttack for ");
  ASSERT_GE(firstAttack, 0);
  const double attack = NumberAfter(log[firstAttack].text, " for ");
  const double attackStart = NumberAfter(log[firstAttack].text, " s at ");
  EXPECT_GE(attack, boss->waitingSecCurrentStateChangeToIDLE.Min);
  EXPECT_LE(attack, boss->waitingSecCurrentStateChangeToIDLE.Max);
  EXPECT_EQ(boss->CurrentState, Boss1::BossStateEnumType::AggressiveAttack);
  EXPECT_FALSE(InputDisabled());
  EXPECT_FALSE(ChargeIconShown());
  EXPECT_EQ(Eyes(), boss->red->color());
  EXPECT_EQ(plays, 0);

  const int idleLine = RunUntilLogged("Boss1 phase: Idle for ", firstAttack);
  ASSERT_GE(idleLine, 0);
  const double idle = NumberAfter(log[idleLine].text, " for ");
  EXPECT_NEAR(NumberAfter(log[idleLine].text, " s at "), attackStart + attack, 1.5 / 60);
  EXPECT_GE(idle, boss->waitingSecCurrentStateChangeToAggressiveAttack.Min);
  EXPECT_LE(idle, boss->waitingSecCurrentStateChangeToAggressiveAttack.Max);
  EXPECT_EQ(boss->CurrentState, Boss1::BossStateEnumType::Idle);
  EXPECT_EQ(charges, 1);
  EXPECT_TRUE(InputDisabled());
  EXPECT_TRUE(ChargeIconShown());
  EXPECT_EQ(Eyes(), boss->orange->color());
  EXPECT_EQ(Bars(), 0);
  EXPECT_FALSE(Cannon()->IsMissileFireActive);
  const eng::Vector3 headBefore = boss->headOfBoss->transform().localEulerAngles();
  Seconds(0.25);
  EXPECT_NE(boss->headOfBoss->transform().localEulerAngles(), headBefore) << "the head spins while charging";

  const int secondAttack = RunUntilLogged("Boss1 phase: AggressiveAttack for ", idleLine);
  ASSERT_GE(secondAttack, 0);
  EXPECT_NEAR(NumberAfter(log[secondAttack].text, " s at "), NumberAfter(log[idleLine].text, " s at ") + idle, 1.5 / 60);
  EXPECT_TRUE(InputDisabled()) << "still charging while the head returns";
  EXPECT_EQ(Eyes(), boss->orange->color());
  Seconds(0.4);
  EXPECT_EQ(plays, 0);
  Seconds(0.2);
  EXPECT_EQ(plays, 1);
  EXPECT_FALSE(InputDisabled());
  EXPECT_FALSE(ChargeIconShown());
  EXPECT_EQ(Eyes(), boss->red->color());
  EXPECT_TRUE(Cannon()->IsMissileFireActive);
}

// During an attack the gauge shows all bars and loses one every Min / bars seconds, refilling
// after the last; entering idle empties it at once.
TEST_F(Boss1FightTest, TheBatteryDrainsBarByBarInAnAttack) {
  const int firstAttack = FindLine("Boss1 phase: AggressiveAttack for ");
  ASSERT_GE(firstAttack, 0);
  const double start = NumberAfter(log[firstAttack].text, " s at ");
  const double step = boss->waitingSecCurrentStateChangeToIDLE.Min / 4;
  ASSERT_EQ(BossParts::ChildCount(boss->batteryLevels.Get()), 4);
  const int expected[] = {4, 3, 2, 1, 4};
  for (int k = 0; k < 5; ++k) {
    const double at = start + step * k + step / 2;
    Seconds(at - eng::Time::timeSinceLevelLoad());
    EXPECT_EQ(Bars(), expected[k]) << "step " << k;
  }
  RunUntilLogged("Boss1 phase: Idle for ", firstAttack);
  EXPECT_EQ(Bars(), 0);
}

// A pass that starts after the fight has ended sets None and stops; the pass under way finishes.
TEST_F(Boss1FightTest, APassAfterTheFightEndsStopsThePhases) {
  PlayerBody()->DecreaseHealth("Gun", PlayerBody()->Health, false);
  ASSERT_FALSE(Vornik::GameManager::Instance()->IsFightLive());
  EXPECT_EQ(boss->CurrentState, Boss1::BossStateEnumType::AggressiveAttack);
  const int idle = RunUntilLogged("Boss1 phase: Idle for ");
  EXPECT_GE(idle, 0) << "the pass under way goes on to its idle phase";
  ASSERT_GE(RunUntilLogged("Boss1 phase: None (the fight is over)"), 0);
  EXPECT_EQ(boss->CurrentState, Boss1::BossStateEnumType::None);
  Seconds(12);
  EXPECT_EQ(CountLines("Boss1 phase: AggressiveAttack for "), 1);
}

// The body's death takes every part still joined down once (a part that died before is not hit
// again), bursts the head, and the component is gone 3 s later.
TEST_F(Boss1FightTest, DeathTakesTheJoinedPartsDownOnceAndBurstsTheHead) {
  GameItem* block = nullptr;
  for (const auto& part : *boss->allConnectedItems)
    if (part->Type == GameItemTypeEnum::Block) block = part.Get();
  ASSERT_NE(block, nullptr);
  block->DecreaseHealth("Gun", block->Health, false);
  const GameItemList joined = *boss->allConnectedItems;
  const int blockDeathsBefore = CountLines("Enemy part Block died");

  GameItem* body = boss->bossBody.Get();
  body->DecreaseHealth("Gun", body->Health, false);
  for (const auto& part : joined) EXPECT_TRUE(part->IsDie) << GameItemTypeName(part->Type);
  int blocksLeft = 0;
  for (const auto& part : joined) blocksLeft += part->Type == GameItemTypeEnum::Block;
  EXPECT_EQ(CountLines("Enemy part Block died"), blockDeathsBefore + blocksLeft);
  EXPECT_EQ(CountLines("Enemy part Block died by nothing"), blocksLeft);
  EXPECT_EQ(boss->CurrentState, Boss1::BossStateEnumType::None);
  EXPECT_FALSE(boss->headOfBoss->activeSelf());
  eng::Object* burst = boss->destructHead.Get();
  EXPECT_TRUE(burst->activeSelf());
  EXPECT_EQ(burst->transform().parent(), nullptr);

  Seconds(3.1);
  EXPECT_EQ(EnemyManager::Instance()->GetBoss1(), nullptr);
}

// A boss with no head to turn back (none in its template, or one lost while it spun) comes out
// of charging at once when the next attack phase begins.
TEST_F(Boss1FightTest, ABossWithoutAHeadToReturnGoesBackToItsAttack) {
  for (const bool lostWhileSpinning : {false, true}) {
    SCOPED_TRACE(lostWhileSpinning ? "head lost while spinning" : "no head");
    if (lostWhileSpinning) {
      SetUp();  // a fresh fight, head and all
    } else {
      boss->headOfBoss.Reset(nullptr);
    }
    const int idle = RunUntilLogged("Boss1 phase: Idle for ", log.size());
    ASSERT_GE(idle, 0);
    ASSERT_TRUE(InputDisabled());
    if (lostWhileSpinning) eng::Destroy(boss->headOfBoss.Get());
    ASSERT_GE(RunUntilLogged("Boss1 phase: AggressiveAttack for ", idle), 0);
    Frames(1);
    EXPECT_EQ(plays, 1);
    EXPECT_FALSE(InputDisabled());
    EXPECT_FALSE(ChargeIconShown());
    if (!lostWhileSpinning) {  // the eyes went with a lost head
      EXPECT_EQ(Eyes(), boss->red->color());
    }
    EXPECT_TRUE(Cannon()->IsMissileFireActive);
    plays = 0;
  }
}

// A boss killed while its head returns at the start of an attack switches nothing back on.
TEST_F(Boss1FightTest, ADeathDuringTheHeadsReturnSwitchesNothingBackOn) {
  qvtest::WithoutDebris();  // the cannon is read after the boss has died
  const int idle = RunUntilLogged("Boss1 phase: Idle for ");
  ASSERT_GE(RunUntilLogged("Boss1 phase: AggressiveAttack for ", idle), 0);
  GunItem* cannon = Cannon();
  Seconds(0.2);
  boss->bossBody->DecreaseHealth("Gun", boss->bossBody->Health, false);
  Seconds(1);
  EXPECT_EQ(plays, 0);
  EXPECT_TRUE(InputDisabled());
  EXPECT_FALSE(cannon->IsMissileFireActive);
}

// The boss's body stays on the stage for the boss's own death; the parts it takes down burst into
// their debris.
TEST_F(Boss1FightTest, TheBodyStaysForItsDeathWhileTheJoinedPartsBurstIntoDebris) {
  GameItem* body = boss->bossBody.Get();
  ASSERT_NE(body, nullptr);
  const eng::Handle<eng::Object> object(body->gameObject());
  body->DecreaseHealth("Gun", body->Health, false);
  Frames(2);
  EXPECT_TRUE(object) << "no debris stands in for a robot boss's body";
  EXPECT_EQ(CountLines("Debris \"Debris Body\""), 0);
  EXPECT_GT(CountLines("Debris \"Debris Block\" spawned"), 0);
}

}  // namespace
