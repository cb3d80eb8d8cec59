// The sky rocket: its blast on parts standing still, and its cycle on the real stage, in build
// mode and in a fight, on the virtual clock with the random source seeded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Particles.hpp"
#include "opponents/NuclearRocket.hpp"
#include "opponents/TrapManager.hpp"
#include "opponents/TrapTemplates.hpp"
#include "tests/opponents/StageFixture.hpp"
#include "tests/screens/effects/EffectsOff.hpp"
#include "tests/truck/LogLines.hpp"
#include "tests/weapons/WeaponFixture.hpp"
#include "weapons/WeaponContract.hpp"

namespace {

using eng::Vector3;
using T = GameItemTypeEnum;

const std::string kRocket = TrapTemplates::TemplateName(TrapEnumType::Rocket, 0);

// Every blast entry of the rocket: the part struck and how much.
class BlastEntries {
 public:
  BlastEntries()
      : id_(Vornik::QV::Weapon::DamageEntries().AddListener([this](const GameItem& part, const std::string& cause, float amount) {
          if (cause == NuclearRocket::kDamageCause) entries.push_back({&part, amount});
        })) {}
  ~BlastEntries() { Vornik::QV::Weapon::DamageEntries().RemoveListener(id_); }
  size_t Of(PlayerType side) const {
    return static_cast<size_t>(std::count_if(entries.begin(), entries.end(), [side](const Entry& e) { return e.part->PlayerTYPE == side; }));
  }
  std::set<const GameItem*> Parts() const {
    std::set<const GameItem*> out;
    for (const auto& e : entries) out.insert(e.part);
    return out;
  }
  struct Entry {
    const GameItem* part;
    float amount;
  };
  std::vector<Entry> entries;

 private:
  eng::ListenerId id_;
};

// ---------------------------------------------------------------- the blast on parts standing still

class NuclearRocketBlastTest : public weapontest::WeaponFixture {
 protected:
  NuclearRocketBlastTest() { TrapTemplates::RegisterAll(); }

