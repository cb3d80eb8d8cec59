// Whole fights for the weapons that must reach the other truck: the player's truck, the weapon at
// its front, drives at the third level's opponent, or that opponent carries the weapon at its
// front against the player's first truck and both drive at each other. Only the weapon hurts,
// at once; on either truck it burns or strikes the other until a part of it dies by the weapon,
// so on the enemy's mirrored truck it faces the player.
#include <memory>
#include <string>
#include <vector>

#include "tests/truck/FightFixture.hpp"
#include "tests/truck/LogLines.hpp"
#include "tests/weapons/OpponentContent.hpp"
#include "weapons/flamethrower/FireGunItem.hpp"
#include "weapons/hammer/HammerItem.hpp"

namespace {

using T = GameItemTypeEnum;
using trucktest::Cell;

struct ContactFight {
  const char* name;
  T weapon;
  PlayerType side;  // whose truck carries it
};

class ContactFightTest : public trucktest::FightFixture, public ::testing::WithParamInterface<ContactFight> {
 protected:
  std::unique_ptr<weapontest::OpponentContent> opponent;
};

TEST_P(ContactFightTest, OnEitherTruckTheWeaponKillsAPartOfTheOther) {
  const ContactFight& fight = GetParam();
  const bool players = fight.side == PlayerType::Player;
  opponent = std::make_unique<weapontest::OpponentContent>(folder, players ? T::Block : fight.weapon);
  const std::vector<Cell> truck = players ? std::vector<Cell>{{T::Body, 1, 1}, {fight.weapon, 2, 1}, {T::Wheel, 1, 0}, {T::Wheel, 2, 0}}
                                          : trucktest::kSixParts;
  SaveBuild(truck, 3);
  Vornik::RegisterGameScenes();
  world->LoadSceneNow(Vornik::kGameSceneName);
  Seconds(1.5);
  Vornik::DeveloperOptions::Instance()->optionsValueDatabase->IsThornsEnable = false;
  trucktest::LogLines deaths(" died by ");
  Vornik::GameManager::Instance()->FightButtonClicked();
  Seconds(2.2);
  ASSERT_TRUE(Vornik::GameManager::Instance()->IsFightLive());
  for (const auto* record : {PlayerRecord(), EnemyRecord()})
    for (const auto& part : record->Items())
      if (part && part->Type != fight.weapon) part->DisableDamage();
  // Whatever its pace, a part it reaches dies at once.
  for (FireGunItem* flame : world->FindObjectsOfType<FireGunItem>()) flame->DamageAmount = 1000;
  for (HammerItem* hammer : world->FindObjectsOfType<HammerItem>()) hammer->SetDamage(1000);
  HoldJoystick(1);
  const std::string line = std::string(players ? "VORN| Enemy part " : "VORN| Player part ");
  const std::string cause = std::string(" died by ") + std::string(GameItemTypeName(fight.weapon)) + " at ";
  auto died = [&] {
    for (const std::string& l : deaths.lines)
      if (l.rfind(line, 0) == 0 && l.find(cause) != std::string::npos) return true;
    return false;
  };
  for (int i = 0; i < 30 * 60 && Vornik::GameManager::Instance()->IsFightLive() && !died(); ++i) Frames(1);
  std::string all;
  for (const std::string& l : deaths.lines) all += l + "\n";
  EXPECT_TRUE(died()) << "no part of the other truck died by " << GameItemTypeName(fight.weapon) << " in 30 s; deaths:\n" << all;
}

INSTANTIATE_TEST_SUITE_P(EitherSide, ContactFightTest,
                         ::testing::Values(ContactFight{"PlayersFlamethrower", T::FireGun, PlayerType::Player},
                                           ContactFight{"EnemysFlamethrower", T::FireGun, PlayerType::Enemy},
                                           ContactFight{"PlayersHammer", T::Hammer, PlayerType::Player},
                                           ContactFight{"EnemysHammer", T::Hammer, PlayerType::Enemy}),
                         [](const ::testing::TestParamInfo<ContactFight>& info) { return std::string(info.param.name); });

}  // namespace
