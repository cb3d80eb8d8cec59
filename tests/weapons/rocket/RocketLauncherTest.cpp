// The rocket launcher in a real fight: its cycle's timing, a rocket's climb, its ground hits, its
// rockets back on the rack when the fight or the launcher ends, and launchers on either truck
// striking the other.
#include <cmath>
#include <map>
#include <vector>

#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "tests/weapons/rocket/RocketFixture.hpp"

namespace {

using namespace rockettest;

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class RocketLauncherTest : public RocketFixture {};

TEST_F(RocketLauncherTest, ARocketLeaves2_5sIntoACycleAndACycleStartsEvery6_5s) {
  ASSERT_NE(Fight(true, false), nullptr);
  RocketItem* launcher = Launcher(PlayerType::Player);
  ASSERT_NE(launcher, nullptr);
  for (const auto& p : TruckManager::OfSide(PlayerType::Enemy)->Items()) p->Health = 1e6f;  // three cycles long
  std::vector<float> starts, launches;
  std::map<const RocketMissile*, bool> wasFlying;
  bool wasRunning = false;
  for (int i = 0; i < 20 * 60 && starts.size() < 3; ++i) {
    Frames(1);
    const float now = eng::Time::timeSinceLevelLoad();
    if (launcher->isRotatableRun && !wasRunning) starts.push_back(now);
    wasRunning = launcher->isRotatableRun;
    for (const auto& h : launcher->Rockets()) {
      if (h->IsMissileFire && !wasFlying[h.Get()]) launches.push_back(now);
      wasFlying[h.Get()] = h->IsMissileFire;
    }
  }
  ASSERT_EQ(starts.size(), 3u);
  ASSERT_GE(launches.size(), 2u);
  const float frame = 1.0f / 60;
  struct Case {
    const char* what;
    float measured, expected;
  };
  for (const Case& c : {Case{"first launch into its cycle", launches[0] - starts[0], 2.5f},
                        Case{"second launch into its cycle", launches[1] - starts[1], 2.5f},
                        Case{"first cycle to second", starts[1] - starts[0], 6.5f},
                        Case{"second cycle to third", starts[2] - starts[1], 6.5f}}) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(c.measured, c.expected, 3 * frame);
  }
}

// FireForce 50, launched 45 degrees up: the climb vector's height is 50 × sin 45 × 0.5, the speed
// falls linearly from 100 at the ground line to nothing there, and the climb ends at 4 units/s,
// about 17 units up; then the rocket turns to the enemy's body and flies straight in.
TEST_F(RocketLauncherTest, TheClimbSlowsWithHeightAndEndsAtFourUnitsASecond) {
  ASSERT_NE(Fight(true, false), nullptr);
  RocketItem* launcher = Launcher(PlayerType::Player);
  ASSERT_NE(launcher, nullptr);
  const Vector3 from = Body(PlayerType::Player)->transform()->position() + Vector3(-3, 3, 0);
  const eng::Handle<RocketMissile> rocket(LaunchByHand(*launcher, from, 225));
  ASSERT_TRUE(rocket);
  const float height = 50 * std::sqrt(0.5f) * 0.5f;
  EXPECT_NEAR(rocket->targetPoint.y, height, 1e-3f);

  float lastSpeed = 1e9f;
  int climbFrames = 0;
  for (; climbFrames < 120 && rocket->IsMissileHasFired; ++climbFrames) {
    Frames(1);
    const float y = rocket->transform()->position().y;
    const float speed = rocket->Rb->velocity().magnitude();
    if (rocket->IsMissileHasFired) {
      EXPECT_NEAR(speed, 100 * (1 - y / height), 0.05f) << "at height " << y;
      EXPECT_GT(speed, 4);
    }
    lastSpeed = speed;
  }
  ASSERT_FALSE(rocket->IsMissileHasFired) << "the climb never ended";
  EXPECT_TRUE(rocket->isMissileWonTargetPoint);
  EXPECT_LE(lastSpeed, 4);
  EXPECT_NEAR(rocket->transform()->position().y, height * 0.96f, 0.3f) << "it stops about 17 units up";
  EXPECT_GT(rocket->transform()->position().x, from.x + 10) << "forward as far as up";

  Frames(1);
  EXPECT_TRUE(rocket->isMissileFlyToEnemy);
  EXPECT_TRUE(rocket->Rb->isKinematic());
  const Vector3 enemy = Body(PlayerType::Enemy)->transform()->position();
  const Vector3 nose = -rocket->transform()->right();
  EXPECT_GT(Vector3::Dot(nose, (enemy - rocket->transform()->position()).normalized()), 0.99f) << "nose on the body";
}

