#include "foundation/JsonData.hpp"

#include "foundation/GameManager.hpp"

namespace Vornik {

bool LevelData::IsEnemyCharacterChangeLevel() const { return LevelNO > 5 || GameManager::IsNewGameUnlocked(); }

}  // namespace Vornik
