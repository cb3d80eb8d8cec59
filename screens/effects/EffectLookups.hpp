#pragma once
// The two effect tables of the content registry: part type -> debris prop template, and effect
// kind -> particle-effect template. Read-only JSON content under content/Databases/, linked from
// the registry's "propsDatabase" and "fxPrefabDatabase". Every lookup takes the first row of the
// type or kind and answers "" when no row lists it.
#include <string>
#include <vector>

#include "engine/core/Json.hpp"
#include "truck/parts/GameItemTypes.hpp"

namespace Vornik::Props {

struct PropPrefabData {
  GameItemTypeEnum ItemType = GameItemTypeEnum::Body;
  std::string Prefab;  // name of a registered template whose root carries a PropItem
};
QV_FIELDS(PropPrefabData, ItemType, Prefab)

struct PropsScriptable {
  std::vector<PropPrefabData> propPrefabs;

  std::string GetPropPrefab(GameItemTypeEnum itemType) const;
};
QV_FIELDS(PropsScriptable, propPrefabs)

enum class ParticleFXType { None = 0, Explosion = 1 };

struct ParticleFXPrefabData {
  ParticleFXType FXType = ParticleFXType::None;
  std::string FXPrefab;  // name of a registered particle-effect template
};
QV_FIELDS(ParticleFXPrefabData, FXType, FXPrefab)

struct ParticlFXScriptable {
  std::vector<ParticleFXPrefabData> fxList;

  std::string GetFXPrefab(ParticleFXType fxType) const;
};
QV_FIELDS(ParticlFXScriptable, fxList)

}  // namespace Vornik::Props