// A launch that starts level has no height to climb to: whichever way rounding leans, its climb
// ends on its first frame, with nothing infinite or undefined in its flight.
TEST_F(RocketLauncherTest, ALevelLaunchEndsItsClimbAtOnce) {
  ASSERT_NE(Fight(true, false), nullptr);
  RocketItem* launcher = Launcher(PlayerType::Player);
  ASSERT_NE(launcher, nullptr);
  struct Case {
    const char* what;
    float degrees;
    bool exactlyLevel;
  };
  const Vector3 from = Body(PlayerType::Player)->transform()->position() + Vector3(-3, 3, 0);
  for (const Case& c : {Case{"turned level one way", 180, false}, Case{"turned level the other way", -180, false},
                        Case{"exactly level", 180, true}}) {
    SCOPED_TRACE(c.what);
    const eng::Handle<RocketMissile> rocket(LaunchByHand(*launcher, from, c.degrees));
    ASSERT_TRUE(rocket);
    if (c.exactlyLevel) rocket->targetPoint.y = 0;
    EXPECT_NEAR(rocket->targetPoint.y, 0, 1e-4f);
    Frames(1);
    EXPECT_FALSE(rocket->IsMissileHasFired);
    EXPECT_TRUE(rocket->isMissileWonTargetPoint);
    EXPECT_TRUE(Finite(rocket->transform()->position()));
    EXPECT_TRUE(Finite(rocket->Rb->velocity()));
    launcher->ReturnMissileToPool(*rocket);
  }
}

// On the final run, a rocket that stands on its target's own position has no way to go: it
// neither moves nor turns.
TEST_F(RocketLauncherTest, AFinalRunOnTheTargetsOwnPositionStandsStill) {
  ASSERT_NE(Fight(true, false), nullptr);
  RocketItem* launcher = Launcher(PlayerType::Player);
  ASSERT_NE(launcher, nullptr);
  eng::Object* target = world->CreateObject("Target");
  target->transform().SetPosition(Body(PlayerType::Player)->transform()->position() + Vector3(-3, 20, 0));
  const eng::Handle<RocketMissile> rocket(LaunchByHand(*launcher, target->transform().position(), 200));
  ASSERT_TRUE(rocket);
  rocket->IsMissileHasFired = false;
  rocket->isMissileWonTargetPoint = true;
  rocket->isMissileStopedOnSky = true;
  rocket->isMissileFlyToEnemy = true;
  rocket->Rb->SetIsKinematic(true);
  rocket->enemyTransform.Reset(target);
  const eng::Quaternion turn = rocket->transform()->rotation();
  Frames(3);
  trucktest::ExpectVectorNear(rocket->transform()->position(), target->transform().position());
  EXPECT_TRUE(Finite(rocket->transform()->position()));
  const eng::Quaternion now = rocket->transform()->rotation();
  EXPECT_NEAR(std::abs(eng::Quaternion::Dot(now, turn)), 1, 1e-5f) << "it turned";
}

