#include "services/VornFirebaseManager.hpp"

#include "engine/core/Log.hpp"
#include "foundation/DebugExtensions.hpp"
#include "foundation/GameManager.hpp"
#include "services/LumaroIntegration.hpp"

namespace Vornik::FirebaseSystem {

void VornFirebaseManager::Awake() {
  LumaroCallbacks::OnRemoteConfigRecived.RemoveListeners(this);
  LumaroCallbacks::OnRemoteConfigRecived.AddListener(
      this, [this](const std::string& group, int test) { LumaroCallbacks_OnRemoteConfigRecived(group, test); });
  Singleton<VornFirebaseManager>::Awake();
}

void VornFirebaseManager::OnDestroy() { LumaroCallbacks::OnRemoteConfigRecived.RemoveListeners(this); }

void VornFirebaseManager::LumaroCallbacks_OnRemoteConfigRecived(const std::string& ab_group, int ab_test) {
  DebugExtensions::Log("ab_group: " + ab_group + ", ab_test: " + std::to_string(ab_test));
  if (ab_test <= 0) {
    EnemyHPResponse.reset();
    return;
  }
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

}  // namespace Vornik::FirebaseSystem
