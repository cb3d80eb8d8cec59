// Whole fights: the player's truck, a blazer at its front, drives at a level's enemy whose truck
// has a blazer at its front too. Whichever side's blazer is made to last and alone to cut cuts
// the other truck until a part dies by it, the death line naming "Blazer"; on the enemy's mirrored truck the
// blazer's cutters turn to bite the player.
#include <string>

#include "tests/screens/effects/EffectsOff.hpp"
#include "tests/truck/FightFixture.hpp"
#include "tests/truck/LogLines.hpp"

namespace {

using T = GameItemTypeEnum;

constexpr int kBlazerLevel = 69;  // its enemy carries a blazer at its front

class BlazerFightTest : public trucktest::FightFixture, public ::testing::WithParamInterface<PlayerType> {
 protected:
  // The level's fight with the thorn walls off; only one side's blazers hurt, and they last; the
  // player drives at the enemy.
  void DriveAtTheEnemy(PlayerType lasting) {
    SaveBuild({{T::Body, 1, 1}, {T::Blazer, 2, 1}, {T::Wheel, 1, 0}, {T::Wheel, 2, 0}}, kBlazerLevel);
    Vornik::RegisterGameScenes();
    world->LoadSceneNow(Vornik::kGameSceneName);
    Seconds(1.5);
    Vornik::DeveloperOptions::Instance()->optionsValueDatabase->IsThornsEnable = false;
    Vornik::GameManager::Instance()->FightButtonClicked();
    Seconds(2.2);
    ASSERT_TRUE(Vornik::GameManager::Instance()->IsFightLive());
    qvtest::WithoutSlowMotion();
    bool enemyBlazer = false;
    for (const auto* record : {PlayerRecord(), EnemyRecord()})
      for (const auto& part : record->Items()) {
        if (!part) continue;
        if (part->Type != T::Blazer || part->PlayerTYPE != lasting)
          part->DisableDamage();
        else
          part->Health = 1e5f;
        enemyBlazer = enemyBlazer || (part->Type == T::Blazer && part->PlayerTYPE == PlayerType::Enemy);
      }
    ASSERT_TRUE(enemyBlazer) << "the level's enemy carries no blazer";
    HoldJoystick(1);
  }
  bool Died(const std::string& side) const {
    for (const std::string& line : deaths.lines)
      if (line.find("VORN| " + side + " part ") == 0 && line.find(" died by Blazer at ") != std::string::npos) return true;
    return false;
  }

  trucktest::LogLines deaths{" died by "};
};

TEST_P(BlazerFightTest, TheLastingBlazerKillsAPartOfTheOtherTruck) {
  const PlayerType lasting = GetParam();
  DriveAtTheEnemy(lasting);
  const std::string victims = lasting == PlayerType::Player ? "Enemy" : "Player";
  for (int i = 0; i < 40 * 60 && Vornik::GameManager::Instance()->IsFightLive() && !Died(victims); ++i) Frames(1);
  std::string lines;
  for (const std::string& line : deaths.lines) lines += line + "\n";
  EXPECT_TRUE(Died(victims)) << "no " << victims << " part died by Blazer in 40 s; deaths:\n" << lines;
}

INSTANTIATE_TEST_SUITE_P(EitherSide, BlazerFightTest, ::testing::Values(PlayerType::Player, PlayerType::Enemy),
                         [](const ::testing::TestParamInfo<PlayerType>& info) {
                           return std::string(info.param == PlayerType::Player ? "PlayersBlazer" : "EnemysBlazer");
                         });

}  // namespace
