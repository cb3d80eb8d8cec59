/*
 * Works out the tier cap from the level number and new game+ alone, keeping no state, and checks
 * single tiers against it or against the known range.
 */
#include "progression/tiers/TierCap.hpp"

namespace TierCap {

namespace {
constexpr int kIronCapLastLevel = 5;
constexpr int kGoldCapLastLevel = 10;
}  // namespace

ItemLevelType MaxLevelType(int levelNo, bool newGamePlus) {
  if (newGamePlus || levelNo > kGoldCapLastLevel) return ItemLevelType::Diamond;
  return levelNo > kIronCapLastLevel ? ItemLevelType::Gold : ItemLevelType::Iron;
}

bool IsNextLevelAvailable(ItemLevelType current, int levelNo, bool newGamePlus) {
  if (current == ItemLevelType::Diamond) return true;
  // At level 7 the cap is Gold, so Iron may step up but Gold may not.
  return static_cast<int>(current) < static_cast<int>(MaxLevelType(levelNo, newGamePlus));
}

bool IsKnownTier(ItemLevelType tier) {
  const int value = static_cast<int>(tier);
  return value >= 0 && value < kItemLevelTypeCount;
}

}  // namespace TierCap
