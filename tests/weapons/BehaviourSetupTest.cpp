// What the part classes rely on of the weapon behaviours: handed-over damage, chained set-ups,
// and delayed starts that happen on time and never on a deactivated object.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Random.hpp"
#include "engine/core/Storage.hpp"
#include "engine/core/World.hpp"
#include "weapons/WeaponBehaviours.hpp"

namespace {

// Runs weapon behaviours alone, without a fight, on a world whose virtual clock moves just as a
// test steps it. The constructor resets storage and seeds the random numbers, so that each test
// starts alike. The tests call a behaviour's set-up, step frames to either side of a delay, and
// read its public switches.
class BehaviourSetupTest : public ::testing::Test {
 protected:
  BehaviourSetupTest() {
    eng::Storage::ResetForTests();
    clock = std::make_shared<eng::VirtualClock>();
    world = std::make_unique<eng::World>();
    world->SetClock(clock);
    eng::Random::InitState(7);
  }
  void Seconds(double s) {
    // Adding 0.5 rounds to the nearest frame, as the cast alone cuts down: 0.9 s gives 54.5, cut
    // to 54 frames, even if the product falls slightly under 54.
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) {
      clock->Advance(1.0 / 60);
      world->Frame(1.0 / 60);
    }
  }
  template <class B>
  B* Make() {
    return world->CreateObject("Weapon")->AddComponent<B>();
  }
  std::shared_ptr<eng::VirtualClock> clock;
  std::unique_ptr<eng::World> world;
};

TEST_F(BehaviourSetupTest, DelayedStartsComeOnTimeAndOnlyWhileActive) {
  auto* hammer = Make<HammerItem>();
  auto* idle = Make<HammerItem>();
  // Outside a fight a hammer swings one cycle: a long first wait keeps it in that cycle.
  hammer->hammer_RotateToDown_WaitDuration = idle->hammer_RotateToDown_WaitDuration = 60;
  hammer->Setup(40);
  idle->Setup(40);
  idle->gameObject()->SetActive(false);
  EXPECT_EQ(hammer->damage, 40);
  Seconds(0.9);
  EXPECT_FALSE(hammer->IsSwinging());
  Seconds(0.2);
  EXPECT_TRUE(hammer->IsSwinging());
  idle->gameObject()->SetActive(true);
  // Longer than the whole delay, which ends between 0.9 and 1.1 s, so a start merely paused by the
  // deactivation would show up here.
  Seconds(1.5);
  EXPECT_FALSE(idle->IsSwinging()) << "the start was dropped with the deactivation";

  auto* rockets = Make<RocketItem>();
  rockets->PlayRocketEnableRoutine();
  Seconds(1.95);
  EXPECT_FALSE(rockets->isRocketEnable) << "never before 2 s";
  // With the 1.95 s before, 243 frames or 4.05 s have passed, just over the upper bound.
  Seconds(2.1);
  EXPECT_TRUE(rockets->isRocketEnable) << "always by 4 s";
  EXPECT_TRUE(rockets->CanIShoot);
}

TEST_F(BehaviourSetupTest, ShotgunAndLaserRecheckTheirSwitches) {
  auto* shotgun = Make<ShotgunItem>();
  shotgun->SetDamage(12);
  shotgun->IsEnable = true;
  shotgun->PlayShotgunActivation();
  // Switched off after the activation was asked for but before a frame runs, so the delayed part
  // has to read the switch again when its time comes.
  shotgun->IsEnable = false;
  Seconds(3);
  EXPECT_FALSE(shotgun->isShotgunFire);

  auto* laser = Make<LaserBeam>();
  laser->ActivateLaser();
  EXPECT_TRUE(laser->isLaserActive);
  EXPECT_FALSE(laser->CanIShoot);
  Seconds(2.1);
  EXPECT_TRUE(laser->CanIShoot);
  laser->DeactivateLaser();
  EXPECT_FALSE(laser->isLaserActive);

  auto* tesla = Make<TeslaGunItem>();
  EXPECT_EQ(tesla->SetDamage(20)->SetTargetType(PlayerType::Player), tesla);
  EXPECT_EQ(tesla->targetPlayerType, PlayerType::Player);
  auto* artillery = Make<ArtilleryGunItem>();
  EXPECT_EQ(artillery->SetDamageValue(45), artillery);
  EXPECT_EQ(artillery->damageAmount, 45);
  artillery->SetupToFire();
  EXPECT_TRUE(artillery->CanIShoot);
  artillery->Stop();
  Seconds(3);
  EXPECT_FALSE(artillery->isFindTarget) << "stopped before its delayed start, it never comes out to aim";
}

}  // namespace
