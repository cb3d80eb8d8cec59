#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Random.hpp"
#include "foundation/AutoBalanceManager.hpp"
#include "tests/foundation/GameFixture.hpp"

namespace {

using Vornik::AutoBalanceManager;
using T = GameItemTypeEnum;

TEST(AutoBalanceManager, KindsAndRandomTypesComeFromTheSceneLists) {
  qvtest::GameFixture f;
  EXPECT_EQ(AutoBalanceManager::GetRandomWeaponItemType(), T::Body);
  EXPECT_TRUE(f.Logged("GetRandomWeaponItemType: no manager in the scene"));

  auto* manager = f.world->CreateObject("Auto Balance")->AddComponent<AutoBalanceManager>();
  f.Frames(1);
  ASSERT_EQ(AutoBalanceManager::Instance(), manager);

  struct Case {
    const char* name;
    std::vector<T> simple;
    std::vector<T> weapons;
    std::set<T> simpleDraws;  // every type the draws may give, and with enough draws do give
    std::set<T> weaponDraws;
  };
  const std::vector<Case> cases = {
      {"usual lists", {T::Body, T::Wheel, T::Block}, {T::Gun, T::Rocket, T::Laser}, {T::Wheel, T::Block},
       {T::Gun, T::Rocket, T::Laser}},
      {"only Body is simple", {T::Body}, {T::Gun}, {T::Body}, {T::Gun}},
      {"empty lists", {}, {}, {T::Body}, {T::Body}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    manager->definedSimpleItems = c.simple;
    manager->definedWeaponItems = c.weapons;
    for (T type : c.simple) EXPECT_TRUE(manager->IsSimpleItem(type) && !manager->IsWeapon(type));
    for (T type : c.weapons) EXPECT_TRUE(manager->IsWeapon(type) && !manager->IsSimpleItem(type));
    EXPECT_FALSE(manager->IsSimpleItem(T::Shield) || manager->IsWeapon(T::Shield));

    eng::Random::InitState(42);
    std::vector<T> first;
    std::set<T> simpleSeen, weaponSeen;
    for (int i = 0; i < 30; ++i) {
      first.push_back(AutoBalanceManager::GetRandomSimpleItemType());
      simpleSeen.insert(first.back());
      first.push_back(AutoBalanceManager::GetRandomWeaponItemType());
      weaponSeen.insert(first.back());
    }
    EXPECT_EQ(simpleSeen, c.simpleDraws);
    EXPECT_EQ(weaponSeen, c.weaponDraws);

    eng::Random::InitState(42);
    std::vector<T> again;
    for (int i = 0; i < 30; ++i) {
      again.push_back(AutoBalanceManager::GetRandomSimpleItemType());
      again.push_back(AutoBalanceManager::GetRandomWeaponItemType());
    }
    EXPECT_EQ(again, first);
  }
  EXPECT_TRUE(f.Logged("GetRandomItem: the list is empty"));
}

}  // namespace
