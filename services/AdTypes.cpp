/*
 * Turns ad reward kinds and interstitial placements into their names by using the enum value as a
 * table index.
 */
#include "services/AdTypes.hpp"

namespace {
// The order must follow the enum: value 4 gives "BuilderGetMore". An entry beyond
// kAdRewardTypeCount fails to compile, but a missing one silently leaves an empty name at the end.
constexpr std::string_view kRewardNames[kAdRewardTypeCount] = {
    "UpgradeV2_Lifetime", "UpgradeV2_Temp", "ClaimMultiplier", "ClaimMoneyBag", "BuilderGetMore",
    "BuilderGetPremium", "Pilot_0", "Pilot_1", "Pilot_2", "Pilot_3", "Pilot_4", "Pilot_5", "Skin_0", "Skin_1",
    "Skin_2", "Skin_3", "Skin_4", "Skin_5", "UpgradeV1_Attack", "UpgradeV1_Hp", "UpgradeV1_Income", "Other",
    "FailedGetMore", "BonusReward_Pilot_4", "BonusReward_Skin_2", "BonusReward_Skin_4", "Grid_Upgrade",
    "Lifetime_Upgrade", "Percentage_GetNow", "BonusReward_Pilot_2", "BattleDetailGetMore", "BattleQuestTryAgain",
    "BattleQuestPanelUpgrade", "TryBattleQuestPremiumItem", "lifetime_upgrade_map_1", "lifetime_upgrade_build_1",
    "lifetime_upgrade_popup", "BattleQuestClaimMultiplier", "BattleQuestPanelUpgrade_FirstFight",
    "lifetime_upgrade_map_2", "lifetime_upgrade_build_2", "AdditionalDetailGetTwoItems", "Pilot_6", "Pilot_7",
    "Pilot_8", "BonusReward_Pilot_6", "BonusReward_Pilot_8", "XMas_Event_Offer",
};
constexpr std::string_view kPlacementNames[] = {"BuilderMenu", "WinScreen", "MapMenu", "BMRandomButton"};
}  // namespace

std::string_view AdRewardTypeName(AdRewardType type) {
  const int i = static_cast<int>(type);
  // Values outside the table give an empty view instead of reading past it; the views point at
  // literals and stay valid for the whole run.
  return i >= 0 && i < kAdRewardTypeCount ? kRewardNames[i] : std::string_view{};
}

std::string_view InterstitialTypeName(InterstitialTypes type) {
  const int i = static_cast<int>(type);
  // The 4 is the length of kPlacementNames and must grow with it: 1 gives "WinScreen", 4 an empty
  // view.
  return i >= 0 && i < 4 ? kPlacementNames[i] : std::string_view{};
}
