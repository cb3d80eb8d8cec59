/*
 * Repairs the numbers of a record in place right after it is read, and answers the one level
 * question that depends on the new-game state as well as on the level number.
 */
#include "foundation/JsonData.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "foundation/GameManager.hpp"

namespace Vornik {

bool LevelData::IsEnemyCharacterChangeLevel() const { return LevelNO > 5 || GameManager::IsNewGameUnlocked(); }

void BoundSavedNumbers(JsonData& game, std::string_view source) {
  float& relief = game.EnemyDecreaseHPPercent;
  // The in-range test is negated so that NaN, which fails every comparison, is caught too; it also
  // fails the > test below and so becomes 0. A stored 120 becomes 75, a stored -5 becomes 0.
  if (!(relief >= 0 && relief <= JsonData::kMaxEnemyDecreaseHPPercent)) {
    const float bounded = relief > JsonData::kMaxEnemyDecreaseHPPercent ? JsonData::kMaxEnemyDecreaseHPPercent : 0.0f;
    eng::Log::Warning("VORN| " + std::string(source) + ": EnemyDecreaseHPPercent = " + std::to_string(relief) +
                      " is out of range; reading " + std::to_string(bounded));
    relief = bounded;
  }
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
