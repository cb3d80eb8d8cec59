/*
 * Answers what other code asks about the quest: a stored flag for the upgrade panel's first
 * opening, and the opponent and pilot that battleCount picks from two parallel lists. Each lookup
 * checks the index against its own list, so an unfilled day or lists of unequal length give a
 * default value instead of a read out of range. The set-up calls are empty, and the advertisement
 * and win-menu calls write a log line.
 */
#include "progression/BattleQuestManager.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Storage.hpp"
#include "foundation/DebugExtensions.hpp"

void BattleQuestManager::Load() {}

void BattleQuestManager::SetPlayerCharacter() {}

void BattleQuestManager::SetCharacters() {}

bool BattleQuestManager::IsUpgradePanelOpenedFirsttime() {
  // Only a stored 5 counts as opened; an absent key reads as 0.
  return eng::Storage::GetInt(kUpgradePanelOpenedFirstTimeKey, 0) == 5;
}

void BattleQuestManager::SetUpgradePanelOpenedFirsttime(bool opened) {
  if (opened) {
    // Without an instance the one-shot marks are skipped, but the stored flag below is still
    // written. Passing false leaves marks already raised as they are.
    if (BattleQuestManager* quest = Instance()) {
      quest->IsFightButtonOpenUpgradePanelAdOffer = true;
      quest->IsFightButtonOpenFirstFightUpgradePanelSendAnalytics = true;
    }
  }
  eng::Storage::SetInt(kUpgradePanelOpenedFirstTimeKey, opened ? 5 : 0);
}

void BattleQuestManager::SetUpgradeButtonRewardType(bool isFirstFight) {
  upgradeButtonRewardType =
      isFirstFight ? AdRewardType::BattleQuestPanelUpgrade_FirstFight : AdRewardType::BattleQuestPanelUpgrade;
}

EnemyData BattleQuestManager::GetCurrentEnemyData() const {
  // With three entries, battleCount 0 to 2 picks one, and 3 falls through to the warning.
  if (battleCount >= 0 && battleCount < static_cast<int>(battleEnemies.size()))
    return battleEnemies[static_cast<size_t>(battleCount)];
  eng::Log::Warning("VORN| The battle quest has no opponent for battle " + std::to_string(battleCount) +
                    "; a new enemy record stands in");
  return {};
}

CharacterTypeEnum BattleQuestManager::GetCharacter() const {
  if (battleCount >= 0 && battleCount < static_cast<int>(battleCharacters.size()))
    return battleCharacters[static_cast<size_t>(battleCount)];
  return CharacterTypeEnum::None;
}

void BattleQuestManager::OpenBattleWinMenu() { DebugExtensions::Log("VORN| BattleQuestManager::OpenBattleWinMenu"); }

eng::Vector3 BattleQuestManager::GetPrizeMoneyBagPosition() const {
  DebugExtensions::Log("VORN| BattleQuestManager::GetPrizeMoneyBagPosition: no prize images yet; the origin stands in");
  return eng::Vector3::zero();
}

void BattleQuestManager::OnGetmoreAdCompleted() { DebugExtensions::Log("VORN| BattleQuestManager::OnGetmoreAdCompleted"); }

void BattleQuestManager::BattleLost_AdCompleted() {
  DebugExtensions::Log("VORN| BattleQuestManager::BattleLost_AdCompleted");
}

void BattleQuestManager::Upgrade_AdCompleted(bool isFirstFight) {
  DebugExtensions::Log(std::string("VORN| BattleQuestManager::Upgrade_AdCompleted isFirstFight: ") +
                       (isFirstFight ? "true" : "false"));
}
