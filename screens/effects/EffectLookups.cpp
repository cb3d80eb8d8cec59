/*
 * Scans the table from the top on each call, so row order decides between duplicates, and returns
 * the name as an independent copy.
 */
#include "screens/effects/EffectLookups.hpp"

namespace Vornik::Props {

std::string PropsScriptable::GetPropPrefab(GameItemTypeEnum itemType) const {
  for (const PropPrefabData& row : propPrefabs)
    if (row.ItemType == itemType) return row.Prefab;
  return {};
}

std::string ParticlFXScriptable::GetFXPrefab(ParticleFXType fxType) const {
  for (const ParticleFXPrefabData& row : fxList)
    if (row.FXType == fxType) return row.FXPrefab;
  return {};
}

}  // namespace Vornik::Props
