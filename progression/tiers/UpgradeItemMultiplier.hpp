#pragma once
// A price ladder by tier: each tier's multiplier of the level reward. Nothing in the game asks
// for these prices; designers keep them beside the lifetime steps.
#include <vector>

#include "truck/parts/GameItemTypes.hpp"

struct UpgradeItemMultiplierValue {
  ItemLevelType LevelType = ItemLevelType::Plastic;
  float MultiplierValue = 0;
};

struct UpgradeItemMultiplier {
  std::vector<UpgradeItemMultiplierValue> multiplierValues;

  // The first entry of the tier: its multiplier times rewardCoin, rounded to the nearest whole
  // coin with halves to even; 0 when no entry has the tier.
  int GetPrice(ItemLevelType levelType, int rewardCoin) const;
};
