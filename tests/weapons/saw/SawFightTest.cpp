// Whole fights: the player's truck, a saw at its front, drives at a level's enemy whose truck has
// a saw at its front too. Whichever side's saw is made to last cuts the other truck until a part
// dies by it, the death line naming that saw's type; on the enemy's mirrored truck the saw faces
// and cuts the player.
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "tests/truck/FightFixture.hpp"
#include "tests/truck/LogLines.hpp"

namespace {

using T = GameItemTypeEnum;

struct SawFight {
  const char* name;
  T playerSaw;
  int level;  // its enemy has the same kind of saw at its front: a short one at 3, a long one at 33
  PlayerType lasting;  // whose saw outlasts the other's
};

class SawFightTest : public trucktest::FightFixture, public ::testing::WithParamInterface<SawFight> {
 protected:
  // The level's fight with the thorn walls off; only the saws hurt (the enemy's other weapons keep
  // firing, for nothing) and one side's saw lasts; the player drives at the enemy.
  void DriveAtTheEnemy(const SawFight& fight) {
    SaveBuild({{T::Body, 1, 1}, {fight.playerSaw, 2, 1}, {T::Wheel, 1, 0}, {T::Wheel, 2, 0}}, fight.level);
    Vornik::RegisterGameScenes();
    world->LoadSceneNow(Vornik::kGameSceneName);
    Seconds(1.5);
    Vornik::DeveloperOptions::Instance()->optionsValueDatabase->IsThornsEnable = false;
    Vornik::GameManager::Instance()->FightButtonClicked();
    Seconds(2.2);
    ASSERT_TRUE(Vornik::GameManager::Instance()->IsFightLive());
    for (const auto* record : {PlayerRecord(), EnemyRecord()})
      for (const auto& part : record->Items()) {
        if (!part) continue;
        if (!IsSaw(part->Type))
          part->DisableDamage();
        else if (part->PlayerTYPE == fight.lasting)
          part->Health = 1e5f;
      }
    HoldJoystick(1);
  }
  static bool IsSaw(T type) { return type == T::ShortCircularSaw || type == T::LongCircularSaw; }
  bool Died(const std::string& side, const std::string& cause) const {
    for (const std::string& line : deaths.lines)
      if (line.find("VORN| " + side + " part ") == 0 && line.find(" died by " + cause + " at ") != std::string::npos)
        return true;
    return false;
  }

  trucktest::LogLines deaths{" died by "};
};

TEST_P(SawFightTest, TheLastingSawKillsAPartOfTheOtherTruck) {
  const SawFight& fight = GetParam();
  DriveAtTheEnemy(fight);
  const std::string victims = fight.lasting == PlayerType::Player ? "Enemy" : "Player";
  const std::string cause(GameItemTypeName(fight.playerSaw));
  for (int i = 0; i < 40 * 60 && Vornik::GameManager::Instance()->IsFightLive() && !Died(victims, cause); ++i)
    Frames(1);
  std::string lines;
  for (const std::string& line : deaths.lines) lines += line + "\n";
  EXPECT_TRUE(Died(victims, cause)) << "no " << victims << " part died by " << cause << " in 40 s; deaths:\n" << lines;
}

INSTANTIATE_TEST_SUITE_P(EitherSideEitherSaw, SawFightTest,
                         ::testing::Values(SawFight{"PlayersShortSaw", T::ShortCircularSaw, 3, PlayerType::Player},
                                           SawFight{"EnemysShortSaw", T::ShortCircularSaw, 3, PlayerType::Enemy},
                                           SawFight{"PlayersLongSaw", T::LongCircularSaw, 33, PlayerType::Player},
                                           SawFight{"EnemysLongSaw", T::LongCircularSaw, 33, PlayerType::Enemy}),
                         [](const ::testing::TestParamInfo<SawFight>& info) { return std::string(info.param.name); });

}  // namespace
