/*
 * Turns a part type into a live part: the type gives a prefab name from the manager's database,
 * the name selects a world template, and the object made from it must carry a GameItem to be
 * returned.
 */
#include "truck/parts/PartCatalog.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "foundation/GameManager.hpp"
#include "truck/parts/GameDatabase.hpp"
#include "truck/parts/GameItem.hpp"

namespace PartCatalog {

GameItem* Create(GameItemTypeEnum type, eng::Vector3 position, eng::Quaternion rotation, eng::Transform* parent) {
  const std::string typeName(GameItemTypeName(type));
  Vornik::GameManager* manager = Vornik::GameManager::Instance();
  if (!manager || !manager->Database) {
    eng::Log::Error("VORN| no game database to make a " + typeName + " from");
    return nullptr;
  }
  const std::string prefab = manager->Database->GetGameItemsDatabase().GetPrefab(type);
  if (prefab.empty() || !eng::World::HasTemplate(prefab)) {
    eng::Log::Error("VORN| no template for part type " + typeName + " (" + std::to_string(static_cast<int>(type)) + ")");
    return nullptr;
  }
  eng::Object* object = eng::Instantiate(prefab, position, rotation, parent);
  GameItem* item = object ? object->GetComponent<GameItem>() : nullptr;
  if (!item) {
    eng::Log::Error("VORN| template " + prefab + " makes no part");
    // Without this, a template that lacks a GameItem would leave its object in the world while the
    // caller gets only null.
    if (object) eng::Destroy(object);
  }
  return item;
}

}  // namespace PartCatalog