// Launched nose down at the ground far from either truck: it explodes there, harming no part, and
// is back on its rack.
TEST_F(RocketLauncherTest, ARocketThatHitsTheGroundInItsClimbDamagesNothing) {
  ASSERT_NE(Fight(true, false), nullptr);
  RocketItem* launcher = Launcher(PlayerType::Player);
  ASSERT_NE(launcher, nullptr);
  std::map<const GameItem*, float> health;
  for (PlayerType side : {PlayerType::Player, PlayerType::Enemy})
    for (const auto& p : TruckManager::OfSide(side)->Items()) health[p.Get()] = p->Health;
  const float x = Body(PlayerType::Player)->transform()->position().x - 6;
  const eng::Handle<RocketMissile> rocket(LaunchByHand(*launcher, Vector3(x, 1, 0), 135));
  ASSERT_TRUE(rocket);
  for (int i = 0; i < 60 && rocket->ExplosionCount() == 0; ++i) {
    EXPECT_TRUE(rocket->IsMissileHasFired) << "it explodes while climbing";
    Frames(1);
  }
  EXPECT_EQ(rocket->ExplosionCount(), 1);
  const eng::Object* blast = world->Find("Rocket Explosion");
  ASSERT_NE(blast, nullptr);
  EXPECT_NEAR(blast->transform().position().y, 0, 0.2f) << "on the ground line";
  for (const auto& [part, before] : health) EXPECT_FLOAT_EQ(part->Health, before) << GameItemTypeName(part->Type);
  ExpectAllPooled(*launcher);
}

// A rocket still growing on its rack is not launched: what touches it there sets nothing off, and
// the cycle then launches it as the one rocket out of the pool.
TEST_F(RocketLauncherTest, ARocketGrowingOnItsRackIgnoresContacts) {
  ASSERT_NE(Fight(true, false), nullptr);
  RocketItem* launcher = Launcher(PlayerType::Player);
  ASSERT_NE(launcher, nullptr);
  for (int i = 0; i < 8 * 60 && !launcher->isRotatableRun; ++i) Frames(1);
  ASSERT_TRUE(launcher->isRotatableRun);
  RocketMissile* growing = nullptr;
  for (const auto& h : launcher->Rockets())
    if (h->gameObject()->activeSelf()) growing = h.Get();
  ASSERT_NE(growing, nullptr);
  GameItem* enemy = Body(PlayerType::Enemy);
  const float health = enemy->Health;
  eng::Collision touch;
  touch.colliderRef.Reset(enemy->Cldr.Get());
  growing->OnCollisionEnter(touch);
  EXPECT_EQ(growing->ExplosionCount(), 0);
  EXPECT_FLOAT_EQ(enemy->Health, health);
  EXPECT_TRUE(growing->gameObject()->activeSelf());

  const eng::Handle<RocketMissile> taken(growing);
  for (int i = 0; i < 3 * 60 && !taken->IsMissileFire; ++i) Frames(1);
  EXPECT_TRUE(taken->IsMissileFire);
  ASSERT_EQ(launcher->MissilePool.size(), 1u);
  EXPECT_NE(launcher->MissilePool.front().Get(), taken.Get()) << "a rocket both in flight and in the pool";
}

TEST_F(RocketLauncherTest, EveryRocketIsOnItsRackTheFrameAfterTheFightEnds) {
  auto* game = Fight(true, true);
  ASSERT_NE(game, nullptr);
  RocketItem* mine = Launcher(PlayerType::Player);
  RocketItem* theirs = Launcher(PlayerType::Enemy);
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(theirs, nullptr);
  const Vector3 from = Body(PlayerType::Player)->transform()->position() + Vector3(-3, 3, 0);
  LaunchByHand(*mine, from, 225);
  for (int i = 0; i < 8 * 60 && !theirs->isRotatableRun; ++i) Frames(1);  // theirs grows one on its rack
  ASSERT_TRUE(theirs->isRotatableRun);
  ASSERT_FALSE(mine->MissilePool.empty());
  Body(PlayerType::Enemy)->DecreaseHealth("Gun", 1e6f, false);
  ASSERT_FALSE(game->IsFightLive());
  Frames(1);
  for (const RocketItem* launcher : {mine, theirs}) {
    SCOPED_TRACE(launcher == mine ? "the player's" : "the enemy's");
    ExpectAllPooled(*launcher);
  }
  Seconds(3);  // the running cycle ends without launching what it took
  for (const RocketItem* launcher : {mine, theirs}) ExpectAllPooled(*launcher);
}

