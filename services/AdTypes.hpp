#pragma once
// The advertisement vocabulary: the interstitial placements and the 48 kinds of rewarded
// advertisement. The value names go to the ad service as placement names and to analytics.
#include <string_view>

enum class InterstitialTypes : int { BuilderMenu = 0, WinScreen = 1, MapMenu = 2, BMRandomButton = 3 };

enum class AdRewardType : int {
  UpgradeV2_Lifetime = 0,
  UpgradeV2_Temp = 1,
  ClaimMultiplier = 2,
  ClaimMoneyBag = 3,
  BuilderGetMore = 4,
  BuilderGetPremium = 5,
  Pilot_0 = 6,
  Pilot_1 = 7,
  Pilot_2 = 8,
  Pilot_3 = 9,
  Pilot_4 = 10,
  Pilot_5 = 11,
  Skin_0 = 12,
  Skin_1 = 13,
  Skin_2 = 14,
  Skin_3 = 15,
  Skin_4 = 16,
  Skin_5 = 17,
  UpgradeV1_Attack = 18,
  UpgradeV1_Hp = 19,
  UpgradeV1_Income = 20,
  Other = 21,
  FailedGetMore = 22,
  BonusReward_Pilot_4 = 23,
  BonusReward_Skin_2 = 24,
  BonusReward_Skin_4 = 25,
  Grid_Upgrade = 26,
  Lifetime_Upgrade = 27,
  Percentage_GetNow = 28,
  BonusReward_Pilot_2 = 29,
  BattleDetailGetMore = 30,
  BattleQuestTryAgain = 31,
  BattleQuestPanelUpgrade = 32,
  TryBattleQuestPremiumItem = 33,
  lifetime_upgrade_map_1 = 34,
  lifetime_upgrade_build_1 = 35,
  lifetime_upgrade_popup = 36,
  BattleQuestClaimMultiplier = 37,
  BattleQuestPanelUpgrade_FirstFight = 38,
  lifetime_upgrade_map_2 = 39,
  lifetime_upgrade_build_2 = 40,
  AdditionalDetailGetTwoItems = 41,
  Pilot_6 = 42,
  Pilot_7 = 43,
  Pilot_8 = 44,
  BonusReward_Pilot_6 = 45,
  BonusReward_Pilot_8 = 46,
  XMas_Event_Offer = 47,
};
inline constexpr int kAdRewardTypeCount = 48;

// The value name; "" outside the enum.
std::string_view AdRewardTypeName(AdRewardType type);
std::string_view InterstitialTypeName(InterstitialTypes type);
