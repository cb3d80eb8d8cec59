// The laser on a fake clock, on an empty stage with a live fight: its orb, beam and burn timeline,
// its damage per second and per start, a switch-off mid-burn, what its beam can strike, and a
// laser whose template has no marker.
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/ui/Particles.hpp"
#include "foundation/GameManager.hpp"
#include "tests/truck/LogLines.hpp"
#include "tests/weapons/WeaponFixture.hpp"
#include "truck/parts/GameItemClasses.hpp"
#include "weapons/laser/LaserBeam.hpp"

namespace {

using eng::Vector3;
using Vornik::QV::GameItems::Laser;
using weapontest::T;

constexpr float kTick = 1.0f / 60;
constexpr float kFrames = 2.5f * kTick;  // timing tolerance: a step or two either way

class LaserTest : public weapontest::WeaponFixture {
 protected:
  LaserTest() {
    eng::Random::InitState(7);
    game = FightManager();
    // Bodies off the beam's line, so the fight has its two sides and nothing ends it.
    Part(T::Body, PlayerType::Player, Vector3(-3, 0, 0), 1e6f);
    Part(T::Body, PlayerType::Enemy, Vector3(6, 6, 0), 1e6f);
  }

  // The player's laser with its beam at the height 0 (where a struck point's world y equals the
  // beam line's local y), held in place, set up with the fight live.
  Laser* Arm(float damagePerSecond = 60) {
    laser = static_cast<Laser*>(Part(T::Laser, PlayerType::Player, Vector3(0, -0.15f, 0)));
    laser->Rb->SetConstraints(eng::RigidbodyConstraints::FreezeAll);
    beam = laser->laserBeams.at(0).Get();
    game->CreateTruck();
    laser->Setup(Vornik::Layers::PlayerLayer, GameItemValue(T::Laser, 100), GameItemValue(T::Laser, 10));
    beam->DamageAmount = damagePerSecond;
    setUpAt = Now();
    return laser;
  }
  // An enemy part standing in the beam's way.
  GameItem* Target(float x = 4, float health = 1e6f) {
    GameItem* t = Part(T::Block, PlayerType::Enemy, Vector3(x, 0, 0), health);
    t->Rb->SetConstraints(eng::RigidbodyConstraints::FreezeAll);
    return t;
  }

  static float Now() { return eng::Time::timeSinceLevelLoad(); }
  eng::LineRenderer& Line() const { return *beam->laserRenderer.Get(); }
  bool BeamShown() const { return Line().gameObject()->activeSelf(); }
  bool MarkerShown() const { return beam->damageFX && beam->damageFX->gameObject()->activeSelf(); }
  float OrbScale() const { return beam->powerupGlowFX->transform()->localScale().x; }

  // Frames until the condition holds (at most `seconds`); false if it never did.
  bool Until(const std::function<bool()>& condition, double seconds = 4) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !condition(); ++i) Frames(1);
    return condition();
  }

  Vornik::GameManager* game = nullptr;
  Laser* laser = nullptr;
  LaserBeam* beam = nullptr;
  float setUpAt = 0;
};

// ---- the cycle

struct CycleCase {
  bool orb;
  float firstBeam;  // after the charge
  float period;     // between beam starts
  float burn;       // of each period
};

// Charged a random 1 to 2 s after its set-up, the laser grows its orb; a second later the orb
// shrinks and the beam starts 0.35 s into the shrink, reaches the target 0.5 s later and burns
// 2 s of every 3. Without an orb the beam starts at the charge and every 2 s, each new beam
// cutting the last one's burn short.
std::ostream& operator<<(std::ostream& os, const CycleCase& c) { return os << (c.orb ? "with its orb" : "without an orb"); }

