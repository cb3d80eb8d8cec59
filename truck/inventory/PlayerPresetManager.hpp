#pragma once
// Ready-made player trucks stored as content ("Player_Databases/{n}_player"): a build and,
// optionally, an inventory. A new player's first truck is one; the build screen's random-preset
// button lays another out on the grid, its parts flying in from their cards.
#include <optional>
#include <string>

#include "engine/core/Json.hpp"
#include "foundation/Singleton.hpp"
#include "truck/inventory/PanelData.hpp"
#include "truck/build/SavedBuildData.hpp"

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
  int maxIndex = 10;  // the number of unlocked presets after each random pick

  // The saved PlayerPresetIndex; minIndex without a saved game.
  static int CurrentPresetIndex();
  // The preset of that number; none when its asset is missing or is not a preset.
  static std::optional<PlayerScriptable> GetPresetFromResource(int index);
  // Another unlocked preset, picked at random, laid out from the strip's cards. With no other
  // unlocked preset to pick, the current one is laid out again.
  static void CreateRandomPlayerPreset(ItemsPanel* itemsPanel);
  // Lays out preset number levelNo; the current number stays.
  static void LoadPreset(ItemsPanel* itemsPanel, int levelNo);
  // Called by a won level, the level menu and the new-part reward; presets do not advance by them.
  static void SetNextPreset(int addValue);
  // PlayerPresetIndex = UnlockedMaxPresetCount + increaseValue, at most maxIndex; the unlocked
  // count follows it.
  static void IncreasePresetIndex(int increaseValue);
  // A new PlayerPresetIndex among the unlocked presets that exist, other than the current one;
  // the number stays when there is none.
  static void SetRandomPresetIndex();

 private:
  // The build becomes the saved build and flies onto the grid; nothing while a placement runs.
  static void LayOut(const PlayerScriptable& preset, ItemsPanel* itemsPanel);
};

}  // namespace Vornik::QV
