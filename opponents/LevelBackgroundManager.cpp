#include "opponents/LevelBackgroundManager.hpp"

#include "engine/physics/Rigidbody.hpp"
#include "opponents/ThornController.hpp"
#include "progression/BattleQuestManager.hpp"

void LevelBackgroundManager::SetBackground(BackgroundType type) {
  if (type != BackgroundType::Default && !BattleQuestManager::IsQuestEnable) return;
  for (size_t i = 0; i < DefaultLevelEnvironmentBackgrounds.size(); ++i)
    if (eng::Object* background = DefaultLevelEnvironmentBackgrounds[i].Get())
      background->SetActive(!isArenaEnable && static_cast<int>(i) == ActiveEnvironmentIndex);
  if (eng::Object* arena = BossLevelEnvironment.Get()) arena->SetActive(isArenaEnable);
  if (eng::Object* levelPlace = place.Get()) levelPlace->SetActive(true);
}

void LevelBackgroundManager::EnableArena() {
  isArenaEnable = true;
  SetBackground(BackgroundType::Default);
}

void LevelBackgroundManager::PlayThorn() {
  for (const auto& wall : ThornControllers)
    if (ThornController* thorn = wall.Get()) thorn->Play();
}

void LevelBackgroundManager::DisableThorn(bool hide) {
  for (const auto& wall : ThornControllers) {
    ThornController* thorn = wall.Get();
    if (!thorn) continue;
    if (eng::Rigidbody* rb = thorn->RB.Get()) {
      rb->SetConstraints(eng::RigidbodyConstraints::FreezeAll);
      rb->SetIsKinematic(true);
    }
    thorn->DisableOnUI();
    if (hide) thorn->gameObject()->SetActive(false);
  }
}
