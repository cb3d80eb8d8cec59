#pragma once
// Content about part types that is not in the parts: the part catalog (display name, object
// template and tier icons of each type) and the two side tables of base health and damage, all
// reached through the registry GameDatabase that the game manager holds in its Database field.
// The assets are read-only JSON content under content/Databases/.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.hpp"
#include "screens/effects/EffectLookups.hpp"
#include "truck/parts/GameItemTypes.hpp"

namespace Vornik::QV::Database::Data {

// One catalog row. One template serves all four tiers: whoever makes a part sets its tier.
struct GameItemData {
  std::string itemName;                               // display name
  GameItemTypeEnum gameItemType = GameItemTypeEnum::Body;
  std::string prefab;                                 // name of the registered object template
  std::vector<std::string> levelType_Images;          // icon per tier, indexed by the tier's number

  const std::string& ItemName() const { return itemName; }
  GameItemTypeEnum GameItemType() const { return gameItemType; }
  const std::string& Prefab() const { return prefab; }
  const std::vector<std::string>& LevelTypeImages() const { return levelType_Images; }
};
QV_FIELDS(GameItemData, itemName, gameItemType, prefab, levelType_Images)

}  // namespace Vornik::QV::Database::Data

namespace Vornik::QV::Database {

// The part catalog. Every lookup takes the first row of the type; a type without a row answers
// "" (and logs), which the shipped content never lets happen.
struct GameItemsScriptable {
  std::vector<Data::GameItemData> gameItemPrefabs;

  const Data::GameItemData* Find(GameItemTypeEnum type) const;
  std::string GetPrefab(GameItemTypeEnum _gameItemType) const;
  std::string GetName(GameItemTypeEnum _gameItemType) const;
  std::string GetLevelImage(GameItemTypeEnum _gameItemType, ItemLevelType _itemLevelType) const;
};
QV_FIELDS(GameItemsScriptable, gameItemPrefabs)

// Base health of each part type and base damage of each weapon type, for one side.
struct GameItemsHPDatabase {
  float percent = 10;  // kept with the asset; nothing reads it
  std::vector<GameItemValue> HealthValues;
  std::vector<GameItemValue> DamageValues;

  // First row of the type, or none.
  const GameItemValue* FindHealth(GameItemTypeEnum type) const;
  const GameItemValue* FindDamage(GameItemTypeEnum type) const;
};
QV_FIELDS(GameItemsHPDatabase, percent, HealthValues, DamageValues)

}  // namespace Vornik::QV::Database

namespace Vornik::Database {

// The registry: content paths of the linked assets, as stored in content/Databases/GameDatabase.json.
struct GameDatabaseLinks {
  std::string gameItemsDatabase = "Databases/GameItems";
  std::string playerHPDatabase = "Databases/PlayerHP";
  std::string enemyHPDatabase = "Databases/EnemyHP";
  std::string bossMovementData;
  std::string propsDatabase;
  std::string fxPrefabDatabase;
  std::string popupUpgradeButtonsDatabase;
};
QV_FIELDS(GameDatabaseLinks, gameItemsDatabase, playerHPDatabase, enemyHPDatabase, bossMovementData,
          propsDatabase, fxPrefabDatabase, popupUpgradeButtonsDatabase)

class GameDatabase {
 public:
  static constexpr std::string_view kContentPath = "Databases/GameDatabase";

  // Reads the registry and the assets it links. A missing or broken asset is logged and left
  // empty; false when any of the three part tables could not be read. Without the effect tables
  // dying parts fly off whole and debris bursts without its explosion.
  bool Load(std::string_view registryPath = kContentPath);
  // The shipped content, loaded on first use and shared for the rest of the run (content is
  // read-only, so every scene load may keep the same copy).
  static std::shared_ptr<GameDatabase> Shipped();

  const QV::Database::GameItemsScriptable& GetGameItemsDatabase() const { return gameItemsDatabase; }
  const QV::Database::GameItemsHPDatabase& GetPlayerHPDatabase() const { return playerHPDatabase; }
  const QV::Database::GameItemsHPDatabase& GetEnemyHPDatabase() const { return enemyHPDatabase; }
  // The side's table.
  const QV::Database::GameItemsHPDatabase& GetHPDatabase(PlayerType side) const {
    return side == PlayerType::Enemy ? enemyHPDatabase : playerHPDatabase;
  }
  const GameDatabaseLinks& Links() const { return links; }

  GameDatabaseLinks links;
  QV::Database::GameItemsScriptable gameItemsDatabase;
  QV::Database::GameItemsHPDatabase playerHPDatabase;
  QV::Database::GameItemsHPDatabase enemyHPDatabase;
  Props::PropsScriptable propsDatabase;
  Props::ParticlFXScriptable fxPrefabDatabase;
};

}  // namespace Vornik::Database
