// What every weapon shares: whom it fights, what its rays see, and the pushes and kicks of its
// hits and shots, which grow with the truck and the frame length and stop at their limits.
#include "engine/physics/Layers.hpp"
#include "tests/weapons/WeaponFixture.hpp"
#include "weapons/WeaponContract.hpp"

namespace {

using eng::Vector3;
using weapontest::T;
using weapontest::WeaponFixture;
using namespace Vornik::QV::Weapon;
using L = Vornik::Layers;

class WeaponContractTest : public WeaponFixture {};

TEST_F(WeaponContractTest, EachRulePicksTheOtherTruckAndItsMasks) {
  EXPECT_EQ(OpposingSide(PlayerType::Player), PlayerType::Enemy);
  EXPECT_EQ(OpposingSide(PlayerType::Enemy), PlayerType::Player);
  struct Case {
    int layer;
    PlayerType byPartLayer, byProjectileLayer;
  };
  const Case cases[] = {{L::PlayerLayer, PlayerType::Enemy, PlayerType::Player},
                        {L::EnemyLayer, PlayerType::Player, PlayerType::Player},
                        {L::PlayerMissileLayer, PlayerType::Player, PlayerType::Enemy},
                        {L::EnemyMissileLayer, PlayerType::Player, PlayerType::Player},
                        {0, PlayerType::Player, PlayerType::Player}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer);
    EXPECT_EQ(OpposingSideOfPartLayer(c.layer), c.byPartLayer);
    EXPECT_EQ(OpposingSideOfProjectileLayer(c.layer), c.byProjectileLayer);
  }
  EXPECT_EQ(ProjectileLayerOf(PlayerType::Player), 13);
  EXPECT_EQ(ProjectileLayerOf(PlayerType::Enemy), 14);
  EXPECT_EQ(PartMaskOf(PlayerType::Player), 1 << 6);
  EXPECT_EQ(PartMaskOf(PlayerType::Enemy), 1 << 7);
  // No layer is named "Thorn" in this project: the name adds nothing.
  EXPECT_EQ(RayHitMask(PlayerType::Enemy), (1 << 7) | (1 << 10));
  EXPECT_EQ(RayHitMask(PlayerType::Player), (1 << 6) | (1 << 10));
}

TEST_F(WeaponContractTest, TheBodyPushGrowsWithTheTruckTierAndFrameAndStopsAtItsLimit) {
  const Vector3 body(0, 0, 0);
  struct Case {
    const char* name;
    int parts;
    ItemLevelType tier;
    Vector3 contact;
    float limit, frameTime;
    Vector3 expected;
  };
  // 300 per part beyond the body, half of it applied, 10 % more per tier, x frame time x 1000.
  const Case cases[] = {
      {"the body alone", 1, ItemLevelType::Diamond, {1, 0, 0}, 30000, 0.02f, {}},
      {"four parts, plastic", 4, ItemLevelType::Plastic, {1, 0, 0}, 30000, 0.02f, {-9000, 0, 0}},
      {"four parts, gold", 4, ItemLevelType::Gold, {0, -2, 0}, 30000, 0.02f, {0, 10800, 0}},
      {"twice the frame", 4, ItemLevelType::Plastic, {1, 0, 0}, 30000, 0.04f, {-18000, 0, 0}},
      {"over the limit", 4, ItemLevelType::Plastic, {3, 4, 0}, 5000, 0.02f, {-3000, -4000, 0}},
      {"on the body itself", 4, ItemLevelType::Plastic, {0, 0, 0}, 30000, 0.02f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vector3 v = WeaponForces::BodyPushImpulse(300, c.parts, c.tier, body, c.contact, c.limit, c.frameTime);
    EXPECT_NEAR((v - c.expected).magnitude(), 0, 0.05f) << v.x << ", " << v.y;
  }
  EXPECT_FLOAT_EQ(WeaponForces::PushLimit(), 30000);
  SetLevel(25);
  EXPECT_FLOAT_EQ(WeaponForces::PushLimit(), 7500) << "a quarter on a bonus level";
}

TEST_F(WeaponContractTest, APushMovesTheStruckTrucksBodyOnlyAndNeedsABody) {
  WeaponForces::PushBody(PlayerType::Enemy, 300, ItemLevelType::Plastic, Vector3(5, 0, 0));  // no enemy yet
  GameItem* body = Part(T::Body, PlayerType::Enemy, Vector3(4, 1, 0));
  GameItem* block = Part(T::Block, PlayerType::Enemy, Vector3(3, 1, 0));
  body->Rb->SetIsKinematic(false);
  block->Rb->SetIsKinematic(false);
  Frames(1);
  WeaponForces::PushBody(PlayerType::Enemy, 300, ItemLevelType::Plastic, Vector3(3, 1, 0));
  Frames(1);
  // (2 - 1) x 300 x 0.5 x (1/60 s) x 1000 = 2500, on a body of mass 1, away from the contact.
  EXPECT_NEAR(body->Rb->velocity().x, 2500, 1);
  EXPECT_NEAR(block->Rb->velocity().magnitude(), 0, 1e-3f) << "the struck part itself is not pushed";
}

TEST_F(WeaponContractTest, TheRecoilGrowsWithTheOwnTruckAndTheFrameAndIsClampedInXAndYOnly) {
  GameItem* gun = Part(T::Gun, PlayerType::Player, Vector3(0, 5, 0));
  gun->Rb->SetIsKinematic(false);
  auto kick = [&](double frame, Vector3 direction, Vector3 limit) {
    gun->Rb->SetVelocity(Vector3());
    Frames(1, frame);
    gun->ApplyForce(direction, 250, limit);
    Frames(1, frame);
    return gun->Rb->velocity();
  };
  // 10 per part of its own side x frame time x 1000; the enemy's parts do not count.
  Part(T::Block, PlayerType::Enemy, Vector3(9, 9, 0));
  EXPECT_NEAR(kick(0.02, Vector3(-1, 0, 0), Vector3(40000, 20000, 0)).x, -200, 0.5f);
  EXPECT_NEAR(kick(0.04, Vector3(-1, 0, 0), Vector3(40000, 20000, 0)).x, -400, 0.5f);
  for (int i = 0; i < 9; ++i) Part(T::Block, PlayerType::Player, Vector3(i * 2.0f, -5, 0));
  EXPECT_NEAR(kick(0.02, Vector3(-1, 0, 0), Vector3(40000, 20000, 0)).x, -2000, 1) << "ten parts kick ten times";
  const Vector3 clamped = kick(0.02, Vector3(-1, 1, 1), Vector3(500, 300, 0));
  EXPECT_NEAR(clamped.x, -500, 1);
  EXPECT_NEAR(clamped.y, 300, 1);
  EXPECT_NEAR(clamped.z, 2000, 1) << "depth is never clamped";
}

}  // namespace
