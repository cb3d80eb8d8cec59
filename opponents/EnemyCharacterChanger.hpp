#pragma once
// The enemy's pilot and its icon. For now there is no enemy body to seat a pilot in, so the
// operations find nothing to show and only the current pilot is kept; the pilots come with the
// opponents.
#include "foundation/Singleton.hpp"
#include "opponents/CharacterTypes.hpp"

class EnemyCharacterChanger : public Vornik::Singleton<EnemyCharacterChanger> {
 public:
  // The pilot of a map level on the enemy body; nothing without a body that seats one.
  void ChangeToRandomCharacter();
  // Shows the icon of the current pilot; nothing without an icon holder.
  void SetCurrentEnemyICon();
  // The given pilot becomes the current one (shown on the enemy body once there is one).
  void SelectCharacter(CharacterTypeEnum characterType);

  int currentCharacterIndex = 0;
};
