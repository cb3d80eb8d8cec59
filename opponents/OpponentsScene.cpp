// The game scene's objects of the enemy side.
#include "engine/core/World.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/SceneComposer.hpp"
#include "opponents/EnemyCharacterChanger.hpp"
#include "opponents/EnemyManager.hpp"
#include "opponents/LevelBackgroundManager.hpp"

namespace Vornik::QV::Opponents {

namespace {
void BuildGameScene(eng::World& world) {
  eng::Object* managers = world.CreateObject("Enemy Managers");
  managers->AddComponent<Manager::EnemyManager>();
  managers->AddComponent<EnemyCharacterChanger>();
  managers->AddComponent<LevelBackgroundManager>();
}
}  // namespace

void AddOpponentsBuilders() { SceneComposer::Add(kGameSceneName, 400, "opponents", BuildGameScene); }

}  // namespace Vornik::QV::Opponents
