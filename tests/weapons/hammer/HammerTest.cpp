// The hammer: its swing in a live fight on the real stage, high above the parked trucks (the
// shipped rhythm, one whole hit a swing, nothing before 30 % of the down swing, no cycle after the
// fight, swings that outlive their head), and its hit on two truck records on an empty stage
// (the push and spin of the struck truck's body, nothing on its own truck).
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/ui/Tween.hpp"
#include "foundation/SharedTypes.hpp"
#include "tests/opponents/StageFixture.hpp"
#include "tests/screens/effects/EffectsOff.hpp"
#include "tests/weapons/WeaponFixture.hpp"
#include "weapons/WeaponContract.hpp"
#include "weapons/hammer/HammerItem.hpp"

namespace {

using eng::Vector3;
using T = GameItemTypeEnum;
using Vornik::QV::GameItems::Hammer;

constexpr Vector3 kAt{0, 30, 0};                 // where the pieces stand, clear of the stage
constexpr Vector3 kUnderTheBlow{1.1f, 0.4f, 0};  // from a player's hammer: where its head comes down
constexpr Vector3 kAtTheHeadsRest{0.3f, 1.05f, 0};  // where the head stands before it swings
constexpr const char* kSwingClip = "swing";

int LayerOf(PlayerType side) { return side == PlayerType::Enemy ? Vornik::Layers::EnemyLayer : Vornik::Layers::PlayerLayer; }

HammerItem& HeadOf(const Hammer& h) { return *h.hammerList.at(0); }

float PivotAngle(const HammerItem& h) {
  const float z = h.hammer_rotatable_piece->transform().localEulerAngles().z;
  return z > 180 ? z - 360 : z;
}

// What one damage entry was: to whom, by what, how much and when.
struct Entry {
  const GameItem* struck;
  std::string cause;
  float amount;
  float at;
};

class EntryLog {
 public:
  EntryLog()
      : id_(Vornik::QV::Weapon::DamageEntries().AddListener([this](const GameItem& g, const std::string& c, float a) {
          entries.push_back({&g, c, a, eng::Time::timeSinceLevelLoad()});
        })) {}
  ~EntryLog() { Vornik::QV::Weapon::DamageEntries().RemoveListener(id_); }
  std::vector<Entry> Of(const GameItem* part) const {
    std::vector<Entry> out;
    for (const Entry& e : entries)
      if (e.struck == part) out.push_back(e);
    return out;
  }
  std::vector<Entry> entries;

 private:
  eng::ListenerId id_;
};

class HammerSwingTest : public stagetest::StageFixture {
 protected:
  HammerSwingTest() {
    eng::AudioSystem::ResetForTests();
    audio = static_cast<eng::RecordingAudioBackend*>(
        &eng::AudioSystem::SetBackend(std::make_unique<eng::RecordingAudioBackend>()));
  }
  ~HammerSwingTest() override { eng::AudioSystem::ResetForTests(); }
  void SetUp() override { FightAt(3, 0, false, false); }

  GameItem* Piece(T type, PlayerType side, Vector3 at, float health = 1000) {
    GameItem* part = FreePart(type, at, health);
    part->PlayerTYPE = side;
    part->gameObject()->SetLayer(LayerOf(side));
    return part;
  }
  // A shipped hammer set up for its side with a hit of `damage`; it leaves the parked trucks where
  // they stand.
  Hammer& MakeHammer(PlayerType side = PlayerType::Player, Vector3 at = kAt, float damage = 40) {
    auto& h = static_cast<Hammer&>(*Piece(T::Hammer, side, at));
    h.Setup(LayerOf(side), GameItemValue(h.Type, 1000), GameItemValue(h.Type, damage));
    h.Health = 1000;
    HeadOf(h).SetDamage(damage);
    HeadOf(h).forceToTarget = HeadOf(h).torqueToTarget = 0;
    return h;
  }
  int Swings() const { return audio->PlayCount(kSwingClip); }
  // Frames until the next down swing sounds; the game clock then.
  float UntilTheNextSwing(float within = 3) {
    const int before = Swings();
    for (int i = 0; i < within * 60 && Swings() == before; ++i) Frames(1);
    EXPECT_GT(Swings(), before) << "no swing within " << within << " s";
    return eng::Time::timeSinceLevelLoad();
  }

