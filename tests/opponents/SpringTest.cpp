// The spring pad in a live fight: charged it throws the body of a truck touching it, by a part or
// a wheel, each body once per charge; it turns grey and charges again only after its launch clip
// has ended. Outside a fight, and for a side without a live body, it keeps its charge.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/Collider.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Animator.hpp"
#include "foundation/SharedTypes.hpp"
#include "tests/opponents/TrapUnderTruckFixture.hpp"

namespace {

using Vornik::QV::Truck::TruckManager;

const eng::Color kGreen{0, 1, 0, 1};
const eng::Color kGrey{0.5f, 0.5f, 0.5f, 1};

class SpringTest : public traptest::TrapUnderTruckFixture {
 protected:
  static eng::Color PadColor(Spring& spring) { return spring.animGraphM_Renderer->material()->color(); }
  bool WaitCharged(Spring& spring) {
    return FramesUntil([&] { return spring.isSpringActive; }, spring.coolDown + 0.5);
  }
  static bool Thrown(const Spring& spring, const TruckManager* record) {
    const eng::Rigidbody* body = Body(record);
    return std::any_of(spring.throwedBodies.begin(), spring.throwedBodies.end(),
                       [body](const eng::Handle<eng::Rigidbody>& b) { return b == body; });
  }
  // Leaves only the tyre's trigger (the wheel layer) of a truck's wheel to touch anything.
  static GameItem* WheelOnlyByItsTyre(const TruckManager* record, bool leftmost) {
    GameItem* pick = nullptr;
    for (const auto& handle : record->Items()) {
      GameItem* part = handle.Get();
      if (!part || (part->Type != GameItemTypeEnum::Wheel)) continue;
      if (!pick || (leftmost ? part->Rb->position().x < pick->Rb->position().x
                             : part->Rb->position().x > pick->Rb->position().x))
        pick = part;
    }
    for (eng::Collider* c : pick->gameObject()->GetComponents<eng::Collider>())
      if (!c->isTrigger()) c->SetEnabled(false);
    return pick;
  }
};

TEST_F(SpringTest, OutsideALiveFightATouchDoesNothingAndTheSpringStaysCharged) {
  LoadStage(3);
  ASSERT_FALSE(Gm()->IsFightLive());
  Spring* spring = PlaceTrap<Spring>(TrapEnumType::Spring, 10);
  ASSERT_TRUE(WaitCharged(*spring));
  EXPECT_EQ(PadColor(*spring), kGreen);
  // A body on the pad that its side's record names, as in a fight.
  GameItem* body = FreePart(GameItemTypeEnum::Body, eng::Vector3(10, 0.7f, 0));
  body->gameObject()->SetLayer(Vornik::Layers::PlayerLayer);
  PlayerRecord()->SetReference(body);
  trucktest::LogLines throws(" throws the ");
  Seconds(1);
  EXPECT_TRUE(spring->isSpringActive);
  EXPECT_EQ(PadColor(*spring), kGreen);
  EXPECT_TRUE(throws.lines.empty());
  EXPECT_LT(body->Rb->velocity().magnitude(), 0.01f);
}

// Who touches the pad when it charges, and which bodies it throws, each once.
TEST_F(SpringTest, ThrowsTheBodyOfEachTruckTouchingItOnce) {
  struct Case {
    const char* name;
    // Stands the trucks and returns the x of the spring.
    std::function<float(SpringTest&)> stand;
    bool player, enemy;
  };
  const std::vector<Case> cases = {
      {"the player's truck resting on it", [](SpringTest&) { return BodyX(PlayerRecord()); }, true, false},
      {"only a player tyre (layer 19)",
       [](SpringTest&) { return WheelOnlyByItsTyre(PlayerRecord(), true)->Rb->position().x - 0.8f; }, true, false},
      {"only an enemy tyre (layer 20)",
       [](SpringTest&) { return WheelOnlyByItsTyre(EnemyRecord(), true)->Rb->position().x - 0.8f; }, false, true},
      {"a tyre of each truck",
       [](SpringTest&) {
         const float player = WheelOnlyByItsTyre(PlayerRecord(), true)->Rb->position().x;
         GameItem* enemy = WheelOnlyByItsTyre(EnemyRecord(), false);
         // Its body just clear of the player's block above the tyre.
         Shift(EnemyRecord(), player - 1.2f - enemy->Rb->position().x);
         return player - 0.6f;
       },
       true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LiveFight();
    Spring* spring = PlaceTrap<Spring>(TrapEnumType::Spring, c.stand(*this));
    trucktest::LogLines throws(" throws the ");
    ASSERT_TRUE(WaitCharged(*spring));
    const float playerRise = Body(PlayerRecord())->velocity().y, enemyRise = Body(EnemyRecord())->velocity().y;
    Seconds(0.5);
    std::vector<std::string> expected;
    if (c.player) expected.push_back("VORN| Trap Spring 0 throws the player body");
    if (c.enemy) expected.push_back("VORN| Trap Spring 0 throws the enemy body");
    std::sort(throws.lines.begin(), throws.lines.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(throws.lines, expected);
    EXPECT_EQ(spring->throwedBodies.size(), expected.size()) << "bodies only, never a wheel";
    EXPECT_EQ(Thrown(*spring, PlayerRecord()), c.player);
    EXPECT_EQ(Thrown(*spring, EnemyRecord()), c.enemy);
    if (c.player) {
      EXPECT_GT(Body(PlayerRecord())->velocity().y - playerRise, 1.0f) << "the body is on its way up";
    }
    if (c.enemy) {
      EXPECT_GT(Body(EnemyRecord())->velocity().y - enemyRise, 1.0f);
    }
    EXPECT_FALSE(spring->isSpringActive);
    EXPECT_EQ(PadColor(*spring), kGrey);
  }
}

// The other truck arriving just after a launch is still thrown, within the 0.1 s before the
// spring turns grey; later it is not.
TEST_F(SpringTest, TheOtherTruckArrivingWithinATenthOfASecondIsThrownToo) {
  for (const double late : {0.04, 0.2}) {
    SCOPED_TRACE(late);
    LiveFight();
    const float player = WheelOnlyByItsTyre(PlayerRecord(), true)->Rb->position().x;
    GameItem* enemyTyre = WheelOnlyByItsTyre(EnemyRecord(), false);
    Spring* spring = PlaceTrap<Spring>(TrapEnumType::Spring, player - 0.6f);
    trucktest::LogLines throws(" throws the ");
    ASSERT_TRUE(FramesUntil([&] { return !throws.lines.empty(); }, spring->coolDown + 0.5));
    Seconds(late);
    // Its rear tyre onto the pad behind the player, as in ThrowsTheBodyOfEachTruckTouchingItOnce.
    Shift(EnemyRecord(), player - 1.2f - enemyTyre->Rb->position().x);
    Seconds(0.3);
    EXPECT_EQ(throws.With("the enemy body").size(), late < Spring::kDischargeDelay ? 1u : 0u);
    EXPECT_EQ(throws.With("the player body").size(), 1u);
  }
}

TEST_F(SpringTest, ATruckRestingOnItIsThrownOncePerCharge) {
  LiveFight();
  Spring* spring = PlaceTrap<Spring>(TrapEnumType::Spring, BodyX(PlayerRecord()));
  spring->springPower = 100;  // a nudge: the truck stays on the pad
  trucktest::LogLines throws(" throws the player body");
  ASSERT_TRUE(WaitCharged(*spring));
  Frames(1);
  ASSERT_EQ(throws.lines.size(), 1u);
  const double first = eng::Time::timeAsDouble();
  ASSERT_TRUE(FramesUntil([&] { return throws.lines.size() > 1; }, 6));
  // Grey after 0.1 s, the launch clip and then the charge: every step on it in between counts for nothing.
  EXPECT_NEAR(eng::Time::timeAsDouble() - first, 0.6 + spring->coolDown, 0.1);
  EXPECT_EQ(throws.lines.size(), 2u);
}

// The charge comes only from the launch clip's end.
TEST_F(SpringTest, ChargesAgainOnlyAfterTheLaunchClipEnds) {
  for (const bool clipEnds : {true, false}) {
    SCOPED_TRACE(clipEnds ? "the clip ends" : "the clip sends no end event");
    LiveFight();
    Spring* spring = PlaceTrap<Spring>(TrapEnumType::Spring, BodyX(PlayerRecord()));
    Frames(1);
    if (!clipEnds) spring->anim->RemoveEventHandlers(spring);
    ASSERT_TRUE(WaitCharged(*spring));
    Frames(1);
    const double thrown = eng::Time::timeAsDouble();
    EXPECT_TRUE(spring->anim->IsInState("Launch"));
    Seconds(0.2);
    EXPECT_EQ(PadColor(*spring), kGrey);
    const bool charged = FramesUntil([&] { return spring->isSpringActive; }, 12);
    EXPECT_EQ(charged, clipEnds);
    if (clipEnds) {
      EXPECT_NEAR(eng::Time::timeAsDouble() - thrown, 0.6 + spring->coolDown, 0.1) << "the clip, then the charge";
      EXPECT_EQ(PadColor(*spring), kGreen);
    } else {
      EXPECT_EQ(PadColor(*spring), kGrey) << "grey for the rest of the level";
    }
  }
}

// An enemy tyre on the pad while the enemy has no body to throw, or only a dead one: the spring
// keeps its charge for the player's truck, which comes along next.
TEST_F(SpringTest, ASideWithoutALiveBodyIsNotThrownAndTakesNoCharge) {
  for (const bool gone : {false, true}) {
    SCOPED_TRACE(gone ? "the enemy's body is gone" : "the enemy's body is dead");
    LiveFight();
    const float x = WheelOnlyByItsTyre(EnemyRecord(), true)->Rb->position().x - 0.8f;
    Spring* spring = PlaceTrap<Spring>(TrapEnumType::Spring, x);
    GameItem* enemyBody = EnemyRecord()->GetBody();
    if (gone)
      EnemyRecord()->SetReference(static_cast<GameItem*>(nullptr));
    else
      enemyBody->IsDie = true;
    trucktest::LogLines throws(" throws the ");
    ASSERT_TRUE(WaitCharged(*spring));
    Seconds(1);
    EXPECT_TRUE(throws.lines.empty());
    EXPECT_TRUE(spring->isSpringActive) << "still charged";
    EXPECT_EQ(PadColor(*spring), kGreen);
    EXPECT_FALSE(spring->anim->IsInState("Launch"));

    Shift(EnemyRecord(), 4);
    const float tyre = WheelOnlyByItsTyre(PlayerRecord(), false)->Rb->position().x;
    Shift(PlayerRecord(), x - 0.2f - tyre);
    Seconds(0.3);
    EXPECT_EQ(throws.lines, std::vector<std::string>{"VORN| Trap Spring 0 throws the player body"});
    EXPECT_FALSE(spring->isSpringActive);
  }
}

// The push is per unit of the body's mass, and every truck's body weighs the same: the lighter the
// truck, the higher it flies. A forty-part truck still leaves the road; a three-part one stays
// within the height the fight's closest view shows over the road, and none comes down on its roof.
TEST_F(SpringTest, ThrowsATruckClearlyAndKeepsItInViewAndOnItsWheels) {
  using T = GameItemTypeEnum;
  // Rows of `width` cells, `height` high, on wheels at the given columns, the body at (1, 1).
  auto build = [](int width, int height, std::vector<int> wheels) {
    std::vector<trucktest::Cell> cells;
    for (int c = 0; c < width; ++c)
      for (int r = 0; r < height; ++r) {
        const bool wheel = r == 0 && std::find(wheels.begin(), wheels.end(), c) != wheels.end();
        cells.push_back({wheel ? T::Wheel : (c == 1 && r == 1 ? T::Body : T::Block), c, r});
      }
    return cells;
  };
  struct Case {
    const char* name;
    std::vector<trucktest::Cell> build;
    int level;  // one whose grid holds the build
  };
  const Case cases[] = {{"three parts", {{T::Wheel, 0, 1}, {T::Body, 1, 1}, {T::Wheel, 2, 1}}, 3},
                        {"six parts", trucktest::kSixParts, 3},
                        {"twelve parts", build(4, 3, {0, 3}), 3},
                        {"forty parts", build(8, 5, {0, 2, 5, 7}), 23}};
  constexpr float kClearly = 0.3f;   // the wheels well off the road
  constexpr float kInView = 8;       // the closest fight view's reach over the road
  constexpr float kOnItsRoof = 90;  // degrees of tilt
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveBuild(c.build, c.level);
    Game().GridSize = GridSizeData(true);
    Game().GridSize.Width = 10;
    Game().GridSize.Height = 8;
    Vornik::RegisterGameScenes();
    world->LoadSceneNow(Vornik::kGameSceneName);
    Seconds(1.5);
    Gm()->FightButtonClicked();
    Seconds(2.2);
    ASSERT_TRUE(Gm()->IsFightLive());
    HoldEnemyThrottle(0);
    qvtest::WithoutSlowMotion();
    qvtest::WithoutDebris();
    for (const auto* record : {PlayerRecord(), EnemyRecord()})
      for (const auto& part : record->Items())
        if (part) part->Health = 1e9f;  // nothing but the spring in play
    Seconds(1);  // the truck settles
    ASSERT_EQ(PlayerRecord()->Items().size(), c.build.size());
    float front = -1e9f;
    for (const auto& part : PlayerRecord()->Items())
      if (part && part->Type == T::Wheel) front = std::max(front, part->Rb->position().x);
    eng::Rigidbody* body = Body(PlayerRecord());

    // Its front tyre on the pad as it charges.
    Spring* spring = PlaceTrap<Spring>(TrapEnumType::Spring, front);
    trucktest::LogLines throws(" throws the player body");
    ASSERT_TRUE(FramesUntil([&] { return !throws.lines.empty(); }, spring->coolDown + 0.5));
    spring->coolDown = 100;  // one throw
    const float start = body->position().y;
    float rise = 0, tilt = 0;
    for (int i = 0; i < 5 * 60; ++i) {
      Frames(1);
      rise = std::max(rise, body->position().y - start);
      tilt = std::max(tilt, Tilt(*body));
    }
    EXPECT_GE(rise, kClearly);
    EXPECT_LT(rise, kInView);
    EXPECT_LT(tilt, kOnItsRoof);
    EXPECT_LT(Tilt(*body), 20.0f) << "back on its wheels";
    EXPECT_LT(std::abs(body->position().x), 14.5f) << "within the walls";
  }
}

}  // namespace
