// Whole game scenes: an artillery on either truck lobs its volleys at the other truck, and the parts
// its shells kill die in its name.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "opponents/EnemyManager.hpp"
#include "tests/truck/FightFixture.hpp"
#include "tests/truck/LogLines.hpp"
#include "truck/parts/GameItemClasses.hpp"
#include "weapons/Missile.hpp"
#include "weapons/artillery/ArtilleryGunItem.hpp"

namespace {

using T = GameItemTypeEnum;
using trucktest::Cell;
using Vornik::QV::Manager::EnemyManager;

// A body under an artillery, a block beside it, on two wheels.
const std::vector<Cell> kArtilleryTruck{{T::Body, 2, 1}, {T::ArtilleryGun, 2, 2}, {T::Block, 3, 1},
                                        {T::Wheel, 2, 0}, {T::Wheel, 3, 0}};
// The same without a weapon.
const std::vector<Cell> kUnarmedTruck{{T::Body, 2, 1}, {T::Block, 2, 2}, {T::Block, 3, 1}, {T::Wheel, 2, 0},
                                      {T::Wheel, 3, 0}};

class ArtilleryFightTest : public trucktest::FightFixture {
 protected:
  // The game scene at the third level with the player's build and, when given, an opponent built
  // from cells; Fight pressed and the fight live, the enemy held still, the thorn walls away.
  void Fight(const std::vector<Cell>& player, const std::vector<Cell>* enemy) {
    SaveBuild(player, 3);
    Vornik::RegisterGameScenes();
    world->LoadSceneNow(Vornik::kGameSceneName);
    Seconds(1.5);
    Vornik::DeveloperOptions::Instance()->Set_ThornsEnable(false);
    if (enemy) {
      EnemyData record;
      record.ID = 901;
      record.EnemyName = "Mortar";
      for (const Cell& c : *enemy) {
        EnemyGameItemData entry;
        entry.ItemType = c.type;
        entry.GridPoint = eng::Vector3(c.x + 0.5f, c.y + 0.5f, 0);
        record.PrefabData.EnemyGameItems.push_back(entry);
      }
      EnemyManager::CreateOrEnableBattleQuestEnemy(record);
    }
    Vornik::GameManager::Instance()->FightButtonClicked();
    Seconds(2.2);
    ASSERT_TRUE(Vornik::GameManager::Instance()->IsFightLive());
    HoldEnemyThrottle(0);
  }

  ArtilleryGunItem* GunOf(PlayerType side) const {
    for (ArtilleryGunItem* g : world->FindObjectsOfType<ArtilleryGunItem>())
      if (g->item && g->item->PlayerTYPE == side) return g;
    return nullptr;
  }

  float HealthOf(PlayerType side) const {
    float sum = 0;
    for (const auto& part : (side == PlayerType::Enemy ? EnemyManager::EnemyItems() : PlayerRecord()->Items()))
      if (part && part->IsAlive()) sum += part->Health;
    return sum;
  }

  trucktest::LogLines deaths{" died by "};
};

struct FightCase {
  PlayerType shooter;
  const char* victim;  // how the log names the other side's parts
};
std::ostream& operator<<(std::ostream& os, const FightCase& c) {
  return os << (c.shooter == PlayerType::Player ? "the player's artillery" : "the enemy's artillery");
}

class ArtilleryFightSidesTest : public ArtilleryFightTest, public ::testing::WithParamInterface<FightCase> {};

// The armed truck against an unarmed one: its artillery, facing the other truck, lobs its shells
// onto it, each hit takes its side's artillery damage, and a part it kills dies in its name.
TEST_P(ArtilleryFightSidesTest, HitsTheOtherTruck) {
  const FightCase& c = GetParam();
  const bool playerShoots = c.shooter == PlayerType::Player;
  Fight(playerShoots ? kArtilleryTruck : kUnarmedTruck, playerShoots ? &kUnarmedTruck : &kArtilleryTruck);
  ASSERT_NE(GunOf(c.shooter), nullptr);
  const PlayerType victim = playerShoots ? PlayerType::Enemy : PlayerType::Player;
  const float start = HealthOf(victim);
  const std::string head = std::string("VORN| ") + c.victim + " part ";
  const auto killed = [&] {
    return std::any_of(deaths.lines.begin(), deaths.lines.end(), [&](const std::string& line) {
      return line.rfind(head, 0) == 0 && line.find(" died by ArtilleryGun at ") != std::string::npos;
    });
  };
  for (int i = 0; i < 40 * 60 && !killed(); ++i) Frames(1);
  EXPECT_LT(HealthOf(victim), start) << "no shell reached the other truck";
  EXPECT_TRUE(killed()) << "no part of the other truck died by the artillery in 40 s";
}

INSTANTIATE_TEST_SUITE_P(Sides, ArtilleryFightSidesTest,
                         ::testing::Values(FightCase{PlayerType::Player, "Enemy"}, FightCase{PlayerType::Enemy, "Player"}));

}  // namespace
