#pragma once
// Turns the saved current level into the build screen of that level: build mode on, the build
// screen (the tutorial screen at level 0), the level's traps, the coin label, the level's enemy
// data (which sets the saved enemy index), the chapter background and the inventory strip that
// fits the level.
#include "engine/core/Handle.hpp"
#include "foundation/Singleton.hpp"
#include "truck/inventory/ItemsPanel.hpp"

namespace Vornik::QV::Manager {

class LevelManager : public Vornik::Singleton<LevelManager> {
 public:
  eng::Handle<ItemsPanel> tutorialMenuItemsPanel;  // the level-0 tutorial screen's strip
  eng::Handle<ItemsPanel> levelMenuItemsPanel;     // the build screen's strip
  eng::Handle<ItemsPanel> CurrentItemsPanel;       // the strip in use this level

  // Called once per load of the game scene by its start routine.
  static void LoadLevel();

 private:
  void UseItemsPanel(const eng::Handle<ItemsPanel>& strip);
  void CreateTutorialMenuItemsPanel();
  void CreateGridMenuItemsPanel(int levelNo);
};

}  // namespace Vornik::QV::Manager
