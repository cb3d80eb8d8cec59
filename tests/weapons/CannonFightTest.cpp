// A whole game scene: a saved build with a cannon beside the body goes into a fight against the
// level's opponent, and the cannon's shots reach the enemy truck.
#include <algorithm>
#include <map>

#include "foundation/GameManager.hpp"
#include "foundation/GameSetup.hpp"
#include "tests/truck/TruckFixture.hpp"
#include "truck/parts/GameItemClasses.hpp"
#include "truck/build/GridTypes.hpp"
#include "weapons/GunItem.hpp"
#include "weapons/Missile.hpp"
#include "opponents/EnemyManager.hpp"

namespace {

using eng::Vector3;
using T = GameItemTypeEnum;
using Vornik::QV::Manager::EnemyManager;

class CannonFightTest : public trucktest::TruckFixture {
 protected:
  // The third level's game scene on its build screen, the saved build a body and a cannon on two
  // wheels, the cannon facing right at the opponent's body row; the thorn walls stay away.
  Vornik::GameManager* BuildScreen() {
    SaveBuild({{T::Body, 2, 1}, {T::Gun, 3, 1}, {T::Wheel, 2, 0}, {T::Wheel, 3, 0}}, 3);
    Vornik::RegisterGameScenes();
    world->LoadSceneNow(Vornik::kGameSceneName);
    Seconds(2);  // the scene's fade-in
    Vornik::DeveloperOptions::Instance()->Set_ThornsEnable(false);
    return Vornik::GameManager::Instance();
  }
  // The player's cannon.
  GunItem* PlayersCannon() const {
    for (GunItem* g : world->FindObjectsOfType<GunItem>())
      if (g->Item && g->Item->PlayerTYPE == PlayerType::Player) return g;
    return nullptr;
  }
};

TEST_F(CannonFightTest, ThePlayersCannonHitsTheEnemyTruck) {
  auto* game = BuildScreen();
  ASSERT_NE(game, nullptr);
  game->FightButtonClicked();
  Seconds(2.5);
  ASSERT_TRUE(game->IsFightLive());

  std::map<const GameItem*, float> start;
  for (const auto& part : EnemyManager::EnemyItems()) start[part.Get()] = part->Health;
  ASSERT_FALSE(start.empty());
  const GunItem* cannon = PlayersCannon();
  ASSERT_NE(cannon, nullptr);
  EXPECT_FLOAT_EQ(cannon->DamageAmount, 25) << "the player's damage row for the cannon";

  bool hit = false;
  for (int i = 0; i < 8 * 60 && !hit; ++i) {
    Frames(1);
    for (const auto& [part, health] : start) hit = hit || (part->IsAlive() && part->Health < health);
  }
  ASSERT_TRUE(hit) << "no enemy part lost health in 8 s of fight";
  for (const auto& [part, health] : start) {
    if (!part->IsAlive() || part->Health == health) continue;
    const float lost = health - part->Health;
    EXPECT_NEAR(lost / 25 - std::round(lost / 25), 0, 1e-3f) << GameItemTypeName(part->Type) << " lost " << lost;
  }
  const float pitch = [&] {
    float x = cannon->gunRotatablePiece->transform().localEulerAngles().x;
    return x > 180 ? x - 360 : x;
  }();
  EXPECT_GE(pitch, cannon->limitRotMinX - 0.01f);
  EXPECT_LE(pitch, cannon->limitRotMaxX + 0.01f);
}

// Killed in the frame the fight goes live, well inside its first second, the cannon lies dead on
// the stage until it is removed 3 s later, and not one missile leaves it meanwhile.
TEST_F(CannonFightTest, ACannonKilledInItsFirstSecondNeverFires) {
  auto* game = BuildScreen();
  ASSERT_NE(game, nullptr);
  game->FightButtonClicked();
  for (int i = 0; i < 4 * 60 && !game->IsFightLive(); ++i) Frames(1);
  ASSERT_TRUE(game->IsFightLive());
  const eng::Handle<GunItem> cannon(PlayersCannon());
  ASSERT_TRUE(cannon);
  GameItem* gun = cannon->Item.Get();
  gun->DecreaseHealth("Gun", gun->Health, false);
  ASSERT_TRUE(gun->IsDie);

  int flyingFrames = 0;
  for (int i = 0; i < 4 * 60 && cannon; ++i) {
    Frames(1);
    if (!cannon) break;
    for (const auto& m : cannon->Pool())
      if (m && m->IsFlying()) ++flyingFrames;
  }
  EXPECT_EQ(flyingFrames, 0) << "a dead cannon fired";
  EXPECT_FALSE(cannon) << "the dead part is removed while the fight runs";
}

}  // namespace
