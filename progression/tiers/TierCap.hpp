#pragma once
// The tier cap by level: a first game reaches Iron up to level 5, Gold up to level 10 and Diamond
// from level 11; new game+ reaches Diamond everywhere.
#include "truck/parts/GameItemTypes.hpp"

namespace TierCap {

ItemLevelType MaxLevelType(int levelNo, bool newGamePlus);
// Whether the cap lets a part type at tier `current` take its next step (Diamond gives true: the
// sellers show it as finished by other means).
bool IsNextLevelAvailable(ItemLevelType current, int levelNo, bool newGamePlus);
// Whether a saved tier is one of the four.
bool IsKnownTier(ItemLevelType tier);

}  // namespace TierCap
