#pragma once
// Ready-made player trucks stored as content ("Player_Databases/{n}_player"). For now it reads a
// preset and knows the current one; the random preset and its animated placement come with the
// presets.
#include <optional>
#include <string>

#include "engine/core/Json.hpp"
#include "foundation/Singleton.hpp"
#include "truck/PanelData.hpp"
#include "truck/SavedBuildData.hpp"

class ItemsPanel;

namespace Vornik::QV {

// One preset: a build and, optionally, an inventory.
struct PlayerScriptable {
  std::string name = "Item Name";
  GameItemsGridData PlayerItems{true};
  PanelJsonData Panel;
};
QV_FIELDS(PlayerScriptable, name, PlayerItems, Panel)

class PlayerPresetManager : public Vornik::Singleton<PlayerPresetManager> {
 public:
  int minIndex = 1;
  int maxIndex = 10;

  // The saved PlayerPresetIndex; minIndex without a saved game.
  static int CurrentPresetIndex();
  // The preset of that number; none when its asset is missing or is not a preset.
  static std::optional<PlayerScriptable> GetPresetFromResource(int index);
  // A random preset built on the grid from the given strip (developer log for now).
  void CreateRandomPlayerPreset(ItemsPanel* itemsPanel);
};

}  // namespace Vornik::QV
