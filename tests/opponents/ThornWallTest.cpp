// The thorn walls on the real stage: when they run, their timeline from closed to closing in,
// where they stop, and what the open thorns cost a part.
#include <cmath>
#include <string>

#include "engine/physics/Joint.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"
#include "opponents/EnemyManager.hpp"
#include "opponents/Thorn.hpp"
#include "screens/UIManager.hpp"
#include "tests/opponents/StageFixture.hpp"

namespace {

using stagetest::StageFixture;
using T = GameItemTypeEnum;
using trucktest::ExpectVectorNear;
using Vornik::QV::Manager::EnemyManager;

class ThornWallTest : public StageFixture {
 protected:
  static float Gap() {
    return eng::Vector3::Distance(Wall(0)->transform()->position(), Wall(1)->transform()->position());
  }
  static bool Closed(const ThornController& wall) {
    return wall.RB->isKinematic() && !wall.KillThornCollider->enabled() && !wall.IsMove &&
           wall.KillThornTransform->transform().localPosition() == wall.ClosePosition;
  }
  static bool DisabledLook(const ThornController& wall) {
    for (const auto& o : wall.idleThornsUI)
      if (o->activeSelf()) return false;
    for (const auto& o : wall.deactiveThornsUI)
      if (!o->activeSelf()) return false;
    return !wall.uiThornAnim->enabled();
  }
};

// Walls run on most levels; levels 0, bonus and boss of a first game, and the option off, keep
// them closed in their disabled look; new game+ runs them everywhere.
TEST_F(ThornWallTest, TheWallsRunByLevelAndShowTheirDisabledLookOtherwise) {
  struct Case {
    int level;
    bool newGame, optionOn, runs;
  };
  const Case cases[] = {{3, false, true, true},   {0, false, true, false},  {5, false, true, false},
                        {10, false, true, false}, {15, false, true, false}, {20, false, true, false},
                        {5, true, true, true},    {20, true, true, true},   {3, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + (c.newGame ? " new game+" : "") +
                 (c.optionOn ? "" : " option off"));
    FightAt(c.level, 0, c.newGame, c.optionOn);
    ASSERT_EQ(Stage()->ThornControllers.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      const ThornController& wall = *Wall(i);
      EXPECT_EQ(wall.isThornsActiveTimer, c.runs);
      EXPECT_EQ(DisabledLook(wall), !c.runs);
      EXPECT_TRUE(wall.gameObject()->activeSelf()) << "a disabled wall still closes the stage";
    }
    UntilFightTime(10.6);
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(Wall(i)->KillThornCollider->enabled(), c.runs);
  }
}

TEST_F(ThornWallTest, ClosedTenSecondsThenOpenTenAndAHalfMoreThenClosingIn) {
  FightAt(3);
  ThornController& left = *Wall(0);
  ThornController& right = *Wall(1);
  ASSERT_TRUE(left.ThisThornIsTimer);
  UntilFightTime(9.9);
  EXPECT_TRUE(Closed(left));
  EXPECT_TRUE(Closed(right));
  EXPECT_NEAR(left.LeftThornTimerIcon->fillAmount, 0.99f, 0.02f) << "the opening countdown fills";

  UntilFightTime(10.1);
  EXPECT_TRUE(left.KillThornCollider->enabled()) << "armed at once, while still sliding";
  UntilFightTime(10.6);
  for (ThornController* wall : {&left, &right}) {
    ExpectVectorNear(wall->KillThornTransform->transform().localPosition(), wall->OpenPosition, 1e-3f);
    for (const auto& skull : wall->skullRenderers) EXPECT_EQ(skull->sharedMaterial()->color(), eng::Color(1, 0, 0, 1));
    auto* body = wall->KillThornTransform->GetComponent<eng::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass(), 500);
    auto* weld = wall->KillThornTransform->GetComponent<eng::FixedJoint>();
    ASSERT_NE(weld, nullptr);
    EXPECT_EQ(weld->connectedBody(), wall->RB.Get());
    EXPECT_TRUE(wall->RB->isKinematic());
  }
  EXPECT_EQ(left.uiThornAnim->currentState(), "Kill Thorns");
  EXPECT_FALSE(left.LeftThornTimerIcon->gameObject()->activeSelf());
  EXPECT_FALSE(left.RightThornTimerIcon->gameObject()->activeSelf());

  UntilFightTime(20.4);
  EXPECT_FALSE(left.IsMove);
  EXPECT_NEAR(left.LeftThornTimerPath->fillAmount, 0.98f, 0.03f) << "the closing countdown fills";
  UIManager::Instance()->ResetGameItemsButton->SetActive(true);
  const float gap = Gap();
  UntilFightTime(20.6);
  EXPECT_TRUE(left.IsMove && right.IsMove);
  EXPECT_FALSE(left.RB->isKinematic());
  EXPECT_FALSE(UIManager::Instance()->ResetGameItemsButton->activeSelf());
  UntilFightTime(21.6);
  // Each wall runs at Direction x Force x physics step a second.
  const float speed = left.Force * eng::Time::fixedDeltaTime();
  EXPECT_NEAR(gap - Gap(), 2 * speed, 0.25f * speed);
  EXPECT_GT(left.transform()->position().x, -15 + 0.5f * speed);
  EXPECT_LT(right.transform()->position().x, 15 - 0.5f * speed);
}

