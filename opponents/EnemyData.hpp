#pragma once
// The enemy records designers author, one asset per enemy id ("Enemy_Databases/{id}_enemy", and
// the battle quest's "Enemy_Battle/{id}_battle_enemy"), and the record of a built opponent.
#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Json.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "truck/parts/GameItem.hpp"
#include "truck/parts/GameItemTypes.hpp"

namespace Vornik::QV::Truck {
class TruckController;
class WheelController;
}  // namespace Vornik::QV::Truck

// One part of an enemy truck: its type, tier and place inside the truck.
struct EnemyGameItemData {
  GameItemTypeEnum ItemType = GameItemTypeEnum::Body;
  ItemLevelType LevelType = ItemLevelType::Plastic;
  eng::Vector3 GridPoint;           // position inside the truck
  eng::Vector3 LocalEulerRotation;  // degrees
  eng::Vector3 LocalScale = eng::Vector3::one();  // kept for the editor; parts are built at scale 1
};

struct EnemyPrefabData {
  eng::Vector3 StartPoint;
  eng::Vector3 LocalEulerRot;
  eng::Vector3 LocalScale = eng::Vector3::one();
  std::vector<EnemyGameItemData> EnemyGameItems;  // in build order
};

struct EnemyData {
  std::string Name = "Level 0";
  int ID = 0;
  std::string EnemyName = "Master";
  std::string EnemyPrefab;  // the robot boss's template name; empty for a truck opponent
  EnemyPrefabData PrefabData;
  std::string EnemySprite;
  bool IsBossLevel = false;
  bool IsBonusLevel = false;
};

struct EnemyScriptable {
  std::vector<EnemyData> Enemies;  // only the first entry is used
};

// A built opponent.
struct TruckData {
  eng::Handle<eng::Object> Truck;
  eng::Handle<GameItem> Body;
  SharedGameItemList Items = std::make_shared<GameItemList>();
  std::vector<eng::Handle<Vornik::QV::Truck::WheelController>> WheelControllers;
  eng::Handle<Vornik::QV::Truck::TruckController> Controller;
};

QV_FIELDS(EnemyGameItemData, ItemType, LevelType, GridPoint, LocalEulerRotation, LocalScale)
QV_FIELDS(EnemyPrefabData, StartPoint, LocalEulerRot, LocalScale, EnemyGameItems)
QV_FIELDS(EnemyData, Name, ID, EnemyName, EnemyPrefab, PrefabData, EnemySprite, IsBossLevel, IsBonusLevel)
QV_FIELDS(EnemyScriptable, Enemies)
