// The enemy side in the game scene: the level's opponent parked out of sight once the level has
// started, its fight point, and the ground the fight stands on.
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Renderer.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/SharedTypes.hpp"
#include "opponents/EnemyManager.hpp"
#include "tests/truck/TruckFixture.hpp"
#include "truck/driving/TruckController.hpp"
#include "truck/driving/TruckManager.hpp"

namespace {

using Vornik::QV::Manager::EnemyManager;
using trucktest::TruckFixture;

// Loads the real game scene for one level and checks what stands in it a few frames later, before
// a fight is started. The level goes into the game data first, because the opponent follows from
// it. The test then goes from the enemy manager to its truck manager and on to the truck's
// controller, and ends with the spawn point and the ground's collider.
class OpponentsSceneTest : public TruckFixture {
 protected:
  void StartGameScene() {
    // Registration comes first, since the scene is then loaded by its name; the frames after the
    // load let its objects start before a test reads them.
    Vornik::RegisterGameScenes();
    world->LoadSceneNow(Vornik::kGameSceneName);
    Frames(3);
  }
};

TEST_F(OpponentsSceneTest, TheLevelsOpponentIsParkedAndTheStageIsSet) {
  // Must be set before the scene loads: the ID 12 and the object name "Enemy 12" expected below
  // come from this level.
  Game().CurrentLevelData = Vornik::LevelData(12, 12, 1);
  StartGameScene();
  EnemyManager* enemy = EnemyManager::Instance();
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(enemy->CurrentEnemyData.ID, 12);
  EXPECT_EQ(enemy->MonsterNameText, enemy->CurrentEnemyData.EnemyName);
  ASSERT_NE(enemy->_TruckManager.Get(), nullptr);
  EXPECT_EQ(enemy->_TruckManager->gameObject()->name, "Enemy Truck Manager");
  EXPECT_EQ(EnemyManager::EnemyItems().size(), enemy->CurrentEnemyData.PrefabData.EnemyGameItems.size());
  auto* controller = enemy->_TruckManager->GetTruckController();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->gameObject()->name, "Enemy 12");
  EXPECT_EQ(controller->transform()->position(), enemy->enemyCreationPoint);

  ASSERT_NE(enemy->EnemyInstancePoint.Get(), nullptr);
  EXPECT_EQ(enemy->EnemyInstancePoint->transform().position(), eng::Vector3(4, 0, 0));
  EXPECT_EQ(enemy->EnemyInstancePoint->transform().rotation(), eng::Quaternion::identity());

  eng::Object* ground = world->Find("Ground");
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->tag(), Vornik::Tags::GroundTag);
  EXPECT_EQ(ground->layer(), Vornik::Layers::GroundLayer);
  auto* box = ground->GetComponent<eng::BoxCollider>();
  ASSERT_NE(box, nullptr);
  // Height of the collider's upper face: the object's y, plus the box centre's offset, plus half
  // the box's height. It has to come out at 0, the height of the fight point checked above.
  const float top = ground->transform().position().y + box->center().y + box->size().y / 2;
  EXPECT_FLOAT_EQ(top, 0);
  // With the object at x = 0, these two bounds ask for a box at least 80 wide, 40 to either side.
  EXPECT_LE(ground->transform().position().x - box->size().x / 2, -40);
  EXPECT_GE(ground->transform().position().x + box->size().x / 2, 40);
  EXPECT_GE(box->size().z, 4);
  EXPECT_NE(ground->GetComponentInChildren<eng::MeshRenderer>(), nullptr) << "the ground is seen";
}

}  // namespace
