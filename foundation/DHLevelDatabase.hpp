#pragma once
// The per-level percent tables of part health and damage, one per side. A row is keyed by a
// number the scaling matches against the level's enemy index (or a fixed key from level 10 on for
// enemy health); each row gives a percent per part type, or one percent for every type. The
// shipped tables are read-only content under content/Databases/.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.hpp"
#include "truck/parts/GameItemTypes.hpp"

namespace Vornik::QV::Database {

// One row of a level table.
struct CurrentLevelDHValuePercents {
  std::string name = "levelNo 0";
  int LevelNO = 0;
  bool IsAllItemsValueChangeSamePercent = false;
  float Percent = 100;
  std::vector<GameItemValue> HealthValues;
  std::vector<GameItemValue> DamageValues;

  void SetLevelName() { name = "levelNo " + std::to_string(LevelNO); }
};
QV_FIELDS(CurrentLevelDHValuePercents, name, LevelNO, IsAllItemsValueChangeSamePercent, Percent, HealthValues,
          DamageValues)

struct DHLevelDatabase {
  static constexpr std::string_view kPlayerContentPath = "Databases/PlayerDHLevels";
  static constexpr std::string_view kEnemyContentPath = "Databases/EnemyDHLevels";

  std::vector<CurrentLevelDHValuePercents> DHValuesPercent;

  // The first row with this key, or none.
  const CurrentLevelDHValuePercents* FindRow(int levelNo) const;

  // The side's shipped table, read on first use and shared for the run; a missing or broken asset
  // is logged and gives an empty table (every part then scales by its tier alone), and is asked
  // for again the next time.
  static std::shared_ptr<const DHLevelDatabase> Shipped(PlayerType side);
};
QV_FIELDS(DHLevelDatabase, DHValuesPercent)

}  // namespace Vornik::QV::Database
