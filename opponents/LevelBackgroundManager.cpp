/*
 * Switches the stage's scenery and its thorn walls. The arena flag and the chapter index hold the
 * choice; EnableArena and EnableBackground set the flag, then SetBackground brings the scene
 * objects in line with both. A direct change of either field therefore shows only after the next
 * SetBackground call. The thorn methods work on the wall list alone, whatever scenery is shown,
 * and handles whose object is gone are passed over.
 */
#include "opponents/LevelBackgroundManager.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "foundation/DebugExtensions.hpp"
#include "opponents/ThornController.hpp"
#include "progression/BattleQuestManager.hpp"

void LevelBackgroundManager::SetBackground(BackgroundType type) {
  if (type != BackgroundType::Default && !BattleQuestManager::IsQuestEnable) return;
  // With the arena on, -1 matches no position, so the loop hides every background. Otherwise one
  // position matches: of 3 backgrounds with index 1, numbers 0 and 2 go off.
  const int shown = isArenaEnable ? -1 : ShownBackgroundIndex();
  for (size_t i = 0; i < DefaultLevelEnvironmentBackgrounds.size(); ++i)
    if (eng::Object* background = DefaultLevelEnvironmentBackgrounds[i].Get())
      background->SetActive(static_cast<int>(i) == shown);
  if (eng::Object* arena = BossLevelEnvironment.Get()) arena->SetActive(isArenaEnable);
  if (eng::Object* levelPlace = place.Get()) levelPlace->SetActive(true);
  if (isArenaEnable) {
    DebugExtensions::Log("VORN| The stage stands in the arena");
  } else if (const eng::Object* background =
                 shown >= 0 ? DefaultLevelEnvironmentBackgrounds[static_cast<size_t>(shown)].Get() : nullptr) {
    DebugExtensions::Log("VORN| The stage stands before " + background->name);
  }
}

int LevelBackgroundManager::ShownBackgroundIndex() const {
  const int count = static_cast<int>(DefaultLevelEnvironmentBackgrounds.size());
  if (count == 0) return -1;
  if (ActiveEnvironmentIndex >= 0 && ActiveEnvironmentIndex < count) return ActiveEnvironmentIndex;
  // A saved chapter from another version of the map, or a damaged record: the first scenery.
  eng::Log::Warning("VORN| Chapter background " + std::to_string(ActiveEnvironmentIndex) + " is not one of the " +
                    std::to_string(count) + " backgrounds; background 0 is shown");
  return 0;
}

// The flag must be set before the call, because SetBackground reads it to choose the scenery.
void LevelBackgroundManager::EnableArena() {
  isArenaEnable = true;
  SetBackground(BackgroundType::Default);
  for (const auto& handle : DefaultLevelEnvironmentBackgrounds)
    if (eng::Object* background = handle.Get()) background->SetActive(false);
  if (eng::Object* arena = BossLevelEnvironment.Get()) arena->SetActive(true);
}

void LevelBackgroundManager::EnableBackground() {
  isArenaEnable = false;
  SetBackground(BackgroundType::Default);
}

bool LevelBackgroundManager::IsDefaultBackground() const {
  const eng::Object* levelPlace = place.Get();
  return levelPlace && levelPlace->activeSelf();
}

void LevelBackgroundManager::PlayThorn() {
  for (const auto& wall : ThornControllers)
    if (ThornController* thorn = wall.Get()) thorn->Play();
}

// A wall without a rigidbody still gets its disabled look. Hiding comes last, once the look is set
// and logged.
void LevelBackgroundManager::DisableThorn(bool hide) {
  for (const auto& wall : ThornControllers) {
    ThornController* thorn = wall.Get();
    if (!thorn) continue;
    if (eng::Rigidbody* rb = thorn->RB.Get()) {
      rb->SetConstraints(eng::RigidbodyConstraints::FreezeAll);
      rb->SetIsKinematic(true);
    }
    thorn->DisableOnUI();
    DebugExtensions::Log("VORN| " + thorn->gameObject()->name + " stays closed in its disabled look");
    if (hide) thorn->gameObject()->SetActive(false);
  }
}
