// The game scene's objects of the enemy side, and the stage the fight is fought on.
#include "engine/core/World.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/SceneComposer.hpp"
#include "opponents/BossTemplates.hpp"
#include "opponents/EnemyCharacterChanger.hpp"
#include "opponents/EnemyManager.hpp"
#include "opponents/LevelBackgroundManager.hpp"
#include "opponents/StageBox.hpp"
#include "truck/driving/TruckManager.hpp"

namespace Vornik::QV::Opponents {

namespace {

// The stage: the player's grid is moved left by 8 for the fight, so that its bottom row stands on
// the ground (whose top face is y = 0), and the enemy truck, whose parts stand in the same frame,
// is put down here, clear of it on the right.
constexpr eng::Vector3 kEnemyInstancePoint{4, 0, 0};
constexpr eng::Vector3 kGroundSize{80, 1, 4};
const eng::Color kGroundColor{0.36f, 0.3f, 0.24f, 1};

// A slab well beyond both thorn walls: with the walls gone (a level without walls) a truck can
// drive off an end and fall into the kill zone.
void AddFightStage(eng::World& world) {
  AddStageBox(world, "Ground", eng::Vector3(0, -kGroundSize.y / 2, 0), kGroundSize, kGroundColor);
}

void BuildGameScene(eng::World& world) {
  eng::Object* managers = world.CreateObject("Enemy Managers");
  auto* enemy = managers->AddComponent<Manager::EnemyManager>();
  managers->AddComponent<EnemyCharacterChanger>();
  managers->AddComponent<LevelBackgroundManager>();

  auto* record = world.CreateObject("Enemy Truck Manager")->AddComponent<Truck::TruckManager>();
  record->SetMovementData(std::make_shared<Truck::MovementData>());
  enemy->_TruckManager.Reset(record);
  eng::Object* point = world.CreateObject("Enemy Instance Point");
  point->transform().SetPosition(kEnemyInstancePoint);
  enemy->EnemyInstancePoint.Reset(point);

  AddFightStage(world);
}

}  // namespace

void AddOpponentsBuilders() {
  BossTemplates::RegisterAll();
  SceneComposer::Add(kGameSceneName, 400, "opponents", BuildGameScene);
}

}  // namespace Vornik::QV::Opponents
