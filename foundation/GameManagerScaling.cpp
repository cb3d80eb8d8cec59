
#include "foundation/DHLevelDatabase.hpp"
#include "foundation/DebugExtensions.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "opponents/EnemyManager.hpp"
#include "progression/BattleQuestManager.hpp"
#include "services/VornFirebaseManager.hpp"
#include "truck/parts/GameItem.hpp"
#include "truck/driving/PlayerManager.hpp"

// Every step is in 32-bit floats and in this order: the results are compared with hand-made
// figures, and a reordered product can differ in the last digit.

namespace Vornik {

namespace {

using QV::Database::CurrentLevelDHValuePercents;
using QV::Database::DHLevelDatabase;

// The enemy-health row of every level from 10 on.
constexpr int kLateLevelsHealthRow = 10;
// Enemy damage on the first levels of a first game.
constexpr int kFirstLevelsLastLevel = 5;
constexpr float kFirstLevelsDamageFactor = 0.7f;

struct SavedLevel {
  int levelNo = 0;
  int enemyDataIndex = 0;
};

SavedLevel CurrentLevel() {
  const auto& game = JsonDataSaveLoadManager::GameData;
  if (!game || !game->CurrentLevelData) return {};
  return {game->CurrentLevelData->LevelNO, game->CurrentLevelData->EnemyDataIndex};
}

// The side's level table; none without the side's manager, and every part then scales by its
// tier alone.
const DHLevelDatabase* TableOf(PlayerType side) {
  if (side == PlayerType::Enemy) {
    const auto* enemy = QV::Manager::EnemyManager::Instance();
    return enemy ? enemy->DamageHealthValueByLevelNo.get() : nullptr;
  }
  const auto* player = QV::Manager::PlayerManager::Instance();
  return player ? player->DamageHealthValuesByLevelNo.get() : nullptr;
}

const CurrentLevelDHValuePercents* RowOf(PlayerType side, int key) {
  const DHLevelDatabase* table = TableOf(side);
  return table ? table->FindRow(key) : nullptr;
}

// The row's percent for the type; 0 when the row names one percent per type and not this one.
float RowValue(const CurrentLevelDHValuePercents& row, const std::vector<GameItemValue>& values, GameItemTypeEnum type) {
  if (row.IsAllItemsValueChangeSamePercent) return row.Percent;
  for (const GameItemValue& value : values)
    if (value.GameItemType == type) return value.Value;
  return 0;
}

float GetHealthValueFromCurrentLevelDHPercent(const CurrentLevelDHValuePercents& row, GameItemTypeEnum type) {
  return RowValue(row, row.HealthValues, type);
}

float GetDamageValueFromCurrentLevelDHPercent(const CurrentLevelDHValuePercents& row, GameItemTypeEnum type) {
  return RowValue(row, row.DamageValues, type);
}

// A battle-quest opponent's part: its tier raises it and the loss streak eases it, with no table.
float QuestEnemyValue(float value, float T, float D) {
  const float s = T / 100.0f * value + value;
  return s - D / 100.0f * s;
}

}  // namespace

int GameManager::GetPercentByLevelType(ItemLevelType level) {
  // Without a game manager there are no tier percents: every tier counts as the lowest.
  const GameManager* manager = Instance();
  if (!manager) return 0;
  switch (level) {
    case ItemLevelType::Plastic: return manager->plasticLevelAddPercent;
    case ItemLevelType::Iron: return manager->ironLevelAddPercent;
    case ItemLevelType::Gold: return manager->goldLevelAddPercent;
    case ItemLevelType::Diamond: return manager->diamondLevelAddPercent;
  }
  return 0;
}

int GameManager::GetDownGradeMultiplier() {
  const auto& game = JsonDataSaveLoadManager::GameData;
  const int loseStrike = game ? game->CurrentAutoBalance.LoseStrike : 0;
  if (loseStrike == 1) return 20;
  if (loseStrike == 2) return 30;
  if (loseStrike == 3) return 40;
  if (loseStrike > 3) return 60;
  return 0;
}

float GameManager::GetHealthFromUpgrade(float health, const GameItem& gameItem) {
  const bool enemy = gameItem.PlayerTYPE == PlayerType::Enemy;
  const float T = static_cast<float>(GetPercentByLevelType(gameItem.ItemLevelTYPE));
  const float D = static_cast<float>(GetDownGradeMultiplier());
  if (enemy && BattleQuestManager::IsQuestEnable) return QuestEnemyValue(health, T, D);

  const SavedLevel level = CurrentLevel();
  const int key = enemy && level.levelNo > 9 ? kLateLevelsHealthRow : level.enemyDataIndex;
  if (const CurrentLevelDHValuePercents* row = RowOf(gameItem.PlayerTYPE, key)) {
    const float v = GetHealthValueFromCurrentLevelDHPercent(*row, gameItem.Type);
    const float b = v * health / 100.0f;
    return b + b * (T / 100.0f);
  }
  const float s = T / 100.0f * health + health;
  if (!enemy) return s;
  return s + s * (D / -100.0f);
}

float GameManager::GetDamageFromUpgrade(float damage, const GameItem& gameItem) {
  const bool enemy = gameItem.PlayerTYPE == PlayerType::Enemy;
  const float T = static_cast<float>(GetPercentByLevelType(gameItem.ItemLevelTYPE));
  const float D = static_cast<float>(GetDownGradeMultiplier());
  if (enemy && BattleQuestManager::IsQuestEnable) return QuestEnemyValue(damage, T, D);

  const SavedLevel level = CurrentLevel();
  float c = 0;
  if (const CurrentLevelDHValuePercents* row = RowOf(gameItem.PlayerTYPE, level.enemyDataIndex)) {
    const float v = GetDamageValueFromCurrentLevelDHPercent(*row, gameItem.Type);
    const float b = v * damage / 100.0f;
    c = b + b * (T / 100.0f);
    if (!enemy) return c;
  } else {
    c = T / 100.0f * damage + damage;
    if (!enemy) return c;
    c = c - c * D / 100.0f;
    if (level.levelNo <= kFirstLevelsLastLevel && !IsNewGameUnlocked()) c = c * kFirstLevelsDamageFactor;
  }
  DebugExtensions::Log("Damage: " + DebugExtensions::Number(c));
  c = FirebaseSystem::VornFirebaseManager::GetDamageValue(c);
  DebugExtensions::Log("Damage value from Firebase: " + DebugExtensions::Number(c));
  return c;
}

}  // namespace Vornik
