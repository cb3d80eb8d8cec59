// The developer's fight controls on the game manager: the weapons' damage switched off and back on
// for both trucks at once.
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/GameManager.hpp"
#include "tests/weapons/WeaponFixture.hpp"
#include "truck/parts/GameItemClasses.hpp"
#include "weapons/GunItem.hpp"
#include "weapons/WeaponBehaviours.hpp"

namespace {

using eng::Vector3;
using namespace Vornik::QV::GameItems;
using weapontest::T;

class DeveloperControlsTest : public weapontest::WeaponFixture {
 protected:
  DeveloperControlsTest() {
    manager = world->CreateObject("Game Manager")->AddComponent<Vornik::GameManager>();
    manager->SetEnabled(false);
  }
  template <class C>
  C* SetUpPart(T type, PlayerType side, Vector3 at) {
    auto* part = dynamic_cast<C*>(Part(type, side, at));
    part->Setup(side == PlayerType::Enemy ? Vornik::Layers::EnemyLayer : Vornik::Layers::PlayerLayer,
                GameItemValue(type, 100), GameItemValue(type, 10));
    return part;
  }
  Vornik::GameManager* manager = nullptr;
};

// Every part of both live lists switches; a part thrown off its truck is no longer one of them.
TEST_F(DeveloperControlsTest, WeaponsDamageGoesOffAndBackToItsSetUpValueOnBothTrucks) {
  auto* mine = SetUpPart<Gun>(T::Gun, PlayerType::Player, Vector3(0, 0, 0));
  auto* theirs = SetUpPart<Laser>(T::Laser, PlayerType::Enemy, Vector3(6, 0, 0));
  SetUpPart<Block>(T::Block, PlayerType::Enemy, Vector3(8, 0, 0));
  auto* fallen = SetUpPart<Minigun>(T::MiniGun, PlayerType::Enemy, Vector3(10, 0, 0));
  std::erase_if(*Record(PlayerType::Enemy).items, [fallen](const auto& h) { return h.Get() == fallen; });
  ASSERT_GT(theirs->damageValue, 0);

  manager->DisableWeaponsDamage();
  EXPECT_FLOAT_EQ(mine->guns.at(0)->DamageAmount, 0);
  EXPECT_FLOAT_EQ(theirs->laserBeams.at(0)->DamageAmount, 0);
  EXPECT_FLOAT_EQ(fallen->miniGuns.at(0)->DamageAmount, fallen->damageValue);

  manager->EnableWeaponsDamage();
  EXPECT_FLOAT_EQ(mine->guns.at(0)->DamageAmount, mine->damageValue);
  EXPECT_FLOAT_EQ(theirs->laserBeams.at(0)->DamageAmount, theirs->damageValue);
}

}  // namespace
