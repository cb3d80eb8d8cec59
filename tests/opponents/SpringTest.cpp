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

}  // namespace