class LaserCycleTest : public LaserTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(LaserCycleTest, ChargesAndBurnsOnItsTimeline) {
  const CycleCase& c = GetParam();
  Arm();
  Target();
  if (!c.orb) {
    eng::Destroy(beam->powerupGlowFX->gameObject());
    Frames(1);
  }
  ASSERT_TRUE(Until([&] { return beam->CanIShoot; }, 2.1));
  const float charged = Now();
  EXPECT_GE(charged - setUpAt, 1 - kFrames);
  EXPECT_LE(charged - setUpAt, 2 + kFrames);
  if (c.orb) {
    EXPECT_TRUE(beam->powerupGlowFX->gameObject()->activeSelf()) << "the orb glows";
    Seconds(0.55);
    EXPECT_NEAR(OrbScale(), 1, 1e-3f) << "grown in half a second";
    ASSERT_FALSE(BeamShown());
    ASSERT_TRUE(Until([&] { return OrbScale() < 0.99f; }, 0.6));
    EXPECT_NEAR(Now() - charged, 1, kFrames) << "the orb shrinks a second after it grew";
  }
  std::vector<float> starts, arrivals, burns;
  bool shown = BeamShown(), running = false;
  float burnFrom = 0;
  while (Now() - charged < c.firstBeam + 3 * c.period + 0.2f) {
    const float lastLength = Line().GetPosition(1).x;
    Frames(1);
    // A new beam is a shown beam, or one drawn back to its origin.
    if ((BeamShown() && !shown) || (shown && Line().GetPosition(1).x < lastLength - 1)) starts.push_back(Now() - charged);
    if (beam->isLaserRun && !running) {
      arrivals.push_back(Now() - charged);
      burnFrom = Now();
    }
    if (!beam->isLaserRun && running) burns.push_back(Now() - burnFrom);
    shown = BeamShown();
    running = beam->isLaserRun;
  }
  ASSERT_GE(starts.size(), 3u);
  ASSERT_GE(arrivals.size(), 3u);
  ASSERT_GE(burns.size(), 2u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(starts[i], c.firstBeam + c.period * static_cast<float>(i), kFrames) << "beam " << i;
    EXPECT_NEAR(arrivals[i] - starts[i], 0.5f, kFrames) << "beam " << i << " reaches the target";
  }
  for (float burn : burns) EXPECT_NEAR(burn, c.burn, kFrames);
}

INSTANTIATE_TEST_SUITE_P(Cases, LaserCycleTest,
                         ::testing::Values(CycleCase{true, 1.35f, 3, 2}, CycleCase{false, 0, 2, 1.5f}),
                         [](const auto& info) { return std::string(info.param.orb ? "WithItsOrb" : "WithoutAnOrb"); });

// The burn deals DamageAmount a second whatever the frame rate: a tick of the frame's length on
// every frame it strikes, and one tick more at each beam start; nothing while the beam travels.
class LaserDamageTest : public LaserTest, public ::testing::WithParamInterface<double> {};

TEST_P(LaserDamageTest, BurnsItsDamagePerSecondPlusOneTickAStart) {
  const double dt = GetParam();
  Arm(60);
  GameItem* target = Target();
  auto frame = [&] {
    const float before = target->Health;
    Frames(1, dt);
    return before - target->Health;
  };
  for (int i = 0; i < 300 && !BeamShown(); ++i) {
    const float lost = frame();
    if (BeamShown()) {
      EXPECT_NEAR(lost, 60 * dt, 1e-3f) << "the start's tick";
    } else {
      EXPECT_FLOAT_EQ(lost, 0);
    }
  }
  ASSERT_TRUE(BeamShown());
  while (!beam->isLaserRun) EXPECT_FLOAT_EQ(frame(), 0) << "on its way";
  float burnt = 0;
  while (beam->isLaserRun) {
    const float lost = frame();
    if (beam->isLaserRun) {
      EXPECT_NEAR(lost, 60 * dt, 1e-3f);
    }
    burnt += lost;
  }
  EXPECT_NEAR(burnt, 60 * 2, 60 * dt + 1e-2f) << "2 s of burning";
  EXPECT_FLOAT_EQ(frame(), 0) << "a shrinking beam burns nothing";
}

INSTANTIATE_TEST_SUITE_P(FrameRates, LaserDamageTest, ::testing::Values(1.0 / 60, 1.0 / 30),
                         [](const auto& info) { return std::to_string(static_cast<int>(1 / info.param + 0.5)) + "Fps"; });

// Switched off mid-burn, the laser stops damaging at once while its beam thins out over 0.5 s;
// switched on, it charges again from the start.
TEST_F(LaserTest, ASwitchOffMidBurnStopsTheDamageAtOnce) {
  Arm();
  GameItem* target = Target();
  ASSERT_TRUE(Until([&] { return beam->isLaserRun; }, 4));
  Seconds(1);
  const float width = Line().startWidth();
  laser->SetActivate(false);
  const float at = target->Health;
  Seconds(0.25);
  EXPECT_FLOAT_EQ(target->Health, at) << "not one tick after the switch";
  EXPECT_NEAR(Line().startWidth(), width / 2, width * 0.05f);
  EXPECT_NEAR(Line().endWidth(), width / 2, width * 0.05f);
  Seconds(0.3);
  EXPECT_FLOAT_EQ(Line().startWidth(), 0);
  EXPECT_FALSE(beam->isLaserRun);
  EXPECT_FALSE(MarkerShown());
  Seconds(3);
  EXPECT_FLOAT_EQ(target->Health, at) << "nor later";
  laser->SetActivate(true);
  EXPECT_FALSE(beam->CanIShoot) << "charging again";
  ASSERT_TRUE(Until([&] { return beam->isLaserRun; }, 4.5));
  Frames(2);
  EXPECT_LT(target->Health, at) << "and burning";
}

// ---- what the beam strikes