// A rocket in flight when its launcher's part dies is back on the rack the next frame; when a
// launcher itself is gone, the rockets it sent out go with it.
TEST_F(RocketLauncherTest, ALaunchersRocketsEndWithItsPartAndGoWithIt) {
  ASSERT_NE(Fight(true, true), nullptr);
  RocketItem* dying = Launcher(PlayerType::Enemy);
  RocketItem* going = Launcher(PlayerType::Player);
  ASSERT_NE(dying, nullptr);
  ASSERT_NE(going, nullptr);
  const Vector3 from = Body(PlayerType::Player)->transform()->position() + Vector3(-3, 3, 0);
  const eng::Handle<RocketMissile> flying(LaunchByHand(*dying, from + Vector3(20, 0, 0), 315));
  const eng::Handle<RocketMissile> out(LaunchByHand(*going, from, 225));
  Frames(2);
  ASSERT_TRUE(flying && out);
  ASSERT_TRUE(flying->IsMissileFire && out->IsMissileFire);

  dying->Item->DecreaseHealth("Gun", 1e6f, false);
  Frames(1);
  ExpectAllPooled(*dying);

  std::vector<eng::Handle<RocketMissile>> all(going->Rockets().begin(), going->Rockets().end());
  ASSERT_EQ(all.size(), 2u);
  eng::Destroy(going->Item->gameObject());
  Frames(1);
  for (const auto& h : all) EXPECT_FALSE(h) << "a rocket outlived its launcher";
  Seconds(1);
}

// A launcher on either truck strikes the other one: its rockets leave towards it and the parts
// they strike die in the rocket's name.
TEST_F(RocketLauncherTest, ALauncherOnEitherSideHitsTheOtherTruck) {
  for (PlayerType side : {PlayerType::Player, PlayerType::Enemy}) {
    SCOPED_TRACE(side == PlayerType::Player ? "the player's launcher" : "the enemy's launcher");
    ASSERT_NE(Fight(side == PlayerType::Player, side == PlayerType::Enemy), nullptr);
    const PlayerType other = side == PlayerType::Player ? PlayerType::Enemy : PlayerType::Player;
    RocketItem* launcher = Launcher(side);
    ASSERT_NE(launcher, nullptr);
    for (const auto& p : TruckManager::OfSide(other)->Items()) p->Health = 1;
    deaths.lines.clear();
    const float towards = Body(other)->transform()->position().x > Body(side)->transform()->position().x ? 1.0f : -1.0f;
    bool leftTowards = false;
    eng::Handle<RocketMissile> first;
    Vector3 launchedAt;
    int climbed = 0;
    const std::string struck = other == PlayerType::Enemy ? "VORN| Enemy part " : "VORN| Player part ";
    auto killed = [&] {
      for (const auto& line : deaths.lines)
        if (line.rfind(struck, 0) == 0 && line.find(" died by Rocket at ") != std::string::npos) return true;
      return false;
    };
    for (int i = 0; i < 15 * 60 && !killed(); ++i) {
      Frames(1);
      for (const auto& h : launcher->Rockets())
        if (h && h->IsMissileHasFired && !first) {
          first = h;
          launchedAt = h->transform()->position();
        }
      if (first && ++climbed == 10) {
        const Vector3 moved = first->transform()->position() - launchedAt;
        leftTowards = moved.x * towards > 0.5f && moved.y > 0.5f;
      }
    }
    EXPECT_TRUE(first);
    EXPECT_TRUE(leftTowards) << "its first rocket left up and towards the other truck";
    EXPECT_TRUE(killed()) << "no part of the other truck died by a rocket in 15 s";
  }
}

}  // namespace
