/*
 * Decides which pilot sits in the enemy body and which icon stands for it. The index set by a roll
 * or by the quest is what the icon switch reads, so the pilot has to be chosen before the icons
 * are refreshed. A rolled pilot is kept in storage until its key is deleted.
 */
#include "opponents/EnemyCharacterChanger.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Storage.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "opponents/CharacterSelectSystem.hpp"
#include "opponents/EnemyManager.hpp"

namespace {

constexpr int kCharacterCount = static_cast<int>(CharacterTypeEnum::None);  // 9 pilots

bool IsBonusLevel() {
  const auto& game = Vornik::JsonDataSaveLoadManager::GameData;
  return game && game->CurrentLevelData && game->CurrentLevelData->IsBonusLevel();
}

}  // namespace

CharacterSelectSystem* EnemyCharacterChanger::EnemySeat() {
  GameItem* body = Vornik::GameManager::FirstBody(Vornik::QV::Manager::EnemyManager::EnemyItems());
  return body ? body->GetComponent<CharacterSelectSystem>() : nullptr;
}

// The key holds the character plus one, because a missing key reads as 0 and 0 is also the first
// pilot. Character 3 is stored as 4 and read back as 4 - 1 = 3.
void EnemyCharacterChanger::ChangeToRandomCharacter() {
  CharacterSelectSystem* seat = EnemySeat();
  if (!seat) return;
  int stored = eng::Storage::GetInt(enemyCharacterKey, 0);
  if (stored != 0 && (stored < 1 || stored > kCharacterCount)) {
    eng::Log::Warning("VORN| \"" + std::string(enemyCharacterKey) + "\" holds " + std::to_string(stored) +
                      ", which names no pilot; the enemy pilot is rolled anew");
    stored = 0;
  }
  const int character = stored == 0 ? eng::Random::Range(0, maxCharacterIndex) : stored - 1;
  currentCharacterIndex = character;
  seat->Select(static_cast<CharacterTypeEnum>(character));
  eng::Storage::SetInt(enemyCharacterKey, character + 1);
}

// A body without a seat still updates the index, which the icons need; without a body nothing
// changes.
void EnemyCharacterChanger::SelectCharacter(CharacterTypeEnum characterType) {
  GameItem* body = Vornik::GameManager::FirstBody(Vornik::QV::Manager::EnemyManager::EnemyItems());
  if (!body) return;
  if (auto* seat = body->GetComponent<CharacterSelectSystem>()) seat->Select(characterType);
  currentCharacterIndex = static_cast<int>(characterType);
}

void EnemyCharacterChanger::SetCurrentEnemyICon() {
  for (const auto& handle : characters) {
    eng::Object* holder = handle.Get();
    if (!holder) continue;
    const auto& icons = holder->transform().children();
    for (eng::Transform* icon : icons) icon->gameObject()->SetActive(false);
    if (icons.empty()) continue;
    // The bonus box is the last child: of ten icons it is number 9. Other levels use the pilot's
    // index directly.
    const int shown = IsBonusLevel() ? static_cast<int>(icons.size()) - 1 : currentCharacterIndex;
    if (shown < 0 || shown >= static_cast<int>(icons.size())) {
      eng::Log::Warning("VORN| " + holder->name + " has no enemy icon " + std::to_string(shown) +
                        "; none is shown");
      continue;
    }
    icons[static_cast<size_t>(shown)]->gameObject()->SetActive(true);
  }
}

void EnemyCharacterChanger::DeleteRandomCharacterData() { eng::Storage::DeleteKey(enemyCharacterKey); }
