// The tesla gun on a fake clock, on an empty stage with a live fight: its ball's timeline, the
// strike's push and damage, the stun of the struck truck and its end (also when the gun or its
// ball has gone, or when the struck side has no body), two guns striking one truck, and a ball
// that sets off within reach of its target.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Particles.hpp"
#include "foundation/GameManager.hpp"
#include "tests/truck/LogLines.hpp"
#include "tests/weapons/WeaponFixture.hpp"
#include "truck/driving/TruckController.hpp"
#include "truck/driving/TruckInput.hpp"
#include "truck/parts/GameItemClasses.hpp"
#include "weapons/WeaponContract.hpp"
#include "weapons/cannon/GunItem.hpp"
#include "weapons/tesla/TeslaGunItem.hpp"

namespace {

using eng::Vector3;
using Vornik::QV::GameItems::Gun;
using Vornik::QV::GameItems::Teslagun;
using Vornik::QV::Truck::TruckController;
using Vornik::QV::Truck::TruckInput;
using weapontest::T;

constexpr float kFrames = 2.5f / 60;  // timing tolerance: a step or two either way
constexpr float kPush = 250;          // the tuning's tesla push

std::string At(float seconds) {
  char at[32];
  std::snprintf(at, sizeof at, "%.2f", seconds);
  return at;
}

class TeslaTest : public weapontest::WeaponFixture {
 protected:
  TeslaTest() {
    eng::Random::InitState(7);
    tuning->TeslaGunDamageForce = kPush;
    game = FightManager();
    Part(T::Body, PlayerType::Player, Vector3(-3, 0, 0), 1e6f);
  }

  // The enemy's truck: its body at a point with a cannon and blocks beside it (parts in all), a
  // driving input, and the cannon switched on; the fight goes live.
  void Enemy(Vector3 bodyAt = Vector3(6, 0, 0), int parts = 6) {
    enemyBody = Part(T::Body, PlayerType::Enemy, bodyAt, 1e6f);
    enemyBody->Rb->SetIsKinematic(false);
    game->EnemyBody.Reset(enemyBody->gameObject());
    cannon = static_cast<Gun*>(Part(T::Gun, PlayerType::Enemy, bodyAt + Vector3(0, 4, 0)));
    cannon->guns.at(0)->SetEnabled(false);  // switched, never firing
    cannon->SetActivate(true);
    for (int i = 2; i < parts; ++i) Part(T::Block, PlayerType::Enemy, bodyAt + Vector3(2.0f * static_cast<float>(i), 4, 0));
    eng::Object* truck = world->CreateObject("Enemy Truck");
    input = truck->AddComponent<TruckInput>();
    auto* controller = truck->AddComponent<TruckController>();
    controller->SetReference(input);
    Record(PlayerType::Enemy).SetReference(controller);
    game->CreateTruck();
  }

  // A player's tesla at a point, set up now.
  TeslaGunItem* Arm(Vector3 at = Vector3(), float damage = 20, ItemLevelType tier = ItemLevelType::Plastic) {
    auto* part = static_cast<Teslagun*>(Part(T::TeslaGun, PlayerType::Player, at));
    part->Rb->SetConstraints(eng::RigidbodyConstraints::FreezeAll);
    part->ItemLevelTYPE = tier;
    part->Setup(Vornik::Layers::PlayerLayer, GameItemValue(T::TeslaGun, 100), GameItemValue(T::TeslaGun, 10));
    TeslaGunItem* gun = part->teslaGunList.at(0).Get();
    gun->SetDamage(damage);
    return gun;
  }

  static float Now() { return eng::Time::timeSinceLevelLoad(); }
  static TeslaGunThunder& Ball(const TeslaGunItem& gun) { return *gun.thunder.Get(); }
  bool OnTheBody(const TeslaGunItem& gun) const {
    return Ball(gun).transform()->parent() == enemyBody->transform();
  }
  bool Stunned() const { return input->IsInputDisable; }

  // Frames until the condition holds (at most `seconds`); false if it never did.
  bool Until(const std::function<bool()>& condition, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !condition(); ++i) Frames(1);
    return condition();
  }

  Vornik::GameManager* game = nullptr;
  GameItem* enemyBody = nullptr;
  Gun* cannon = nullptr;
  TruckInput* input = nullptr;
  trucktest::LogLines stuns{" truck is "};
};

