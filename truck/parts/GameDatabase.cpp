/*
 * Answers questions about part types by scanning the loaded tables, and fills those tables from
 * content files. Loading goes in two steps: the registry is read first, and the paths it yields
 * then name each table to read. Catalog lookups log a missing row and answer with an empty string,
 * while the health and damage lookups answer null and leave the miss to the caller.
 */
#include "truck/parts/GameDatabase.hpp"

#include "engine/core/Content.hpp"
#include "engine/core/Log.hpp"

namespace Vornik::QV::Database {

// The pointer leads into gameItemPrefabs, so it holds only until that vector changes or the
// database is loaded again.
const Data::GameItemData* GameItemsScriptable::Find(GameItemTypeEnum type) const {
  for (const auto& row : gameItemPrefabs)
    if (row.gameItemType == type) return &row;
  return nullptr;
}

namespace {

void LogMissingRow(GameItemTypeEnum type) {
  eng::Log::Error("VORN| part catalog has no row for " + std::string(GameItemTypeName(type)) + " (" +
                  std::to_string(static_cast<int>(type)) + ")");
}

}  // namespace

std::string GameItemsScriptable::GetPrefab(GameItemTypeEnum _gameItemType) const {
  if (const auto* row = Find(_gameItemType)) return row->prefab;
  LogMissingRow(_gameItemType);
  return {};
}

std::string GameItemsScriptable::GetName(GameItemTypeEnum _gameItemType) const {
  if (const auto* row = Find(_gameItemType)) return row->itemName;
  LogMissingRow(_gameItemType);
  return {};
}

std::string GameItemsScriptable::GetLevelImage(GameItemTypeEnum _gameItemType, ItemLevelType _itemLevelType) const {
  const auto* row = Find(_gameItemType);
  if (!row) {
    LogMissingRow(_gameItemType);
    return {};
  }
  const int tier = static_cast<int>(_itemLevelType);
  // The tier is used directly as an index, so a row with three icons serves tiers 0 to 2, and tier
  // 3 is logged and gets an empty string.
  if (tier < 0 || tier >= static_cast<int>(row->levelType_Images.size())) {
    eng::Log::Error("VORN| part catalog row " + row->itemName + " has no icon for tier " + std::to_string(tier));
    return {};
  }
  return row->levelType_Images[tier];
}

namespace {

const GameItemValue* FindRow(const std::vector<GameItemValue>& rows, GameItemTypeEnum type) {
  for (const auto& row : rows)
    if (row.GameItemType == type) return &row;
  return nullptr;
}

}  // namespace

const GameItemValue* GameItemsHPDatabase::FindHealth(GameItemTypeEnum type) const { return FindRow(HealthValues, type); }

const GameItemValue* GameItemsHPDatabase::FindDamage(GameItemTypeEnum type) const { return FindRow(DamageValues, type); }

}  // namespace Vornik::QV::Database

namespace Vornik::Database {

namespace {

template <class T>
bool LoadLinked(const std::string& path, T& record, const char* what) {
  if (path.empty()) {
    eng::Log::Error(std::string("VORN| game database links no ") + what);
    return false;
  }
  if (eng::Content::Load(path, record)) return true;
  eng::Log::Error("VORN| could not read " + std::string(what) + " from " + path);
  return false;
}

}  // namespace

// The reset empties tables from an earlier load and restores the default link paths, which serve
// when the registry can't be read.
bool GameDatabase::Load(std::string_view registryPath) {
  *this = GameDatabase();
  if (!eng::Content::Load(registryPath, links))
    eng::Log::Warning("VORN| no game database registry at " + std::string(registryPath) + "; using the default links");
  bool ok = LoadLinked(links.gameItemsDatabase, gameItemsDatabase, "part catalog");
  // LoadLinked stands left of && so that it runs even after an earlier failure; with the order
  // swapped, one bad table would leave the later ones unread and unlogged.
  ok = LoadLinked(links.playerHPDatabase, playerHPDatabase, "player health table") && ok;
  ok = LoadLinked(links.enemyHPDatabase, enemyHPDatabase, "enemy health table") && ok;
  // These two results are dropped. With the default links both paths are empty, so each logs an
  // error while the return value stays as the three part tables left it.
  LoadLinked(links.propsDatabase, propsDatabase, "debris prop table");
  LoadLinked(links.fxPrefabDatabase, fxPrefabDatabase, "effect table");
  return ok;
}

std::shared_ptr<GameDatabase> GameDatabase::Shipped() {
  static std::shared_ptr<GameDatabase> shipped;
  // The pointer is set on the first call whatever Load returned, so a table that failed then stays
  // empty and is not tried again.
  if (!shipped) {
    shipped = std::make_shared<GameDatabase>();
    shipped->Load();
  }
  return shipped;
}

}  // namespace Vornik::Database
