/*
 * Picks ready-made trucks, makes their build the saved one and starts its flight onto the grid.
 * The random pick and the numbered load both give up while a placement runs, then read the preset
 * from content and end in LayOut. They share the saved game, whose PlayerPresetIndex and
 * UnlockedMaxPresetCount decide what can be picked. The manager instance must exist as well,
 * because it holds the index range and runs the placement coroutine.
 */
#include "truck/inventory/PlayerPresetManager.hpp"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Content.hpp"
#include "engine/core/Log.hpp"
#include "foundation/DebugExtensions.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "foundation/VornExtensions.hpp"
#include "truck/build/GridSystem.hpp"

namespace Vornik::QV {

namespace {

std::string PresetPath(int index) { return "Player_Databases/" + std::to_string(index) + "_player"; }

// Content is read-only for the run, so each number is looked up once: a pick among many unlocked
// numbers without assets writes its missing-asset lines only the first time.
bool PresetExists(int index) {
  // The content root is part of the key, so answers found under one root are not reused after a
  // switch to another.
  static std::map<std::pair<std::string, int>, bool> known;
  const auto key = std::make_pair(eng::Content::Root(), index);
  const auto it = known.find(key);
  if (it != known.end()) return it->second;
  return known[key] = PlayerPresetManager::GetPresetFromResource(index).has_value();
}

// No grid counts as no placement, so the callers go on and LayOut reports the missing grid.
bool PlacementRuns() {
  const GridSystem* grid = GridSystem::Instance();
  return grid && grid->IsPlacingItems();
}

}  // namespace

int PlayerPresetManager::CurrentPresetIndex() {
  const auto& game = JsonDataSaveLoadManager::GameData;
  if (game) return game->PlayerPresetIndex;
  const PlayerPresetManager* self = Instance();
  return self ? self->minIndex : 1;
}

std::optional<PlayerScriptable> PlayerPresetManager::GetPresetFromResource(int index) {
  PlayerScriptable preset;
  if (!eng::Content::Load(PresetPath(index), preset)) return std::nullopt;
  return preset;
}

// With 3 presets unlocked and number 2 current, the candidates are 1 and 3, less those without an
// asset.
void PlayerPresetManager::SetRandomPresetIndex() {
  auto& game = JsonDataSaveLoadManager::GameData;
  PlayerPresetManager* self = Instance();
  if (!game || !self) return;
  self->maxIndex = game->UnlockedMaxPresetCount;
  std::vector<int> candidates;
  for (int n = self->minIndex; n <= self->maxIndex; ++n)
    if (n != game->PlayerPresetIndex && PresetExists(n)) candidates.push_back(n);
  if (candidates.empty()) {
    DebugExtensions::Log("VORN| No other unlocked preset; preset " + std::to_string(game->PlayerPresetIndex) +
                         " stays");
    return;
  }
  game->PlayerPresetIndex = VornExtensions::GetRandomItem(candidates);
}

void PlayerPresetManager::CreateRandomPlayerPreset(ItemsPanel* itemsPanel) {
  DebugExtensions::Log("VORN| PlayerPresetManager::CreateRandomPlayerPreset");
  // Tested before the pick, or a press during a running placement would change the saved number
  // without laying anything out.
  if (PlacementRuns()) return;
  SetRandomPresetIndex();
  const int index = CurrentPresetIndex();
  const std::optional<PlayerScriptable> preset = GetPresetFromResource(index);
  if (!preset) {
    eng::Log::Warning("VORN| Preset " + std::to_string(index) + " has no asset; nothing is laid out");
    return;
  }
  eng::Log::Info("VORN| Random preset " + std::to_string(index) + " laid out");
  LayOut(*preset, itemsPanel);
}

void PlayerPresetManager::LoadPreset(ItemsPanel* itemsPanel, int levelNo) {
  if (PlacementRuns()) return;
  const std::optional<PlayerScriptable> preset = GetPresetFromResource(levelNo);
  if (!preset) {
    eng::Log::Warning("VORN| Preset " + std::to_string(levelNo) + " has no asset; nothing is laid out");
    return;
  }
  LayOut(*preset, itemsPanel);
}

// All three objects are checked before the first write, so a layout that cannot start leaves the
// old saved build as it was.
void PlayerPresetManager::LayOut(const PlayerScriptable& preset, ItemsPanel* itemsPanel) {
  auto& game = JsonDataSaveLoadManager::GameData;
  PlayerPresetManager* self = Instance();
  GridSystem* grid = GridSystem::Instance();
  if (!game || !self || !grid) {
    eng::Log::Warning("VORN| No saved game, preset manager or build grid; the preset is not laid out");
    return;
  }
  // The routine is handed the card panel but not the preset, so the build has to be in the saved
  // game before it starts.
  game->GridData = preset.PlayerItems;
  self->StartCoroutine(grid->PlaceItemsWithAnimationOnGridRoutine(itemsPanel));
}

void PlayerPresetManager::SetNextPreset(int /*addValue*/) {}

void PlayerPresetManager::IncreasePresetIndex(int increaseValue) {
  auto& game = JsonDataSaveLoadManager::GameData;
  const PlayerPresetManager* self = Instance();
  if (!game || !self) return;
  game->PlayerPresetIndex = std::min(game->UnlockedMaxPresetCount + increaseValue, self->maxIndex);
  game->UnlockedMaxPresetCount = game->PlayerPresetIndex;
}

}  // namespace Vornik::QV
