// The shotgun's pellet packs on a stage of real physics: the fan and the damage share of a pack,
// hits that push whether they damage or not, the pack's way back into the pool while a pellet is
// still out, packs too small to fan, an empty pool, and packs that go with the shotgun.
#include <cmath>
#include <vector>

#include "engine/core/World.hpp"
#include "tests/weapons/WeaponFixture.hpp"
#include "truck/parts/GameItemClasses.hpp"
#include "weapons/Missile.hpp"
#include "weapons/shotgun/ShotgunBullets.hpp"
#include "weapons/shotgun/ShotgunItem.hpp"

namespace {

using eng::Vector3;
using trucktest::ExpectVectorNear;
using weapontest::T;
using weapontest::WeaponFixture;

class ShotgunPackTest : public WeaponFixture {
 protected:
  ShotgunPackTest() { tuning->ShotgunDamageForce = 60; }

  // A player's shotgun part at the origin, facing +x, its pools made on its first frame.
  ShotgunItem* Shotgun(GameItem** part = nullptr) {
    GameItem* p = Part(T::Shotgun, PlayerType::Player, Vector3());
    if (part) *part = p;
    ShotgunItem* gun = static_cast<Vornik::QV::GameItems::Shotgun*>(p)->shotgunList.at(0).Get();
    Frames(1);
    return gun;
  }
  static std::vector<Missile*> Pellets(const ShotgunBullets& pack) {
    std::vector<Missile*> out;
    for (const auto& m : pack.GetMissiles()) out.push_back(m.Get());
    return out;
  }
  static bool InPool(const ShotgunItem& gun, const ShotgunBullets* pack) {
    for (const auto& p : gun.bulletInstances)
      if (p.Get() == pack) return true;
    return false;
  }
  // Frames until the condition holds, at most `seconds`; the time it took.
  template <class F>
  double Until(F done, double seconds = 3) {
    double t = 0;
    while (!done() && t < seconds) {
      Frames(1);
      t += 1.0 / 60;
    }
    return t;
  }
};

TEST_F(ShotgunPackTest, FivePelletsFanEvenlyAcrossTheShotgunAndShareItsDamage) {
  ShotgunItem* gun = Shotgun();
  ASSERT_EQ(gun->bulletInstances.size(), 5u);
  ASSERT_EQ(gun->cartridgeInstances.size(), 5u);
  gun->SetDamage(100);
  ShotgunBullets* pack = gun->bulletInstances.front().Get();
  gun->FirePack();
  Frames(1);

  const Vector3 up = gun->transform()->up();
  const Vector3 right = gun->transform()->right();
  ExpectVectorNear(right, Vector3(-1, 0, 0));  // facing +x, it kicks back along -x
  const std::vector<Missile*> pellets = Pellets(*pack);
  ASSERT_EQ(pellets.size(), 5u);
  const float across[] = {-1, -0.5f, 0, 0.5f, 1};
  for (size_t i = 0; i < pellets.size(); ++i) {
    SCOPED_TRACE(i);
    const Vector3 expected = up * gun->bulletFireRadius * across[i] - right;
    ExpectVectorNear(ShotgunBullets::FanDirection(static_cast<int>(i), 5, up, right, gun->bulletFireRadius), expected);
    ExpectVectorNear(pellets[i]->RB->velocity().normalized(), expected.normalized());
    EXPECT_NEAR(pellets[i]->RB->velocity().magnitude(), expected.magnitude() * 30, 0.5f) << "impulse 30 on 1 kg";
    EXPECT_FLOAT_EQ(pellets[i]->DamageAmount, 20);
    EXPECT_FLOAT_EQ(pellets[i]->ExplosionForce, 60) << "each pellet pushes with the shotgun's base";
    EXPECT_EQ(pellets[i]->gameObject()->layer(), Vornik::Layers::PlayerMissileLayer);
  }
}

// A wall of enemy blocks in the fan, the enemy body behind it: hits damage by the pellets' share,
// or by nothing with the damage switched off, and push the body either way.
TEST_F(ShotgunPackTest, HitsPushTheBodyWithOrWithoutDamage) {
  struct Case {
    const char* name;
    bool disabled;
  };
  for (const Case& c : {Case{"damage on", false}, Case{"damage off", true}}) {
    SCOPED_TRACE(c.name);
    GameItem* part = nullptr;
    ShotgunItem* gun = Shotgun(&part);
    std::vector<GameItem*> wall;
    for (float y : {-0.9f, 0.15f, 1.2f}) wall.push_back(Part(T::Block, PlayerType::Enemy, Vector3(3, y, 0)));
    GameItem* body = Part(T::Body, PlayerType::Enemy, Vector3(5, 0.15f, 0), 300);
    body->Rb->SetIsKinematic(false);
    gun->SetDamage(100);
    if (c.disabled) part->DisableDamage();
    gun->FirePack();
    Seconds(0.5);

    float lost = 0;
    for (const GameItem* block : wall) lost += 100 - block->Health;
    if (c.disabled) {
      EXPECT_FLOAT_EQ(lost, 0);
    } else {
      EXPECT_GT(lost, 0);
      EXPECT_NEAR(std::fmod(lost, 20.0f), 0, 1e-3f) << "every hit is one pellet's share: " << lost;
    }
    EXPECT_GT(body->Rb->velocity().x, 0.01f) << "the body is pushed away from the hits";
    for (GameItem* p : wall) eng::Destroy(p->gameObject());
    eng::Destroy(body->gameObject());
    eng::Destroy(part->gameObject());
    Frames(1);
    Record(PlayerType::Player).items->clear();
    Record(PlayerType::Enemy).items->clear();
  }
}

// The fifth pellet flies on long after the other four vanished: the pack is back 1 s after the
// fourth notice, and when it is fired again that pellet is still out and stays out; it comes home
// under the pack at its own place when its flight ends, and its notice ends nothing of the second
// launch, which waits for all four pellets it sent.
TEST_F(ShotgunPackTest, APackReturnsAfterItsFourthNoticeAndLeavesAPelletStillOutOfItsNextLaunch) {
  ShotgunItem* gun = Shotgun();
  ShotgunBullets* pack = gun->bulletInstances.front().Get();
  const std::vector<Missile*> pellets = Pellets(*pack);
  Missile* late = pellets.back();
  const Vector3 lateHome = late->transform()->localPosition();
  gun->FirePack();
  late->DistanceToExplosion = 1000;

  const double fourth = Until([&] { return pack->explodedMissileCount == 4; });
  ASSERT_EQ(pack->explodedMissileCount, 4);
  const double back = Until([&] { return InPool(*gun, pack); });
  EXPECT_NEAR(back, 1.0, 1.5 / 60) << "fourth notice at " << fourth << " s";
  EXPECT_FALSE(pack->gameObject()->activeSelf());
  EXPECT_TRUE(late->IsFlying());

  // Fired again: the whole pool goes, so this pack with it.
  const Vector3 lateVelocity = late->RB->velocity();
  for (int i = 0; i < 5; ++i) gun->FirePack();
  ASSERT_FALSE(InPool(*gun, pack));
  EXPECT_EQ(pack->LaunchedCount(), 4);
  EXPECT_EQ(pack->NoticesToReturn(), 4);
  Frames(1);
  ExpectVectorNear(late->RB->velocity(), lateVelocity);

  late->DistanceToExplosion = 0;  // ends its flight now
  Until([&] { return !late->gameObject()->activeSelf(); }, 0.5);
  EXPECT_EQ(late->transform()->parent(), pack->transform());
  ExpectVectorNear(late->transform()->localPosition(), lateHome);
  EXPECT_LT(pack->explodedMissileCount, 4) << "the late notice belongs to the first launch";

  Until([&] { return pack->explodedMissileCount == 4; });
  EXPECT_EQ(pack->explodedMissileCount, 4);
  EXPECT_NEAR(Until([&] { return InPool(*gun, pack); }), 1.0, 1.5 / 60);
}

// A pack left with one pellet, or with none: the one flies straight ahead and the pack comes back
// 1 s after its notice; an empty pack comes back 1 s after it was fired.
TEST_F(ShotgunPackTest, APackTooSmallToFanFliesStraightAndStillComesBack) {
  for (const size_t kept : {1u, 0u}) {
    SCOPED_TRACE(kept);
    ShotgunItem* gun = Shotgun();
    ShotgunBullets* pack = gun->bulletInstances.front().Get();
    while (pack->missiles.size() > kept) {
      eng::Destroy(pack->missiles.back()->gameObject());
      pack->missiles.pop_back();
    }
    Frames(1);  // the pellets taken away are gone
    gun->SetDamage(100);
    gun->FirePack();
    Frames(1);
    if (kept == 1) {
      Missile* pellet = pack->missiles.front().Get();
      ExpectVectorNear(pellet->RB->velocity(), Vector3(30, 0, 0), 0.5f);
      EXPECT_FLOAT_EQ(pellet->DamageAmount, 100);
      Until([&] { return pack->explodedMissileCount == 1; });
      EXPECT_EQ(pack->explodedMissileCount, 1);
    }
    // From the notice, or from the launch a frame ago.
    const double back = Until([&] { return InPool(*gun, pack); });
    EXPECT_TRUE(InPool(*gun, pack));
    EXPECT_NEAR(back, 1.0, 2.5 / 60);
    eng::Destroy(gun->Item->gameObject());
    Frames(1);
    Record(PlayerType::Player).items->clear();
  }
}

TEST_F(ShotgunPackTest, ASixthPackWithinTheReturnTimeFindsThePoolEmpty) {
  ShotgunItem* gun = Shotgun();
  for (int i = 0; i < 5; ++i) gun->FirePack();
  Frames(1);
  ASSERT_TRUE(gun->bulletInstances.empty());
  const auto flying = [&] {
    int n = 0;
    for (Missile* m : world->FindObjectsOfType<Missile>())
      if (m->IsFlying()) ++n;
    return n;
  };
  EXPECT_EQ(flying(), 25);
  gun->FirePack();
  Frames(1);
  EXPECT_EQ(flying(), 25) << "no pellets leave with the pool empty";
}

// Packs out in the world, their pellets in flight, go with the shotgun's part.
TEST_F(ShotgunPackTest, PacksOutInTheWorldGoWithTheShotgun) {
  GameItem* part = nullptr;
  ShotgunItem* gun = Shotgun(&part);
  std::vector<eng::Handle<ShotgunBullets>> packs(gun->bulletInstances.begin(), gun->bulletInstances.end());
  std::vector<eng::Handle<Missile>> pellets;
  for (const auto& pack : packs)
    for (const auto& m : pack->GetMissiles()) pellets.push_back(m);
  gun->FirePack();
  gun->FirePack();
  Frames(2);
  ASSERT_EQ(packs[0]->transform()->parent(), nullptr) << "out in the world";

  eng::Destroy(part->gameObject());
  Frames(1);
  for (const auto& pack : packs) EXPECT_FALSE(pack);
  for (const auto& pellet : pellets) EXPECT_FALSE(pellet);
  Seconds(1.5);  // no late notice or return reaches into what is gone
}

}  // namespace
