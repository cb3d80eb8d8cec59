/*
 * Registers the loading scene and the game scene, fills them with objects and starts the program
 * in the first. RegisterGame is the way in: it registers both scenes, loads the loading scene and
 * can accept the terms for the player. A scene's content comes from builders that the subsystems
 * hand to SceneComposer, which runs them when the scene is built, so they all have to be added
 * before the first load. The foundation's own builders create the loading manager and, for the
 * game scene, the managers for the game, the save, the balance and the levels.
 */
#include "foundation/GameSetup.hpp"
#include "foundation/PhysicsLayers.hpp"
#include "truck/parts/GameItemTypes.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "foundation/AutoBalanceManager.hpp"
#include "foundation/DeveloperOptions.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "foundation/LevelManager.hpp"
#include "foundation/LoadingManager.hpp"
#include "foundation/SceneComposer.hpp"
#include "screens/FXColorChanger.hpp"
#include "screens/SkinMaterials.hpp"
#include "truck/parts/PartTemplates.hpp"

// Each subsystem's scene builders, defined in that subsystem's folder. Called from here, not from
// static initialisers, which the linker would drop from the static game library.
namespace Vornik {
// The declarations must stand in the same namespaces as the definitions, or the program does not
// link.
void AddSoundAndVibrationBuilders();
}
namespace Vornik::QV::Truck {
void AddTruckStartManagers();
void AddTruckPhysicsSettingsBuilders();
void AddTruckBuilders();
void AddInputBuilders();
void AddBuildScreenBuilders();
}
namespace Vornik::QV::Opponents {
void AddOpponentsBuilders();
void AddFightStageBuilders();
void AddTrapBuilders();
}
namespace Vornik::QV::Progression {
void AddProgressionBuilders();
}
namespace Vornik::QV::Screens {
void AddScreensBuilders();
void AddFightScreenBuilders();
void AddLoseScreenBuilders();
void AddWinScreenBuilders();
void AddTopBarBuilders();
void AddMapScreenBuilders();
void AddMenuPanelsBuilders();
void AddShopScreenBuilders();
void AddPopupsBuilders();
void AddEnemyIconsBuilders();
}
namespace Vornik::QV::Services {
void AddServicesBuilders();
}

namespace Vornik {

namespace {

void BuildLoadingScene(eng::World& world) {
  world.CreateObject("Loading Manager")->AddComponent<LoadingManager>();
}

void BuildGameScene(eng::World& world) {
  PhysicsLayers::Apply();
  // First in the scene, so the stored overrides are in the asset before any other first frame.
  AddDeveloperOptions(world);
  eng::Object* managers = world.CreateObject("Game Manager");
  GameManager* gm = managers->AddComponent<GameManager>();
  // The scene is built in code, so the shipped content is put into the manager's fields here.
  gm->Database = Database::GameDatabase::Shipped();
  gm->DamageTexture = PartTemplates::DamageTexture();
  gm->BaseTexture = PartTemplates::BaseTexture();
  gm->SkinMaterials = SkinContent::ShippedSkins();
  managers->AddComponent<FXColorChanger>()->FillShipped();
  managers->AddComponent<JsonDataSaveLoadManager>();
  // The auto-balance raises enemy part types of these two kinds: weapons, and the rest but the
  // bodies, which the enemy's level table alone scales.
  auto* balance = managers->AddComponent<AutoBalanceManager>();
  // Each type lands in one list at most. Bodies and bonus boxes go in neither, and a newly added
  // type counts as simple unless IsWeaponItemType accepts it.
  for (GameItemTypeEnum type : AllGameItemTypes()) {
    if (type == GameItemTypeEnum::Body || type == GameItemTypeEnum::BonusBox) continue;
    (IsWeaponItemType(type) ? balance->definedWeaponItems : balance->definedSimpleItems).push_back(type);
  }
  world.CreateObject("Level Manager")->AddComponent<QV::Manager::LevelManager>();
}

void AddFoundationBuilders() {
  SceneComposer::Add(kLoadingSceneName, 100, "foundation", BuildLoadingScene);
  SceneComposer::Add(kGameSceneName, 100, "foundation", BuildGameScene);
}

}  // namespace

// Registering a scene builds nothing yet. The callbacks ask SceneComposer when the scene is
// loaded, which is why the builders may be added after the scenes. A new subsystem needs its
// declaration above and its call here, or its objects are absent from the scenes.
void RegisterGameScenes() {
  eng::World::RegisterScene(kLoadingSceneName, kLoadingSceneIndex,
                            [](eng::World& world) { SceneComposer::Build(kLoadingSceneName, world); });
  eng::World::RegisterScene(kGameSceneName, kGameSceneIndex,
                            [](eng::World& world) { SceneComposer::Build(kGameSceneName, world); });
  AddFoundationBuilders();
  AddSoundAndVibrationBuilders();
  QV::Truck::AddTruckStartManagers();
  QV::Truck::AddTruckPhysicsSettingsBuilders();
  QV::Truck::AddTruckBuilders();
  QV::Truck::AddInputBuilders();
  QV::Truck::AddBuildScreenBuilders();
  QV::Opponents::AddOpponentsBuilders();
  QV::Opponents::AddFightStageBuilders();
  QV::Opponents::AddTrapBuilders();
  QV::Progression::AddProgressionBuilders();
  QV::Screens::AddScreensBuilders();
  QV::Screens::AddFightScreenBuilders();
  QV::Screens::AddLoseScreenBuilders();
  QV::Screens::AddWinScreenBuilders();
  QV::Screens::AddTopBarBuilders();
  QV::Screens::AddMapScreenBuilders();
  QV::Screens::AddMenuPanelsBuilders();
  QV::Screens::AddShopScreenBuilders();
  QV::Screens::AddPopupsBuilders();
  QV::Screens::AddEnemyIconsBuilders();
  QV::Services::AddServicesBuilders();
}

void RegisterGame(eng::World& world, const GameStartOptions& options) {
  RegisterGameScenes();
  // Loaded at once rather than on a later frame, because the lines below look for the loading
  // manager that this scene creates.
  world.LoadSceneNow(kLoadingSceneName);
  if (options.acceptTerms) {
    if (LoadingManager* loading = LoadingManager::instance()) {
      // Takes the same path as a press of the button, so whatever follows acceptance happens here
      // too.
      loading->AcceptButtonClicked();
    } else {
      eng::Log::Error("VORN| No loading screen to accept the terms on");
    }
  }
}

}  // namespace Vornik
