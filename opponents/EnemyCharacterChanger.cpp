#include "opponents/EnemyCharacterChanger.hpp"

void EnemyCharacterChanger::ChangeToRandomCharacter() {}

void EnemyCharacterChanger::SetCurrentEnemyICon() {}

void EnemyCharacterChanger::SelectCharacter(CharacterTypeEnum characterType) {
  currentCharacterIndex = static_cast<int>(characterType);
}