struct StrikeCase {
  const char* what;
  enum Obstacle { OwnPart, Ground, ThornWall, Nothing } obstacle;
  bool targetBurns;
  float markerX;  // where the beam ends
};

// A player's laser burns only the enemy's parts: its own truck's parts are no obstacle, while the
// ground and a thorn wall end the beam harmlessly. A beam that strikes nothing runs its full range
// and its marker stands at the far end in the world.
std::ostream& operator<<(std::ostream& os, const StrikeCase& c) { return os << c.what; }

class LaserStrikeTest : public LaserTest, public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(LaserStrikeTest, BurnsOnlyTheEnemysPartsAndEndsAtGroundAndThorns) {
  const StrikeCase& c = GetParam();
  Arm();
  GameItem* target = c.obstacle == StrikeCase::Nothing ? Target(4, 1e6f) : Target();
  if (c.obstacle == StrikeCase::Nothing) {
    target->Rb->SetConstraints(eng::RigidbodyConstraints::None);
    target->Rb->SetPosition(Vector3(4, 3, 0));  // above the beam's line
    target->Rb->SetConstraints(eng::RigidbodyConstraints::FreezeAll);
  }
  GameItem* own = nullptr;
  if (c.obstacle == StrikeCase::OwnPart) {
    own = Part(T::Block, PlayerType::Player, Vector3(2, 0, 0), 1e6f);
    own->Rb->SetConstraints(eng::RigidbodyConstraints::FreezeAll);
  } else if (c.obstacle != StrikeCase::Nothing) {
    eng::Object* wall = world->CreateObject(c.obstacle == StrikeCase::Ground ? "Ground" : "Thorn Wall");
    wall->SetLayer(Vornik::Layers::GroundLayer);
    if (c.obstacle == StrikeCase::ThornWall) wall->SetTag(Vornik::Tags::ThornTag);
    wall->transform().SetPosition(Vector3(2, 0, 0));
    wall->AddComponent<eng::BoxCollider>()->SetSize(Vector3(1, 3, 3));
  }
  const float targetHealth = target->Health;
  ASSERT_TRUE(Until([&] { return beam->isLaserRun; }, 4));
  Seconds(0.5);
  EXPECT_EQ(target->Health < targetHealth, c.targetBurns);
  if (own) {
    EXPECT_FLOAT_EQ(own->Health, 1e6f);
  }
  ASSERT_TRUE(MarkerShown());
  trucktest::ExpectVectorNear(beam->damageFX->transform()->position(), Vector3(c.markerX, 0, 0), 0.02f);
  trucktest::ExpectVectorNear(Line().transform()->TransformPoint(Line().GetPosition(1)), Vector3(c.markerX, 0, 0),
                              0.02f);
}

INSTANTIATE_TEST_SUITE_P(Cases, LaserStrikeTest,
                         ::testing::Values(StrikeCase{"ItsOwnPart", StrikeCase::OwnPart, true, 4 - 0.45f},
                                           StrikeCase{"TheGround", StrikeCase::Ground, false, 2 - 0.5f},
                                           StrikeCase{"AThornWall", StrikeCase::ThornWall, false, 2 - 0.5f},
                                           StrikeCase{"Nothing", StrikeCase::Nothing, false, 0.42f + 100}),
                         [](const auto& info) { return std::string(info.param.what); });

// A laser built without a hit marker says so once, and burns all the same.
TEST_F(LaserTest, ALaserWithoutAMarkerBurnsWithoutOne) {
  trucktest::LogLines warnings;
  world->BeginBuild();
  laser = static_cast<Laser*>(world->Instantiate(PartTemplates::TemplateName(T::Laser), Vector3(0, -0.15f, 0),
                                                 eng::Quaternion::identity())
                                  ->GetComponent<GameItem>());
  world->DestroyImmediate(laser->GetComponentInChildren<LaserDamager>(true)->gameObject());
  world->EndBuild();
  ASSERT_EQ(warnings.With("has no hit marker").size(), 1u);
  EXPECT_FALSE(laser->laserBeams.at(0)->damageFX);
  world->DestroyImmediate(laser->gameObject());

  Arm();
  world->DestroyImmediate(beam->damageFX->gameObject());
  GameItem* target = Target();
  ASSERT_TRUE(Until([&] { return beam->isLaserRun; }, 4));
  Seconds(4);
  EXPECT_LT(target->Health, 1e6f);
}

// The marker is for the eye only: its sphere is off before the first physics step.
TEST_F(LaserTest, TheMarkersSphereIsOff) {
  Arm();
  Target();
  ASSERT_TRUE(Until([&] { return MarkerShown(); }, 4));
  EXPECT_FALSE(beam->damageFX->GetComponent<eng::SphereCollider>()->enabled());
}

}  // namespace
