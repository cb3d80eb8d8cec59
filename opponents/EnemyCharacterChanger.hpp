#pragma once
// The enemy's pilot: rolled per map level and kept under "Enemy_Character_Key" across the
// level's retries until it is won, or given by the battle quest; and its icon on the build and
// fight screens' enemy panels.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "foundation/Singleton.hpp"
#include "opponents/CharacterTypes.hpp"

class CharacterSelectSystem;

class EnemyCharacterChanger : public Vornik::Singleton<EnemyCharacterChanger> {
 public:
  static constexpr const char* enemyCharacterKey = "Enemy_Character_Key";

  // The icon holders, one per screen panel: child i shows character i, the last child the bonus
  // box of a bonus level.
  std::vector<eng::Handle<eng::Object>> characters;
  int maxCharacterIndex = 6;  // pilots rolled: 0 .. maxCharacterIndex - 1
  int currentCharacterIndex = 0;

  // The pilot of a map level on the enemy body: the stored one, else a new roll that is stored.
  // A stored value naming no character (outside 1 to 9) is logged and rolled anew. Nothing
  // without an enemy body that seats pilots (a robot boss).
  void ChangeToRandomCharacter();
  // The battle quest's pilot on the enemy body; it becomes the current one in any case.
  void SelectCharacter(CharacterTypeEnum characterType);
  // Every holder shows the current pilot's icon only, or on a bonus level the bonus box's. An
  // index without an icon shows none (logged).
  void SetCurrentEnemyICon();
  // The next map level rolls a new pilot.
  static void DeleteRandomCharacterData();

 private:
  static CharacterSelectSystem* EnemySeat();
};
