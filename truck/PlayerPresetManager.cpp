/*
 * Picks the preset number from the saved game and reads the preset stored under it: number 3 loads
 * "Player_Databases/3_player". Nothing is cached, so each caller gets its own object to change
 * freely.
 */
#include "truck/PlayerPresetManager.hpp"

#include "engine/core/Content.hpp"
#include "foundation/DebugExtensions.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"

namespace Vornik::QV {

int PlayerPresetManager::CurrentPresetIndex() {
  const auto& game = JsonDataSaveLoadManager::GameData;
  // The saved number is passed on as it is, without being held to minIndex and maxIndex.
  if (game) return game->PlayerPresetIndex;
  const PlayerPresetManager* self = Instance();
  return self ? self->minIndex : 1;
}

std::optional<PlayerScriptable> PlayerPresetManager::GetPresetFromResource(int index) {
  PlayerScriptable preset;
  if (!eng::Content::Load("Player_Databases/" + std::to_string(index) + "_player", preset)) return std::nullopt;
  return preset;
}

void PlayerPresetManager::CreateRandomPlayerPreset(ItemsPanel* /*itemsPanel*/) {
  DebugExtensions::Log("VORN| PlayerPresetManager::CreateRandomPlayerPreset");
}

}  // namespace Vornik::QV
