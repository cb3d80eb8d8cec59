/*
 * Looks up a tier's multiplier and turns it into a whole coin price.
 */
#include "progression/tiers/UpgradeItemMultiplier.hpp"

#include <cfenv>
#include <cmath>

int UpgradeItemMultiplier::GetPrice(ItemLevelType levelType, int rewardCoin) const {
  for (const UpgradeItemMultiplierValue& value : multiplierValues) {
    if (value.LevelType != levelType) continue;
    // Halves to even, whatever rounding mode the process runs in.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    // nearbyint follows the current rounding mode, hence the switch around it: 0.5 times 5 is 2.5
    // and gives 2, while 1.5 times 5 is 7.5 and gives 8.
    const double price = std::nearbyint(value.MultiplierValue * static_cast<float>(rewardCoin));
    std::fesetround(saved);
    return static_cast<int>(price);
  }
  return 0;
}
