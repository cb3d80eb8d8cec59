#include "opponents/EnemyCharacterChanger.hpp"

void EnemyCharacterChanger::ChangeToRandomCharacter() {}

void EnemyCharacterChanger::SetCurrentEnemyICon() {}
