/*
 * Turns the A/B group text from a remote-config event into one set of enemy percentages, and
 * applies that set to health and damage amounts on request. The callback writes the static
 * EnemyHPResponse and the two static getters read it, so they need no instance and add no raise
 * while it is empty. Both getters pass their percent to Adjusted, which handles the boss-level
 * exception, the raise and the saved relief in that order.
 */
#include "services/VornFirebaseManager.hpp"

#include "engine/core/Log.hpp"
#include "foundation/DebugExtensions.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "services/LumaroIntegration.hpp"

namespace Vornik::FirebaseSystem {

std::string VornFirebaseEnemyHPResponse::ToString() const {
  return "Health Percent: " + DebugExtensions::Number(enemyHealthPercent) +
         "Damage Percent: " + DebugExtensions::Number(enemyDamagePercent) + "\n" +
         "Seat Health Percent: " + DebugExtensions::Number(enemyBodyHealthPercent) + "\n" +
         "Agression Value: " + DebugExtensions::Number(enemyAgressiveValue) + "\n";
}

void VornFirebaseManager::Awake() {
  // Dropping this owner's listener first keeps a repeated Awake from subscribing twice and
  // handling each event twice.
  LumaroCallbacks::OnRemoteConfigRecived.RemoveListeners(this);
  LumaroCallbacks::OnRemoteConfigRecived.AddListener(
      this, [this](const std::string& group, int test) { LumaroCallbacks_OnRemoteConfigRecived(group, test); });
  Singleton<VornFirebaseManager>::Awake();
}

// The listener captures this, so it must not outlive the object.
void VornFirebaseManager::OnDestroy() { LumaroCallbacks::OnRemoteConfigRecived.RemoveListeners(this); }

void VornFirebaseManager::LumaroCallbacks_OnRemoteConfigRecived(const std::string& ab_group, int ab_test) {
  DebugExtensions::Log("ab_group: " + ab_group + ", ab_test: " + std::to_string(ab_test));
  // A test number of zero or less withdraws the values but leaves isReloadGroupC as it was.
  if (ab_test <= 0) {
    EnemyHPResponse.reset();
    return;
  }
  // These checks run in turn, not as alternatives, so a later match overwrites an earlier one. The
  // search is case-sensitive: the small letters in "cheat" select no group.
  if (ab_group.find('A') != std::string::npos) {
    EnemyHPResponse = enemyHPValuesForGroupA;
    DebugExtensions::Log("Group A Values Setted!");
  }
  if (ab_group.find('B') != std::string::npos) {
    EnemyHPResponse = enemyHPValuesForGroupB;
    DebugExtensions::Log("Group B Values Setted!");
  }
  if (ab_group.find('C') != std::string::npos && !isReloadGroupC) {
    EnemyHPResponse = enemyHPValuesForGroupC;
    DebugExtensions::Log("Group C Values Setted!");
    if (ab_group.find("cheat") != std::string::npos) {
      if (GameManager::Instance()) {
        GameManager::Instance()->ReloadBTNClicked();
      } else {
        eng::Log::Warning("VORN| A remote reload arrived while no level is loaded; nothing to reload");
      }
    }
    isReloadGroupC = true;
  }
}

namespace {

bool IsBossLevel() {
  // Missing save data or a missing current level counts as not a boss level.
  const auto& game = JsonDataSaveLoadManager::GameData;
  return game && game->CurrentLevelData && game->CurrentLevelData->IsBossLevel();
}

// The group's raise by `percent`, then the saved loss relief; what, "Health" or "Damage", names
// the amounts in the developer log.
float Adjusted(float value, float percent, const char* what) {
  if (IsBossLevel()) {
    DebugExtensions::LogError(std::string("Boss ") + what + " Value Returned: " + DebugExtensions::Number(value));
    return value;
  }
  // For 200 with a percent of 60 and a relief of 10: 200 + 120 = 320, lost is 32 and the result is
  // 288. The relief is a share of the raised amount, not of the original one.
  if (VornFirebaseManager::EnemyHPResponse) value = value + value * percent / 100.0f;
  const auto& game = JsonDataSaveLoadManager::GameData;
  if (game) {
    const float lost = value * game->EnemyDecreaseHPPercent / 100.0f;
    value = value - lost;
    DebugExtensions::LogError(std::string("Lost ") + what + " Calculated: " + DebugExtensions::Number(lost) +
                              ", Result " + what + ": " + DebugExtensions::Number(value));
  }
  return value;
}

}  // namespace

float VornFirebaseManager::GetHealthValue(float currentHealth, bool isBody) {
  const float percent = !EnemyHPResponse ? 0
                        : isBody         ? EnemyHPResponse->enemyBodyHealthPercent
                                         : EnemyHPResponse->enemyHealthPercent;
  return Adjusted(currentHealth, percent, "Health");
}

float VornFirebaseManager::GetDamageValue(float currentDamage) {
  return Adjusted(currentDamage, EnemyHPResponse ? EnemyHPResponse->enemyDamagePercent : 0, "Damage");
}

}  // namespace Vornik::FirebaseSystem
