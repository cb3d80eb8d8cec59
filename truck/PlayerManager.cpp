/*
 * Writes the current preset into the saved game in memory, and changes nothing when there is no
 * saved game or no such preset.
 */
#include "truck/PlayerManager.hpp"

#include "foundation/DebugExtensions.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "truck/PlayerPresetManager.hpp"

namespace Vornik::QV::Manager {

void PlayerManager::LoadPreset() {
  auto& game = JsonDataSaveLoadManager::GameData;
  if (!game) return;
  std::optional<PlayerScriptable> preset = PlayerPresetManager::GetPresetFromResource(PlayerPresetManager::CurrentPresetIndex());
  if (!preset) return;
  // An existing build ends the work before the inventory is touched, so its part counts are not
  // reset.
  if (game->GridData.HasData) return;
  DebugExtensions::Log("Player Data Loaded from Preset", eng::Color(1, 0.92156863f, 0.015686275f, 1));
  if (game->Panel.HasData) {
    for (const GamePanelButtonData& entry : preset->Panel.Data) {
      for (GamePanelButtonData& saved : game->Panel.Data) {
        // Only the first saved entry of a type takes the preset's count: a saved 1 against a
        // preset 3 becomes 3. Types the saved inventory lacks are not added.
        if (saved.Type != entry.Type) continue;
        saved.CurrentItemsCount = entry.CurrentItemsCount;
        break;
      }
    }
  } else {
    game->Panel = preset->Panel;
  }
  game->GridData = preset->PlayerItems;
}

}  // namespace Vornik::QV::Manager
