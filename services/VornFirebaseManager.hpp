#pragma once
// The remote enemy-strength values: the publisher's A/B group text picks one set of values for
// the run, which raises the health and damage of enemy parts outside boss levels; the saved
// loss relief then lowers them.
#include <optional>
#include <string>

#include "foundation/Singleton.hpp"

namespace Vornik::FirebaseSystem {

// One group's enemy balance values.
struct VornFirebaseEnemyHPResponse {
  float enemyAgressiveValue = 0;
  float enemyHealthPercent = 0;
  float enemyDamagePercent = 0;
  float enemyBodyHealthPercent = 0;
  bool skipRobotBoss = false;

  VornFirebaseEnemyHPResponse() = default;
  VornFirebaseEnemyHPResponse(float healthPercent, float damagePercent)
      : enemyHealthPercent(healthPercent), enemyDamagePercent(damagePercent) {}

  float GetEnemyHealthPercent() const { return enemyHealthPercent; }
  float GetEnemyDamagePercent() const { return enemyDamagePercent; }
  float GetEnemyAgressiveValue() const { return enemyAgressiveValue; }
  float GetEnemyBodyHealthPercent() const { return enemyBodyHealthPercent; }
  bool IsSkipRobotBoss() const { return skipRobotBoss; }

  // "Health Percent: 60Damage Percent: 40\nSeat Health Percent: 0\nAgression Value: 0\n".
  std::string ToString() const;
};

class VornFirebaseManager : public Vornik::Singleton<VornFirebaseManager> {
 public:
  // The values in force for the run; none means no adjustment by group.
  static inline std::optional<VornFirebaseEnemyHPResponse> EnemyHPResponse;
  // Group C has been applied in this run.
  static inline bool isReloadGroupC = false;

  VornFirebaseEnemyHPResponse enemyHPValuesForGroupA{60, 40};
  VornFirebaseEnemyHPResponse enemyHPValuesForGroupB{30, 20};
  VornFirebaseEnemyHPResponse enemyHPValuesForGroupC{0, 0};

  // Capital A, B, C in the group text select the groups (B over A; C once per run). "cheat" with
  // group C reloads the level, when a level is loaded; otherwise the reload is skipped.
  void LumaroCallbacks_OnRemoteConfigRecived(const std::string& ab_group, int ab_test);

  // An enemy part's health or damage after the group's raise and the loss relief; unchanged on a
  // boss level. A body is raised by the group's body percent.
  static float GetHealthValue(float currentHealth, bool isBody);
  static float GetDamageValue(float currentDamage);

  void OnDestroy() override;

 protected:
  void Awake() override;
};

}  // namespace Vornik::FirebaseSystem
