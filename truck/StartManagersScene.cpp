// The game scene's objects for the truck managers the start routine calls before their own
// subsystem work arrives: grid size, camera, presets and the two inventory strips.
#include "engine/core/World.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/LevelManager.hpp"
#include "foundation/SceneComposer.hpp"
#include "truck/CameraManager.hpp"
#include "truck/GridSizeManager.hpp"
#include "truck/ItemsPanel.hpp"
#include "truck/PlayerManager.hpp"
#include "truck/PlayerPresetManager.hpp"

namespace Vornik::QV::Truck {

namespace {
void BuildGameScene(eng::World& world) {
  eng::Object* managers = world.CreateObject("Truck Start Managers");
  managers->AddComponent<GridSizeManager>();
  managers->AddComponent<Manager::CameraManager>();
  managers->AddComponent<Manager::PlayerManager>();
  managers->AddComponent<PlayerPresetManager>();
  ItemsPanel* tutorialStrip = world.CreateObject("Tutorial Items Panel")->AddComponent<ItemsPanel>();
  ItemsPanel* levelStrip = world.CreateObject("Level Items Panel")->AddComponent<ItemsPanel>();
  if (auto* level = world.FindObjectOfType<Manager::LevelManager>()) {
    level->tutorialMenuItemsPanel.Reset(tutorialStrip);
    level->levelMenuItemsPanel.Reset(levelStrip);
  }
}
}  // namespace

void AddTruckStartManagers() { SceneComposer::Add(kGameSceneName, 200, "truck start managers", BuildGameScene); }

}  // namespace Vornik::QV::Truck
