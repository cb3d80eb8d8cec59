#include "foundation/JsonData.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "foundation/GameManager.hpp"

namespace Vornik {

bool LevelData::IsEnemyCharacterChangeLevel() const { return LevelNO > 5 || GameManager::IsNewGameUnlocked(); }

void BoundSavedNumbers(JsonData& game, std::string_view source) {
  if (!game.CurrentLevelData) return;
  const auto bound = [source](int& number, const char* name, bool inRange) {
    if (inRange) return;
    eng::Log::Warning("VORN| " + std::string(source) + ": CurrentLevelData." + name + " = " + std::to_string(number) +
                      " is out of range; reading 0");
    number = 0;
  };
  LevelData& level = *game.CurrentLevelData;
  bound(level.EnemyDataIndex, "EnemyDataIndex", level.EnemyDataIndex >= 0);
  bound(level.LevelNO, "LevelNO", level.LevelNO >= 0);
  bound(level.ChapterId, "ChapterId", level.ChapterId >= 0 && level.ChapterId < LevelData::kChapterCount);
}

}  // namespace Vornik