// Shown at the gun 4 s after the set-up, the ball sets off a second later and strikes the body
// at most half a second after that: the struck truck's input and weapons are off for 1.5 s, then back, and
// the next ball is shown 4 s after the stun's end. Both moments are logged as deaths are.
TEST_F(TeslaTest, ItsBallComesOnTimeAndItsStunLastsASecondAndAHalf) {
  Enemy();
  TeslaGunItem* gun = Arm();
  const float setUp = Now();
  ASSERT_TRUE(Until([&] { return gun->IsBallOut(); }, 4.2));
  EXPECT_NEAR(Now() - setUp, 4, kFrames);
  EXPECT_TRUE(Ball(*gun).electricBallFX->gameObject()->activeSelf()) << "the ball glows";
  EXPECT_EQ(Ball(*gun).transform()->parent(), gun->transform()) << "at the gun";
  ASSERT_TRUE(Until([&] { return gun->isThunderMoveEnable; }, 1.2));
  EXPECT_NEAR(Now() - setUp, 5, kFrames);
  EXPECT_EQ(Ball(*gun).transform()->parent(), nullptr) << "off on its own";
  ASSERT_TRUE(Until([&] { return OnTheBody(*gun); }, 1));
  const float struck = Now();
  // On its way it homes in: a move of 0.5 s towards the body starts every frame, and the ball
  // strikes as the first of them ends, or sooner once within a unit of the body.
  EXPECT_GT(struck - setUp, 5 + kFrames);
  EXPECT_LE(struck - setUp, 5.5f + kFrames);
  EXPECT_TRUE(Ball(*gun).electricFX->gameObject()->activeSelf()) << "the discharge";
  EXPECT_TRUE(Stunned());
  EXPECT_FALSE(cannon->guns.at(0)->IsMissileFireActive);
  EXPECT_EQ(stuns.With("stunned").size(), 1u);
  EXPECT_EQ(stuns.With("stunned").at(0), "VORN| The Enemy truck is stunned by TeslaGun at " + At(struck) + " s");

  ASSERT_TRUE(Until([&] { return !Stunned(); }, 1.6));
  EXPECT_NEAR(Now() - struck, 1.5f, kFrames);
  EXPECT_TRUE(cannon->guns.at(0)->IsMissileFireActive);
  EXPECT_EQ(stuns.With("released"), std::vector<std::string>{"VORN| The Enemy truck is released at " + At(Now()) + " s"});
  EXPECT_FALSE(gun->IsBallOut()) << "the ball has come home";
  EXPECT_EQ(Ball(*gun).transform()->parent(), gun->transform());
  trucktest::ExpectVectorNear(Ball(*gun).transform()->localPosition(), gun->thunderBeginPos);
  ASSERT_TRUE(Until([&] { return gun->IsBallOut(); }, 4.2));
  EXPECT_NEAR(Now() - struck, 1.5f + 4, kFrames) << "the next ball";
}

// ---- the strike's push

struct PushCase {
  const char* what;
  int level;
  ItemLevelType tier;
};
std::ostream& operator<<(std::ostream& os, const PushCase& c) { return os << c.what; }

class TeslaPushTest : public TeslaTest, public ::testing::WithParamInterface<PushCase> {};

// A strike on a truck of 6 parts pushes its body straight up with F = push x 5, the tier's bonus
// on top, by the hit share and the frame: nothing limits it, on a bonus level neither. The body
// takes the strike's damage once, by "TeslaGun".
TEST_P(TeslaPushTest, PushesTheBodyStraightUpUnlimited) {
  const PushCase& c = GetParam();
  SetLevel(c.level);
  Enemy(Vector3(6, 0, 0), 6);
  std::vector<std::string> entries;
  const eng::ListenerId listening = Vornik::QV::Weapon::DamageEntries().AddListener(
      [&](const GameItem& struck, const std::string& cause, float amount) {
        entries.push_back((&struck == enemyBody ? "body " : "part ") + cause + " " + std::to_string(amount));
      });
  TeslaGunItem* gun = Arm(Vector3(), 35, c.tier);
  ASSERT_TRUE(Until([&] { return OnTheBody(*gun); }, 6));
  Frames(1);  // the impulse is the next physics step's
  Vornik::QV::Weapon::DamageEntries().RemoveListener(listening);
  const float force = kPush * 5;
  const float bonus = 10 * static_cast<float>(static_cast<int>(c.tier)) * 0.01f * force;
  const float k = 0.5f * (force + bonus) / 60 * 1000;
  ASSERT_GT(k, 30000 * 0.25f) << "more than a bonus level's missile push may be";
  const Vector3 v = enemyBody->Rb->velocity();
  EXPECT_NEAR(v.x, 0, 1e-3f);
  EXPECT_NEAR(v.y, k / enemyBody->Rb->mass(), k * 1e-3f);
  EXPECT_EQ(entries, std::vector<std::string>{"body TeslaGun " + std::to_string(35.0f)});
}