// With nothing between them the walls meet the fight live and stop 3 apart; a wall without a
// partner goes on until the fight ends, and stands frozen from then on.
TEST_F(ThornWallTest, PartneredWallsStopWithinThreeUnitsAndALoneWallGoesOn) {
  for (const bool lone : {false, true}) {
    SCOPED_TRACE(lone ? "lone left wall" : "pair");
    FightAt(3);
    ParkTrucks();
    // Only the walls may end this fight: the parked trucks' weapons (the enemy's saw) hurt nothing.
    Gm()->DisableWeaponsDamage();
    if (lone) Wall(0)->PartnerThorn.Reset(nullptr);
    UntilFightTime(36);
    ASSERT_TRUE(Gm()->IsFightLive());
    const ThornController& left = *Wall(0);
    const ThornController& right = *Wall(1);
    if (!lone) {
      EXPECT_FALSE(left.IsMove || right.IsMove);
      EXPECT_TRUE(left.RB->isKinematic() && right.RB->isKinematic());
      EXPECT_LE(Gap(), 3);
      EXPECT_GT(Gap(), 3 - 2 * left.Force * eng::Time::fixedDeltaTime() / 30) << "stopped in its frame";
    } else {
      EXPECT_TRUE(left.IsMove);
      EXPECT_GT(left.transform()->position().x, 5) << "past the middle";
      // The fight's end freezes it where it stands.
      EnemyManager::Instance()->_TruckManager->GetBody()->DecreaseHealth("Gun", 1e9f, false);
      Frames(2);
      const eng::Vector3 frozenAt = left.transform()->position();
      Seconds(1);
      EXPECT_TRUE(left.RB->isKinematic());
      EXPECT_EQ(left.RB->velocity(), eng::Vector3::zero());
      EXPECT_EQ(left.transform()->position(), frozenAt);
    }
  }
}

// A run's pending steps go with the fight or the wall: a wall whose fight ended, or that a level
// without walls took away, neither opens nor closes in later (a wall closing in would also end
// the stuck-truck watch of the fight).
TEST_F(ThornWallTest, AnEndedFightOrATakenAwayWallDropsTheRunsPendingSteps) {
  struct Case {
    const char* what;
    double cutAt;  // fight seconds; below 0: before the fight
    bool takenAway, opened;
  };
  const Case cases[] = {{"fight ended before the opening", 5, false, false},
                        {"fight ended while open", 12, false, true},
                        {"walls taken away by the level", -1, true, false},
                        {"walls taken away while open", 12, true, true}};
  auto takeAway = [] {
    for (const auto& wall : Stage()->ThornControllers) wall->gameObject()->SetActive(false);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadStage(3);
    if (c.cutAt < 0) takeAway();
    Gm()->FightButtonClicked();
    Seconds(2.2);
    ASSERT_TRUE(Gm()->IsFightLive());
    HoldEnemyThrottle(0);
    if (c.cutAt >= 0) {
      UntilFightTime(c.cutAt);
      if (c.takenAway) {
        takeAway();
      } else {
        EnemyManager::Instance()->_TruckManager->GetBody()->DecreaseHealth("Gun", 1e9f, false);
        ASSERT_FALSE(Gm()->IsFightLive());
      }
    }
    UntilFightTime(25);
    for (size_t i = 0; i < 2; ++i) {
      const ThornController& wall = *Wall(i);
      EXPECT_EQ(wall.KillThornCollider->enabled(), c.opened);
      EXPECT_FALSE(wall.IsMove);
      EXPECT_TRUE(wall.RB->isKinematic());
    }
  }
}

// The open thorns cost a part Damage a second, twice over for its own "Item" collider or a tyre
// on its own body, and nothing once the fight is over.
TEST_F(ThornWallTest, OpenThornsCostAPartByItsColliderWhileTheFightIsLive) {
  FightAt(3);
  ThornController& left = *Wall(0);
  left.EnableKillThorns({});
  Seconds(0.6);
  const eng::Vector3 inThorns = left.KillThornTransform->transform().position() + eng::Vector3(0.3f, 0, 0);
  ASSERT_EQ(left.KillThornTransform->GetComponent<Thorn>()->Damage, 200);

  struct Case {
    const char* name;
    const char* childTag;  // none: the part's own collider
    float perSecond;
  };
  const Case cases[] = {{"own Item collider", nullptr, 400}, {"untagged child collider", "", 200},
                        {"tyre on the part's body", "Tire Hit", 400}};
  float y = -3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameItem* part = FreePart(T::Block, inThorns + eng::Vector3(0, y, 0));
    y += 2;
    if (c.childTag) {
      part->GetComponent<eng::BoxCollider>()->SetEnabled(false);
      eng::Object* child = world->CreateObject("Child Collider", part->transform());
      child->transform().SetLocalPosition(eng::Vector3::zero());
      child->SetLayer(part->gameObject()->layer());
      child->SetTag(c.childTag);
      child->AddComponent<eng::BoxCollider>()->SetSize(eng::Vector3(0.8f, 0.8f, 0.8f));
    }
    Seconds(0.2);
    const float before = part->Health;
    Seconds(1);
    EXPECT_NEAR(before - part->Health, c.perSecond, c.perSecond * 0.05f);
  }

  GameItem* late = FreePart(T::Block, inThorns + eng::Vector3(0, y, 0));
  EnemyManager::Instance()->_TruckManager->GetBody()->DecreaseHealth("Gun", 1e9f, false);
  Seconds(0.1);
  ASSERT_FALSE(Gm()->IsFightLive());
  const float before = late->Health;
  Seconds(1);
  EXPECT_FLOAT_EQ(late->Health, before);
}

}  // namespace
