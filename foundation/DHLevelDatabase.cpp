/*
 * Finds rows by their key and hands out one shared table per side, kept from the first successful
 * read.
 */
#include "foundation/DHLevelDatabase.hpp"

#include <algorithm>

#include "engine/core/Content.hpp"
#include "engine/core/Log.hpp"

namespace Vornik::QV::Database {

const CurrentLevelDHValuePercents* DHLevelDatabase::FindRow(int levelNo) const {
  const auto it = std::find_if(DHValuesPercent.begin(), DHValuesPercent.end(),
                               [levelNo](const CurrentLevelDHValuePercents& row) { return row.LevelNO == levelNo; });
  // The pointer leads into the table's own vector, so it is good only while the table lives and
  // its rows stay unchanged.
  return it == DHValuesPercent.end() ? nullptr : &*it;
}

std::shared_ptr<const DHLevelDatabase> DHLevelDatabase::Shipped(PlayerType side) {
  static std::shared_ptr<const DHLevelDatabase> tables[2];
  // Any side other than Enemy gets the player table.
  const bool enemy = side == PlayerType::Enemy;
  auto& table = tables[enemy ? 1 : 0];
  if (table) return table;
  auto loaded = std::make_shared<DHLevelDatabase>();
  const std::string_view path = enemy ? kEnemyContentPath : kPlayerContentPath;
  if (!eng::Content::Load(path, *loaded)) {
    // Not kept: a content folder set later is read at the next ask.
    eng::Log::Error("VORN| could not read the " + std::string(enemy ? "enemy" : "player") + " level table from " +
                    std::string(path) + "; parts scale by their tier alone");
    // FindRow on this empty table gives null for every key, so callers get a table to ask even
    // after a failed read.
    return std::make_shared<DHLevelDatabase>();
  }
  table = std::move(loaded);
  return table;
}

}  // namespace Vornik::QV::Database