INSTANTIATE_TEST_SUITE_P(Cases, TeslaPushTest,
                         ::testing::Values(PushCase{"PlasticOnALevel", 3, ItemLevelType::Plastic},
                                           PushCase{"PlasticOnABonusLevel", 5, ItemLevelType::Plastic},
                                           PushCase{"GoldOnALevel", 3, ItemLevelType::Gold}),
                         [](const auto& info) { return std::string(info.param.what); });

// ---- the stun

// A tesla on the struck truck is switched off with it and armed again at once: its next ball
// comes 4 s after the switch-off, and strikes the player's truck.
TEST_F(TeslaTest, AStruckTeslaIsArmedAgainAtOnce) {
  Enemy();
  auto* theirs = static_cast<Teslagun*>(Part(T::TeslaGun, PlayerType::Enemy, Vector3(10, 0, 0)));
  theirs->Rb->SetConstraints(eng::RigidbodyConstraints::FreezeAll);
  TeslaGunItem* their = theirs->teslaGunList.at(0).Get();
  their->CanIShoot = false;
  game->PlayerBody.Reset(Record(PlayerType::Player).GetBody()->gameObject());
  TeslaGunItem* gun = Arm();
  ASSERT_TRUE(Until([&] { return OnTheBody(*gun); }, 6));
  const float struck = Now();
  EXPECT_TRUE(their->CanIShoot) << "armed again by its switch";
  EXPECT_FALSE(their->IsBallOut());
  ASSERT_TRUE(Until([&] { return their->IsBallOut(); }, 4.2));
  EXPECT_NEAR(Now() - struck, 4, kFrames);
  ASSERT_TRUE(Until([&] { return !stuns.With("The Player truck is stunned by TeslaGun").empty(); }, 2));
}

// Two teslas strike one truck a second apart: the first stun's end, 1.5 s after the first strike,
// switches the truck back on half a second after the second strike; the second's switches it on
// once more a second later.
TEST_F(TeslaTest, TwoTeslasASecondApartEachEndTheirOwnStun) {
  Enemy();
  enemyBody->Rb->SetConstraints(eng::RigidbodyConstraints::FreezeAll);  // no push carries it off
  // Either side of the body, as far: their balls fly alike.
  TeslaGunItem* first = Arm(Vector3(0, 0, 0));
  Seconds(1);
  TeslaGunItem* second = Arm(Vector3(12, 0, 0));
  ASSERT_TRUE(Until([&] { return OnTheBody(*first); }, 6));
  const float firstStrike = Now();
  ASSERT_TRUE(Until([&] { return OnTheBody(*second); }, 1.5));
  EXPECT_NEAR(Now() - firstStrike, 1, kFrames);
  EXPECT_TRUE(Stunned());
  ASSERT_TRUE(Until([&] { return !Stunned(); }, 1));
  EXPECT_NEAR(Now() - firstStrike, 1.5f, kFrames);
  EXPECT_TRUE(cannon->guns.at(0)->IsMissileFireActive);
  Seconds(1.2);
  EXPECT_FALSE(Stunned());
  EXPECT_EQ(stuns.With("stunned").size(), 2u);
  EXPECT_EQ(stuns.With("released").size(), 2u);
}

struct GoneCase {
  const char* what;
  bool teslaGone;  // else its ball alone
};
std::ostream& operator<<(std::ostream& os, const GoneCase& c) { return os << c.what; }

class TeslaGoneTest : public TeslaTest, public ::testing::WithParamInterface<GoneCase> {};