  NuclearRocket* Rocket(Vector3 at) {
    eng::Object* o = world->Instantiate(kRocket, at, eng::Quaternion::identity());
    return o->GetComponent<NuclearRocket>();
  }
  GameItem* Loose(T type, PlayerType side, Vector3 at) {
    GameItem* part = Part(type, side, at);
    part->Rb->SetIsKinematic(false);
    return part;
  }
};

// The body is thrown upward at full strength and sideways by the sign of its offset alone, with F
// the force per part times the side's live parts; the parts in the sphere are hit, one entry per
// collider, and nothing of the other side, which stands outside it.
TEST_F(NuclearRocketBlastTest, TheBlastThrowsTheBodyUpAndAwayByTheSidesPartCount) {
  struct Case {
    const char* name;
    Vector3 body;  // from the rocket
    int farParts;  // the side's parts beyond the blast's reach
    float sideways;  // the sign of the throw along x
  };
  const Case cases[] = {
      {"left of the rocket", {-1, 0.5f, 0}, 0, -1},
      {"straight above it", {0, 1, 0}, 9, 0},
      {"right of it and behind", {1, 0, 1}, 9, 1},
      {"on the rocket itself", {0, 0, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vector3 at(40.0f * static_cast<float>(&c - cases), 0, 0);
    NuclearRocket* rocket = Rocket(at);
    GameItem* body = Loose(T::Body, PlayerType::Player, at + c.body);
    GameItem* nearA = Loose(T::Block, PlayerType::Player, at + Vector3(-0.6f, -1.2f, 0));
    GameItem* nearB = Loose(T::Block, PlayerType::Player, at + Vector3(0.6f, -1.2f, 0));
    std::vector<GameItem*> far;
    for (int i = 0; i < c.farParts; ++i) far.push_back(Loose(T::Block, PlayerType::Player, at + Vector3(4.0f + static_cast<float>(i), 0, 0)));
    GameItem* enemyBody = Loose(T::Body, PlayerType::Enemy, at + Vector3(6, 3, 0));
    Frames(1);

    BlastEntries entries;
    trucktest::LogLines lines(" blast hits ");
    rocket->MakeExplosion();
    Frames(1);

    const float F = rocket->explosionForceForOneItem * static_cast<float>(3 + c.farParts);
    EXPECT_FLOAT_EQ(rocket->explosionForce, F);
    const Vector3 d = c.body.normalized();
    trucktest::ExpectVectorNear(body->Rb->velocity(), Vector3(c.sideways * F, F, d.z * F), 1e-2f);
    EXPECT_EQ(entries.Parts(), (std::set<const GameItem*>{body, nearA, nearB}));
    for (const auto& e : entries.entries) EXPECT_FLOAT_EQ(e.amount, rocket->damage);
    for (const GameItem* part : {nearA, nearB}) EXPECT_NEAR(part->Rb->velocity().magnitude(), 0, 1e-3f) << "only the body is thrown";
    for (const GameItem* part : far) EXPECT_FLOAT_EQ(part->Health, 100);

    EXPECT_TRUE(rocket->isPlayerExploded);
    EXPECT_FALSE(rocket->isEnemyExploded);
    EXPECT_FLOAT_EQ(enemyBody->Health, 100);
    EXPECT_NEAR(enemyBody->Rb->velocity().magnitude(), 0, 1e-3f);
    EXPECT_EQ(lines.lines, std::vector<std::string>{"VORN| " + kRocket + " blast hits the player side: body thrown, " +
                                                     std::to_string(entries.entries.size()) + " colliders"});

    // The same fall's second blast finds its side already hit.
    const size_t hits = entries.entries.size();
    rocket->MakeExplosion();
    EXPECT_EQ(entries.entries.size(), hits);
    EXPECT_EQ(lines.lines.size(), 1u);

    for (auto* record : {&Record(PlayerType::Player), &Record(PlayerType::Enemy)}) {
      for (const auto& part : record->Items())
        if (part) world->DestroyImmediate(part->gameObject());
      record->items->clear();
    }
  }
}

// ---------------------------------------------------------------- the cycle on the stage

class NuclearRocketTest : public stagetest::StageFixture {
 protected:
  // A rocket placed on the stage now, at its spot on the road.
  static NuclearRocket* Place(float x) {
    eng::Object* holder = TrapManager::Instance()->TrapHolder.Get();
    eng::Object* o = eng::World::Current().Instantiate(kRocket, &holder->transform());
    o->transform().SetLocalPosition(Vector3(x, 0, 0));
    return o->GetComponent<NuclearRocket>();
  }
  // Its cycle in seconds rather than tens of seconds.
  static void Quick(NuclearRocket& rocket) {
    rocket.minStartDelay = rocket.maxStartDelay = 0.5f;
    rocket.rocketMoveToTargetDelayMin = rocket.rocketMoveToTargetDelayMax = 0.5f;
  }
  // Both trucks outlast every blast, and the fight keeps pace with the frames.
  static void Unbreakable() {
    qvtest::WithoutDebris();
    qvtest::WithoutSlowMotion();
    for (const auto* record : {PlayerRecord(), EnemyRecord()})
      for (const auto& part : record->Items())
        if (part) part->Health = 1e9f;
  }
  // Runs frames until the condition holds, at most `seconds`.
  bool Until(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  static bool Shown(const NuclearRocket& rocket) { return rocket.fbxModel && rocket.fbxModel->activeSelf(); }
};

// Each rocket waits 0 to 4 s, then 8 to 12 s before each appearance and 3 to 5 s in the sky, and
// falls for 0.5 s: the first appearance 8 to 16 s after the level's load, the first blast 11.5 to
// 21.5 s after it, later blasts 11.5 to 17.5 s apart. Three rockets away from the trucks, per seed.
TEST_F(NuclearRocketTest, AppearancesAndBlastsKeepTheirTimes) {
  for (const uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    FightAt(3, 0, false, false);
    Unbreakable();
    eng::Random::InitState(seed);
    struct Watch {
      explicit Watch(NuclearRocket* r) : rocket(r) {}
      NuclearRocket* rocket;
      bool shown = false, exploded = false;
      std::vector<double> appearances, blasts;
    };
    std::vector<Watch> watches;
    for (const float x : {-12.5f, 11.5f, 13.0f}) watches.emplace_back(Place(x));
    const double loaded = eng::Time::timeSinceLevelLoad();
    Frames(1);  // their first frame: where their waits begin
    auto allDone = [&] {
      for (Watch& w : watches) {
        const double now = eng::Time::timeSinceLevelLoad() - loaded;
        if (Shown(*w.rocket) && !w.shown) w.appearances.push_back(now);
        if (w.rocket->isRocketExploded && !w.exploded) w.blasts.push_back(now);
        w.shown = Shown(*w.rocket);
        w.exploded = w.rocket->isRocketExploded;
      }
      return std::all_of(watches.begin(), watches.end(), [](const Watch& w) { return w.blasts.size() >= 3; });
    };
    ASSERT_TRUE(Until(allDone, 60));
    ASSERT_TRUE(Gm()->IsFightLive());
    constexpr double kFrame = 1.5 / 60;
    for (const Watch& w : watches) {
      EXPECT_GE(w.appearances[0], 8 - kFrame);
      EXPECT_LE(w.appearances[0], 16 + kFrame);
      EXPECT_GE(w.blasts[0], 11.5 - kFrame);
      EXPECT_LE(w.blasts[0], 21.5 + kFrame);
      for (size_t i = 1; i < w.blasts.size(); ++i) {
        EXPECT_GE(w.blasts[i] - w.blasts[i - 1], 11.5 - kFrame) << i;
        EXPECT_LE(w.blasts[i] - w.blasts[i - 1], 17.5 + kFrame) << i;
      }
    }
  }
}

// A rocket that comes down on a truck blows up once for its fall, however many of the truck's
// colliders it meets on the way down and at its end; the truck is thrown clearly (a six-part one
// hops, a forty-part one rises about its own height) and stays on the stage, whole.
TEST_F(NuclearRocketTest, ARocketOnATruckBlowsUpOnceAndThrowsItClearlyButKeepsItOnTheStage) {
  struct Case {
    const char* name;
    std::vector<trucktest::Cell> build;
    int level;
    float rise;  // at least, of the body
  };
  std::vector<trucktest::Cell> forty;
  for (int c = 0; c < 8; ++c)
    for (int r = 0; r < 5; ++r) {
      T type = r == 0 && (c == 0 || c == 2 || c == 5 || c == 7) ? T::Wheel : T::Block;
      if (r == 2 && c == 4) type = T::Body;
      forty.push_back({type, c, r});
    }
  const Case cases[] = {{"six parts", trucktest::kSixParts, 3, 0.35f}, {"forty parts", forty, 23, 1.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveBuild(c.build, c.level);
    Game().GridSize = GridSizeData(true);
    Game().GridSize.Width = 10;
    Game().GridSize.Height = 8;
    Vornik::RegisterGameScenes();
    world->LoadSceneNow(Vornik::kGameSceneName);
    Seconds(1.5);
    Vornik::DeveloperOptions::Instance()->optionsValueDatabase->IsThornsEnable = false;
    Gm()->FightButtonClicked();
    Seconds(2.2);
    ASSERT_TRUE(Gm()->IsFightLive());
    HoldEnemyThrottle(0);
    Unbreakable();
    Seconds(1);  // the trucks settle
    eng::Rigidbody* body = Body(PlayerRecord());
    const Vector3 start = body->position();
    const size_t parts = PlayerRecord()->Items().size();
    ASSERT_EQ(parts, c.build.size());

    BlastEntries entries;
    trucktest::LogLines lines(" blast hits the player side");
    NuclearRocket* rocket = Place(start.x + 1.2f);
    Quick(*rocket);
    ASSERT_TRUE(Until([&] { return Shown(*rocket); }, 5));
    rocket->minStartDelay = rocket->maxStartDelay = 100;  // no second fall in what follows
    ASSERT_TRUE(Until([&] { return rocket->isRocketExploded; }, 1));
    Frames(30);  // past the fall's end
    EXPECT_GT(entries.Of(PlayerType::Player), 0u);
    EXPECT_EQ(lines.lines, std::vector<std::string>{"VORN| " + kRocket + " blast hits the player side: body thrown, " +
                                                     std::to_string(entries.Of(PlayerType::Player)) + " colliders"});

    float rise = 0;
    for (int i = 0; i < 5 * 60; ++i) {
      Frames(1);
      rise = std::max(rise, body->position().y - start.y);
    }
    EXPECT_GE(rise, c.rise);
    EXPECT_LT(rise, 4.0f) << "over the walls";
    EXPECT_LT(std::abs(body->position().x), 14.5f) << "within the walls";
    EXPECT_GT(body->position().y, 0) << "on the road";
    EXPECT_EQ(PlayerRecord()->Items().size(), parts) << "whole";
    EXPECT_EQ(lines.lines.size(), 1u);
  }
}

// A fall that ends in build mode does not blow up and starts no new cycle: the rocket lies at its
// landing point, seen, its trigger on, into the fight, until the first collider touches it there.
TEST_F(NuclearRocketTest, ALandingOutsideALiveFightWaitsForTheFirstColliderInAFight) {
  LoadStage(3, 0, false, false);
  trucktest::LogLines lines("VORN| " + kRocket);
  NuclearRocket* rocket = Place(12);
  Quick(*rocket);
  Seconds(8);
  EXPECT_EQ(lines.lines, std::vector<std::string>{"VORN| " + kRocket + " falls to (12, 0, 0)"});
  trucktest::ExpectVectorNear(rocket->transform()->position(), Vector3(12, 0, 0));
  EXPECT_TRUE(Shown(*rocket));
  ASSERT_NE(rocket->coll.Get(), nullptr);
  EXPECT_TRUE(rocket->coll->enabled());
  EXPECT_FALSE(rocket->isRocketExploded);

  Gm()->FightButtonClicked();
  Seconds(4);
  ASSERT_TRUE(Gm()->IsFightLive());
  EXPECT_EQ(lines.lines.size(), 1u) << "still waiting";
  EXPECT_TRUE(Shown(*rocket));

  BlastEntries entries;
  GameItem* stray = FreePart(T::Block, Vector3(12, 3, 0));
  stray->gameObject()->SetLayer(Vornik::Layers::PlayerLayer);
  stray->Rb->SetVelocity(Vector3(0, -6, 0));
  ASSERT_TRUE(Until([&] { return rocket->isRocketExploded; }, 2));
  EXPECT_EQ(entries.Parts(), std::set<const GameItem*>{stray});
  EXPECT_FALSE(Shown(*rocket));
  ASSERT_EQ(lines.lines.size(), 2u);
  EXPECT_NE(lines.lines[1].find(" blast hits the player side"), std::string::npos) << lines.lines[1];
  Seconds(2);
  EXPECT_EQ(lines.With(" falls to ").size(), 2u) << "the cycle goes on";
}

// With no ground under it the rocket falls to (-100, -100, -100), off the stage; its next
// appearance is above its own spot again, whether or not that fall came in a live fight.
TEST_F(NuclearRocketTest, AFallWithNoGroundUnderItLeavesTheNextAboveTheTrapsSpot) {
  for (const bool live : {true, false}) {
    SCOPED_TRACE(live ? "in a fight" : "in build mode");
    if (live) {
      FightAt(3, 0, false, false);
      Unbreakable();
    } else {
      LoadStage(3, 0, false, false);
    }
    trucktest::LogLines lines(" falls to ");
    NuclearRocket* rocket = Place(12);
    Quick(*rocket);
    const int ground = rocket->hitLayerMask;
    rocket->hitLayerMask = 0;  // the ray finds nothing
    ASSERT_TRUE(Until([&] { return !lines.lines.empty(); }, 6));
    EXPECT_EQ(lines.lines[0], "VORN| " + kRocket + " falls to (-100, -100, -100)");
    rocket->hitLayerMask = ground;
    ASSERT_TRUE(Until([&] { return lines.lines.size() == 2; }, 4)) << "no later cycle";
    // On the road or on the tilt road that opened there for the fight.
    EXPECT_EQ(lines.lines[1].rfind("VORN| " + kRocket + " falls to (12, ", 0), 0u) << lines.lines[1];
  }
}

// The warning sign shows late in the fall only when the landing circle exists, which then speeds
// up from 1 to 3 and is back at 1 after the fall.
TEST_F(NuclearRocketTest, TheSignShowsLateInTheFallOnlyWithACircle) {
  LoadStage(3, 0, false, false);
  for (const bool circle : {true, false}) {
    SCOPED_TRACE(circle ? "with a circle" : "without one");
    NuclearRocket* rocket = Place(circle ? 10 : 12);
    Quick(*rocket);
    eng::ParticleSystem* effect = rocket->bomBomCircleFX.Get();
    ASSERT_NE(effect, nullptr);
    if (!circle) rocket->bomBomCircleFX.Reset();
    ASSERT_NE(rocket->exclamation.Get(), nullptr);
    EXPECT_FALSE(rocket->exclamation->activeSelf());
    float highestWithSign = -1, fastest = 0;
    ASSERT_TRUE(Until([&] { return Shown(*rocket); }, 5));
    ASSERT_TRUE(Until([&] {
      if (rocket->exclamation->activeSelf())
        highestWithSign = std::max(highestWithSign, rocket->transform()->position().y);
      fastest = std::max(fastest, effect->main.simulationSpeed);
      return rocket->transform()->position().y < 0.01f;
    }, 3));
    Frames(2);
    EXPECT_FALSE(rocket->exclamation->activeSelf());
    if (circle) {
      EXPECT_GT(highestWithSign, 0) << "shown";
      EXPECT_LE(highestWithSign, 0.7f * rocket->skyPositionY + 0.05f) << "only from 60 % of the way";
      EXPECT_NEAR(fastest, 3, 0.05f);
      EXPECT_FLOAT_EQ(effect->main.simulationSpeed, 1);
      EXPECT_FALSE(effect->isPlaying());
      trucktest::ExpectVectorNear(effect->transform()->position(), Vector3(10, 0.01f, 0));
    } else {
      EXPECT_LT(highestWithSign, 0) << "never shown";
    }
  }
}

}  // namespace
