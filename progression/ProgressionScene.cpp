// The objects of the economy: the date service in the loading scene (kept across scene loads) and
// the economy's managers in the game scene.
#include "engine/core/World.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/SceneComposer.hpp"
#include "progression/BattleQuestManager.hpp"
#include "progression/CoinManager.hpp"
#include "progression/LocalTimer.hpp"
#include "progression/MapManager.hpp"
#include "progression/NewDetailController.hpp"
#include "progression/ShopManager.hpp"
#include "progression/UIItemUpgradeAnimation.hpp"
#include "progression/UpgradeManagerVAR2.hpp"
#include "progression/UpgradePanelButtonsManager.hpp"

namespace Vornik::QV::Progression {

namespace {
// The timer sits on an object of its own, marked to outlive the loading scene, because the game
// scene builder adds none.
void BuildLoadingScene(eng::World& world) {
  LocalTimer* timer = world.CreateObject("Local Timer")->AddComponent<LocalTimer>();
  timer->IsDontDestroyOnLoad = true;
}

// All the economy's managers share one object and are added in the order written here.
void BuildGameScene(eng::World& world) {
  eng::Object* managers = world.CreateObject("Progression Managers");
  managers->AddComponent<NewDetailController>();
  managers->AddComponent<UpgradeManagerVAR2>();
  managers->AddComponent<MapManager>();
  managers->AddComponent<BattleQuestManager>();
  managers->AddComponent<ShopManager>();
  managers->AddComponent<UpgradePanelButtonsManager>();
  managers->AddComponent<UIItemUpgradeAnimation>();
  managers->AddComponent<Manager::CoinManager>();
}
}  // namespace

// Must stay outside the unnamed namespace, which would give the function internal linkage and keep
// the call below from linking.
void AddShowcaseBuilders();

// Builds nothing itself: it hands the composer one function per scene, both under the same name
// and number, and then lets the showcase add its builders.
void AddProgressionBuilders() {
  SceneComposer::Add(kLoadingSceneName, 500, "progression", BuildLoadingScene);
  SceneComposer::Add(kGameSceneName, 500, "progression", BuildGameScene);
  AddShowcaseBuilders();
}

}  // namespace Vornik::QV::Progression