// A stun ends 1.5 s after its strike whatever happened to the tesla or its ball meanwhile; a
// tesla destroyed takes its ball with it, wherever the ball hangs.
TEST_P(TeslaGoneTest, AStunEndsAlsoWhenTheTeslaOrItsBallHasGone) {
  Enemy();
  TeslaGunItem* gun = Arm();
  ASSERT_TRUE(Until([&] { return OnTheBody(*gun); }, 6));
  const eng::Handle<TeslaGunThunder> ball(gun->thunder.Get());
  const float struck = Now();
  if (GetParam().teslaGone)
    eng::Destroy(gun->Part()->gameObject());
  else
    eng::Destroy(ball->gameObject());
  Frames(1);
  EXPECT_FALSE(ball) << "the ball has gone";
  EXPECT_TRUE(Stunned());
  ASSERT_TRUE(Until([&] { return !Stunned(); }, 1.6));
  EXPECT_NEAR(Now() - struck, 1.5f, kFrames);
  EXPECT_TRUE(cannon->guns.at(0)->IsMissileFireActive);
  EXPECT_EQ(stuns.With("released").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, TeslaGoneTest,
                         ::testing::Values(GoneCase{"TheTesla", true}, GoneCase{"ItsBall", false}),
                         [](const auto& info) { return std::string(info.param.what); });

// A struck side without a body is not switched off, since no stun would end; the ball comes home
// all the same and the tesla strikes again.
TEST_F(TeslaTest, ASideWithoutABodyIsNotSwitchedOff) {
  Enemy();
  Record(PlayerType::Enemy).body.Reset();
  TeslaGunItem* gun = Arm();
  ASSERT_TRUE(Until([&] { return OnTheBody(*gun); }, 6));
  EXPECT_FALSE(Stunned());
  EXPECT_TRUE(cannon->guns.at(0)->IsMissileFireActive);
  EXPECT_FLOAT_EQ(enemyBody->Health, 1e6f);
  EXPECT_TRUE(stuns.lines.empty());
  ASSERT_TRUE(Until([&] { return !gun->IsBallOut(); }, 1.6));
  ASSERT_TRUE(Until([&] { return gun->IsBallOut(); }, 4.2)) << "the next ball";
}

// ---- the flight

// A ball that sets off within a unit of the body strikes at once, and strikes once: every other
// move of it ends with the strike.
TEST_F(TeslaTest, ABallWithinReachStrikesAtOnceAndOnce) {
  // The ball rests 0.62 over the gun; the body stands 0.82 from there.
  Enemy(Vector3(0.75f, 0.95f, 0));
  enemyBody->Rb->SetConstraints(eng::RigidbodyConstraints::FreezeAll);
  int strikes = 0;
  const eng::ListenerId listening = Vornik::QV::Weapon::DamageEntries().AddListener(
      [&](const GameItem&, const std::string& cause, float) { strikes += cause == "TeslaGun"; });
  TeslaGunItem* gun = Arm();
  ASSERT_TRUE(Until([&] { return gun->isThunderMoveEnable; }, 5.2));
  const float off = Now();
  ASSERT_TRUE(Until([&] { return OnTheBody(*gun); }, 1));
  EXPECT_LE(Now() - off, kFrames) << "no flight";
  Seconds(1);
  EXPECT_EQ(strikes, 1);
  Vornik::QV::Weapon::DamageEntries().RemoveListener(listening);
}

// A ball in flight strikes once however many of its moves complete.
TEST_F(TeslaTest, OneStrikeABall) {
  Enemy(Vector3(9, 0, 0));
  int strikes = 0;
  const eng::ListenerId listening = Vornik::QV::Weapon::DamageEntries().AddListener(
      [&](const GameItem&, const std::string& cause, float) { strikes += cause == "TeslaGun"; });
  TeslaGunItem* gun = Arm();
  ASSERT_TRUE(Until([&] { return OnTheBody(*gun); }, 6.5));
  Seconds(1.4);
  EXPECT_EQ(strikes, 1);
  EXPECT_EQ(eng::Tweens::Kill(Ball(*gun).transform()), 0) << "no move of the ball is left";
  Vornik::QV::Weapon::DamageEntries().RemoveListener(listening);
}

}  // namespace