  eng::RecordingAudioBackend* audio = nullptr;
};

// The shipped hammer waits as long as the swing before it: each down swing reaches the quarter
// turn and each up swing is back at rest before the next swing starts, 1.5 s apart.
TEST_F(HammerSwingTest, TheShippedSwingRunsItsWholeWayEveryOneAndAHalfSeconds) {
  Hammer& hammer = MakeHammer();
  HammerItem& head = HeadOf(hammer);
  EXPECT_GE(head.hammer_RotateToDown_WaitDuration, head.hammer_Rotate_Up_Duration);
  EXPECT_GE(head.hammer_RotateToUp_WaitDuration, head.hammer_Rotate_Down_Duration);
  float last = UntilTheNextSwing();
  for (int swing = 0; swing < 3; ++swing) {
    SCOPED_TRACE("swing " + std::to_string(swing));
    float lowest = 0;
    const int before = Swings();
    float lastAngle = 0;
    while (Swings() == before && eng::Time::timeSinceLevelLoad() < last + 3) {
      lastAngle = PivotAngle(head);
      lowest = std::max(lowest, lastAngle);
      Frames(1);
    }
    EXPECT_NEAR(lowest, HammerItem::kDownAngle, 0.5f) << "the head came all the way down";
    EXPECT_NEAR(lastAngle, 0, 0.5f) << "and was back up before the next swing";
    const float now = eng::Time::timeSinceLevelLoad();
    EXPECT_NEAR(now - last, 1.5f, 0.02f);
    last = now;
  }
}

// A block the head comes down into stays in it for many physics steps of every swing, yet each
// swing hits it once, with the hammer's whole damage and the cause "Hammer".
TEST_F(HammerSwingTest, EachSwingHitsOnceWithItsWholeDamageHoweverLongTheHeadStaysIn) {
  Hammer& hammer = MakeHammer();
  GameItem* block = Piece(T::Block, PlayerType::Enemy, kAt + kUnderTheBlow);
  EntryLog log;
  UntilTheNextSwing();
  int framesWorking = 0;
  const float end = eng::Time::timeSinceLevelLoad() + 3 * 1.5f - 0.1f;
  while (eng::Time::timeSinceLevelLoad() < end) {
    Frames(1);
    if (HeadOf(hammer).hammer_trigger->isTriggerWork) ++framesWorking;
  }
  const std::vector<Entry> hits = log.Of(block);
  ASSERT_EQ(hits.size(), 3u) << "one a swing";
  for (const Entry& e : hits) {
    EXPECT_EQ(e.cause, "Hammer");
    EXPECT_FLOAT_EQ(e.amount, 40);
  }
  EXPECT_NEAR(block->Health, 1000 - 3 * 40, 1e-3f);
  EXPECT_GT(framesWorking, 3 * 10) << "the head may hit over many frames of each swing";
}

// A block the head rests in before it swings is hit only once 30 % of the down swing has passed.
TEST_F(HammerSwingTest, NothingIsHitBeforeThirtyPercentOfTheDownSwing) {
  Hammer& hammer = MakeHammer();
  GameItem* block = Piece(T::Block, PlayerType::Enemy, kAt + kAtTheHeadsRest);
  EntryLog log;
  const float swing = UntilTheNextSwing();
  for (int i = 0; i < 60 && log.Of(block).empty(); ++i) Frames(1);
  ASSERT_EQ(log.Of(block).size(), 1u);
  const float share = (log.Of(block)[0].at - swing) / HeadOf(hammer).hammer_Rotate_Down_Duration;
  EXPECT_GE(share, HammerItem::kHitFrom - 1.0f / 60 / HeadOf(hammer).hammer_Rotate_Down_Duration);
  EXPECT_LE(share, HammerItem::kHitFrom + 0.1f);
}

// Once the fight is over the cycle running finishes its waits and swings, and no new one starts.
TEST_F(HammerSwingTest, NoCycleStartsAfterTheFight) {
  qvtest::WithoutSlowMotion();  // the game clock keeps pace with the frames past the win
  Hammer& hammer = MakeHammer();
  HammerItem& head = HeadOf(hammer);
  UntilTheNextSwing();
  Frames(6);
  GameItem* enemyBody = EnemyRecord()->GetBody();
  enemyBody->DecreaseHealth("Gun", enemyBody->Health + 1, false);
  ASSERT_FALSE(Gm()->IsFightLive());
  const int swings = Swings();
  Seconds(1.6);
  EXPECT_FALSE(head.IsSwinging());
  EXPECT_NEAR(PivotAngle(head), 0, 0.5f) << "the last up swing ran to its end";
  Seconds(3);
  EXPECT_EQ(Swings(), swings);
  EXPECT_NEAR(PivotAngle(head), 0, 0.5f);
}

// Swings whose head is gone, or whose pivot is, find nothing to drive and do nothing; the hit
// effects in the air go with the hammer.
TEST_F(HammerSwingTest, SwingsThatOutliveWhatTheyDriveDoNothingAndTheHitEffectsGoWithTheHammer) {
  Hammer& first = MakeHammer();
  GameItem* block = Piece(T::Block, PlayerType::Enemy, kAt + kUnderTheBlow);
  EntryLog log;
  UntilTheNextSwing();
  Frames(3);  // the down swing is under way
  eng::Destroy(HeadOf(first).hammer_trigger->gameObject());
  Seconds(3.2);  // that swing's updates and ending, and two swings more
  EXPECT_TRUE(log.Of(block).empty());
  EXPECT_TRUE(HeadOf(first).IsSwinging());

  Hammer& second = MakeHammer(PlayerType::Player, kAt + Vector3(10, 0, 0));
  GameItem* other = Piece(T::Block, PlayerType::Enemy, kAt + Vector3(10, 0, 0) + kUnderTheBlow);
  for (int i = 0; i < 4 * 60 && log.Of(other).empty(); ++i) Frames(1);
  ASSERT_EQ(log.Of(other).size(), 1u);
  std::vector<eng::Handle<eng::Object>> effects;
  for (eng::Object* o : HeadOf(second).LiveHitEffects()) effects.emplace_back(o);
  ASSERT_EQ(effects.size(), 1u);
  eng::Destroy(HeadOf(second).hammer_rotatable_piece.Get());
  Frames(2);
  eng::Destroy(second.gameObject());
  Frames(1);
  EXPECT_FALSE(effects[0]) << "the hit effect went with the hammer";
  Seconds(2);
}

// ---- the hit, on two truck records on an empty stage

class HammerHitTest : public weapontest::WeaponFixture {
 protected:
  // A body of a side that moves freely: mass 1 and a unit inertia, so its velocities read the
  // impulses it takes.
  GameItem* FreeBody(PlayerType side, Vector3 at) {
    GameItem* body = Part(T::Body, side, at);
    eng::Rigidbody* rb = body->Rb.Get();
    rb->SetIsKinematic(false);
    rb->SetMass(1);
    rb->SetInertiaTensor(Vector3(1, 1, 1));
    rb->SetMaxAngularVelocity(1e6f);
    rb->SetDrag(0);
    rb->SetAngularDrag(0);
    return body;
  }
  Hammer& MakeHammer(PlayerType side, Vector3 at) {
    auto& h = static_cast<Hammer&>(*Part(T::Hammer, side, at));
    h.Setup(LayerOf(side), GameItemValue(h.Type, 1000), GameItemValue(h.Type, 40));
    HeadOf(h).SetDamage(40);
    HeadOf(h).forceToTarget = 3;
    HeadOf(h).torqueToTarget = 0.01f;
    return h;
  }
  static void Strike(Hammer& h, GameItem& victim) {
    HammerTrigger& head = *HeadOf(h).hammer_trigger;
    head.isTriggerWork = true;
    head.OnTriggerStay(victim.GetComponent<eng::Collider>());
  }
};

// The struck truck's body takes (d.x x force, force, 0) and a spin of (0, 0, 90 x torque), d being
// the way from the head to that body, whichever side of the head it stands; the struck part the
// whole damage. A part of the hammer's own truck is not struck, and nothing moves.
TEST_F(HammerHitTest, TheStruckTrucksBodyIsThrownUpAndAwayWithASpinAndTheOwnTruckIsLeftAlone) {
  struct Case {
    const char* name;
    PlayerType victimSide;
    float bodyX;  // where the struck side's body stands, from the hammer
    bool struck;
  };
  float x = 0;
  for (const Case& c : {Case{"an enemy body beyond the head", PlayerType::Enemy, 4, true},
                        Case{"an enemy body behind the head", PlayerType::Enemy, -3, true},
                        Case{"a part of its own truck", PlayerType::Player, 4, false}}) {
    SCOPED_TRACE(c.name);
    Record(PlayerType::Player).items->clear();
    Record(PlayerType::Enemy).items->clear();
    const Vector3 at(x += 20, 0, 0);
    Hammer& hammer = MakeHammer(PlayerType::Player, at);
    GameItem* body = FreeBody(c.victimSide, at + Vector3(c.bodyX, 2, 0));
    GameItem* victim = Part(T::Block, c.victimSide, at + kUnderTheBlow);
    EntryLog log;
    const Vector3 d = (body->transform()->position() - HeadOf(hammer).hammer_trigger->transform()->position()).normalized();
    Strike(hammer, *victim);
    Strike(hammer, *victim);  // the same swing: no second hit
    Frames(3);  // a physics step or two
    const Vector3 v = body->Rb->velocity(), w = body->Rb->angularVelocity();
    if (!c.struck) {
      EXPECT_TRUE(log.entries.empty());
      EXPECT_NEAR(v.magnitude() + w.magnitude(), 0, 1e-4f);
      continue;
    }
    ASSERT_EQ(log.Of(victim).size(), 1u);
    EXPECT_FLOAT_EQ(log.Of(victim)[0].amount, 40);
    EXPECT_NEAR(v.x, d.x * 3, 1e-3f);
    EXPECT_NEAR(v.y, 3, 1e-3f);
    EXPECT_NEAR(v.z, 0, 1e-4f);
    EXPECT_NEAR(w.z, 90 * 0.01f, 1e-3f);
    EXPECT_NEAR(w.x * w.x + w.y * w.y, 0, 1e-6f);
  }
}

// With no body left on the struck side the hit still deals its damage.
TEST_F(HammerHitTest, WithoutABodyOnTheStruckSideTheHitStillDamages) {
  Hammer& hammer = MakeHammer(PlayerType::Player, Vector3());
  GameItem* victim = Part(T::Block, PlayerType::Enemy, kUnderTheBlow);
  EntryLog log;
  Strike(hammer, *victim);
  ASSERT_EQ(log.Of(victim).size(), 1u);
  EXPECT_EQ(log.Of(victim)[0].cause, "Hammer");
}

}  // namespace
