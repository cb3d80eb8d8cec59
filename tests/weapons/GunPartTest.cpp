// The cannon part feeds and switches its cannon: the damage it is set up with, the enemy's aim
// correction and facing, the start a second after set-up, and the switches of a fight.
#include <algorithm>
#include <cmath>
#include <utility>

#include "tests/weapons/WeaponFixture.hpp"
#include "truck/parts/GameItemClasses.hpp"
#include "weapons/GunItem.hpp"
#include "weapons/Missile.hpp"

namespace {

using eng::Vector3;
using Vornik::QV::GameItems::Gun;
using weapontest::T;
using weapontest::WeaponFixture;

// Checks the cannon through the part that owns it: a test makes the part, calls its Setup with a
// layer, a health row and a damage row, lets frames run, and reads what reached the cannon
// behaviour. The cannon comes on between 0.9 and 1.1 s after Setup, so the tests that fire wait
// 1.1 s first. Flying missiles are then picked from the cannon's pool to read their layer,
// direction and damage.
class GunPartTest : public WeaponFixture {
 protected:
  Gun* MakeGun(PlayerType side, Vector3 at = {}) { return dynamic_cast<Gun*>(Part(T::Gun, side, at)); }
  static GunItem* CannonOf(const Gun* gun) { return gun->guns.at(0).Get(); }
};

TEST_F(GunPartTest, SetUpHandsOverTheDamageAndStartsTheCannonASecondLater) {
  Gun* gun = MakeGun(PlayerType::Player);
  GunItem* cannon = CannonOf(gun);
  EXPECT_FALSE(cannon->enabled()) << "off until the fight sets the part up";
  // Set before Setup and to an unusual value, so that any overwriting by Setup would show in the
  // check below.
  cannon->offsetRotation = Vector3(0, 250, 0);
  gun->Setup(Vornik::Layers::PlayerLayer, GameItemValue(T::Gun, 90), GameItemValue(T::Gun, 25));
  EXPECT_FLOAT_EQ(gun->Health, 90);
  EXPECT_FLOAT_EQ(cannon->DamageAmount, 25);
  EXPECT_EQ(cannon->offsetRotation, Vector3(0, 250, 0)) << "the player keeps the template's correction";
  Seconds(0.9);
  EXPECT_FALSE(cannon->IsMissileFireActive);
  Seconds(0.2);
  EXPECT_TRUE(cannon->enabled());
  EXPECT_TRUE(cannon->IsMissileFireActive);
  EXPECT_FLOAT_EQ(cannon->MissileForce, GunItem::kFirstFrameMissileForce) << "the first frame sets the launch speed";
  EXPECT_FALSE(cannon->CanIShoot);
  Seconds(1.05);
  EXPECT_TRUE(cannon->CanIShoot);

  // The cannon's own damage goes to 0 here, so the 25 that comes back with EnableDamage has to be
  // remembered by the part.
  gun->DisableDamage();
  EXPECT_FLOAT_EQ(cannon->DamageAmount, 0);
  gun->EnableDamage();
  EXPECT_FLOAT_EQ(cannon->DamageAmount, 25);
  gun->SetActivate(false);
  EXPECT_FALSE(cannon->IsMissileFireActive);
  gun->SetActivate(true);
  EXPECT_TRUE(cannon->IsMissileFireActive);

  Gun* gone = MakeGun(PlayerType::Player, Vector3(5, 5, 0));
  gone->Setup(Vornik::Layers::PlayerLayer, GameItemValue(T::Gun, 90), GameItemValue(T::Gun, 25));
  eng::Handle<GunItem> goneCannon(CannonOf(gone));
  // Destroyed before a single frame has run, while the start is still pending; the 1.5 s that
  // follow reach past the moment it was due.
  eng::Destroy(gone->gameObject());
  Seconds(1.5);
  EXPECT_FALSE(goneCannon) << "the start went with the part";
}

TEST_F(GunPartTest, AnEnemyCannonTakesItsCorrectionAndFacesThePlayer) {
  Gun* mine = MakeGun(PlayerType::Player);
  Gun* theirs = MakeGun(PlayerType::Enemy, Vector3(6, 0, 0));
  CannonOf(theirs)->offsetRotation = Vector3(0, 10, 0);
  mine->Setup(Vornik::Layers::PlayerLayer, GameItemValue(T::Gun, 90), GameItemValue(T::Gun, 25));
  theirs->Setup(Vornik::Layers::EnemyLayer, GameItemValue(T::Gun, 81), GameItemValue(T::Gun, 21));
  EXPECT_FLOAT_EQ(CannonOf(theirs)->offsetRotation.y, Gun::kEnemyAimCorrectionY) << "whatever the template says";
  Seconds(1.1);
  // The cannon kicks along its right axis: backwards, away from the other truck.
  EXPECT_NEAR(CannonOf(mine)->transform()->right().x, -1, 1e-4f);
  EXPECT_NEAR(CannonOf(theirs)->transform()->right().x, 1, 1e-4f);
  for (const auto& [gun, towardsX, layer] : {std::tuple{mine, 1.0f, Vornik::Layers::PlayerMissileLayer},
                                             std::tuple{theirs, -1.0f, Vornik::Layers::EnemyMissileLayer}}) {
    GunItem* cannon = CannonOf(gun);
    // Launches directly instead of waiting for the cannon's own rhythm: after the same 1.1 s
    // CanIShoot is still off in the test above.
    ASSERT_TRUE(cannon->CreateNewMissile());
    for (const auto& m : cannon->Pool()) {
      // The pool also holds the missiles that were not launched, and those have no launch
      // direction to check.
      if (!m->IsFlying()) continue;
      EXPECT_EQ(m->gameObject()->layer(), layer);
      EXPECT_NEAR(m->RB->velocity().normalized().x, towardsX, 1e-4f);
      EXPECT_FLOAT_EQ(m->DamageAmount, gun->damageValue);  // the enemy's is scaled for its level
      EXPECT_FLOAT_EQ(m->ExplosionForce, 300) << "the tuning's cannon push";
    }
  }
}

// Shells leave along the barrel: each side's cannon shoots at a body below it within the barrel's
// reach (the enemy's 10 degrees lower, by its correction), and at one further down than it
// reaches from the barrel's limit.
TEST_F(GunPartTest, AnAimedCannonShootsAtABodyBelowItWithinTheBarrelsReach) {
  // The barrel lies level at a pitch of -90, so adding 90 turns its lower limit into degrees below
  // the horizon: a limit of -60 would give a reach of 30. This cannon is made 50 up just to read
  // the limit and is not set up.
  const float reach = CannonOf(MakeGun(PlayerType::Player, Vector3(0, 50, 0)))->limitRotMaxX + 90;
  ASSERT_GT(reach, 20) << "the template's barrel reaches 20 degrees down at least";
  constexpr float kDegrees = 180 / 3.14159265f;
  // Measured from the part's centre, 6 across and 2 down is about 18.4 degrees, under the 20
  // asserted above; 3 across and 6 down is about 63.4. The first pair tests the aim itself, the
  // second is meant to run into the limit.
  for (const auto& [side, offset] :
       {std::pair{PlayerType::Player, Vector3(6, -2, 0)}, std::pair{PlayerType::Enemy, Vector3(-6, -2, 0)},
        std::pair{PlayerType::Player, Vector3(3, -6, 0)}, std::pair{PlayerType::Enemy, Vector3(-3, -6, 0)}}) {
    const PlayerType other = side == PlayerType::Player ? PlayerType::Enemy : PlayerType::Player;
    const Vector3 at(side == PlayerType::Player ? 0.0f : 100.0f, 0, 0);  // each side on its own stretch
    Gun* gun = MakeGun(side, at);
    gun->Setup(side == PlayerType::Player ? Vornik::Layers::PlayerLayer : Vornik::Layers::EnemyLayer,
               GameItemValue(T::Gun, 90), GameItemValue(T::Gun, 25));
    Seconds(1.1);
    GunItem* cannon = CannonOf(gun);
    GameItem* body = Part(T::Body, other, at + offset);
    // The target is given by hand and Aim called once, so the result does not hang on how the
    // cannon finds its targets.
    cannon->target.Reset(body->gameObject());
    cannon->Aim();
    const Vector3 toBody = body->transform()->position() - cannon->gunRotatablePiece->transform().position();
    const float correction = side == PlayerType::Enemy ? 10.0f : 0.0f;
    // Taking the absolute x folds both sides onto one angle, as the enemy shoots towards -x. The
    // correction is added before the cap: 18.4 degrees becomes 28.4 for the enemy, but with a
    // reach of 25 either side's steeper shot would leave at 25.
    const float below = std::min(std::atan2(-toBody.y, std::abs(toBody.x)) * kDegrees + correction, reach);
    ASSERT_TRUE(cannon->CreateNewMissile());
    for (const auto& m : cannon->Pool()) {
      if (!m->IsFlying()) continue;
      const Vector3 v = m->RB->velocity().normalized();
      EXPECT_NEAR(std::atan2(-v.y, std::abs(v.x)) * kDegrees, below, 0.5f) << offset.x << "," << offset.y;
      EXPECT_GT(v.x * offset.x, 0) << "towards the other truck";
    }
    eng::Destroy(gun->gameObject());
    eng::Destroy(body->gameObject());
    // Lets the destroyed pair leave the world before the next round builds its own.
    Frames(1);
  }
}

}  // namespace
