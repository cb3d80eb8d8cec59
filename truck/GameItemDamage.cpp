// The part's damage entry and its death. The hit effects, the throw-off, the props and the
// connection test of the side come with part damage; here a death takes the part out of its truck.
#include <algorithm>

#include "engine/core/World.hpp"
#include "engine/physics/Joint.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "foundation/GameManager.hpp"
#include "opponents/Boss1.hpp"
#include "opponents/Boss2.hpp"
#include "opponents/EnemyManager.hpp"
#include "truck/MeshDistort.hpp"
#include "truck/GameItem.hpp"
#include "truck/PlayerManager.hpp"
#include "truck/TruckManager.hpp"

namespace {

constexpr float kDeadPartLifetime = 3;  // seconds of game time a dead part stays on the stage

// Gives null when the side's manager does not exist or its record handle is empty, so callers must
// test the result. Any side other than Enemy is answered with the player's record.
Vornik::QV::Truck::TruckManager* SideRecord(PlayerType side) {
  if (side == PlayerType::Enemy) {
    auto* enemy = Vornik::QV::Manager::EnemyManager::Instance();
    return enemy ? enemy->_TruckManager.Get() : nullptr;
  }
  auto* player = Vornik::QV::Manager::PlayerManager::Instance();
  return player ? player->_TruckManager.Get() : nullptr;
}

// Its own welds and every weld of another part that holds it.
void Unweld(GameItem& part) {
  for (eng::FixedJoint* joint : part.gameObject()->GetComponents<eng::FixedJoint>()) eng::Destroy(joint);
  const eng::Rigidbody* rb = part.Rb.Get();
  // Without a body the walk must not run: comparing with null would also match other parts' welds
  // that have no connected body.
  if (!rb) return;
  // A weld is a component of just one of the two parts it joins, so those that hold this part from
  // the other end are found only by walking the part list.
  GameItem::RefreshList();
  for (const auto& other : GameItem::gameItems) {
    if (!other || other.Get() == &part) continue;
    for (eng::FixedJoint* joint : other->gameObject()->GetComponents<eng::FixedJoint>())
      if (joint->connectedBody() == rb) eng::Destroy(joint);
  }
}

}  // namespace

// Takes health off and, once it is 0 or below, runs the death a single time. With Health 10, a hit
// of 4 leaves 6 and returns; a further hit of 6 gives 0 and kills the part.
void GameItem::DecreaseHealth(const std::string& byItem, float amount, bool /*onVehicleCreate*/) {
  if (IsDie) return;
  Health -= amount;
  if (Health > 0) return;
  // Set before the listeners run, so a callback that damages this part again returns at the first
  // check instead of starting a second death.
  IsDie = true;
  OnItemDead.Invoke();
  RobotBossAndItemDieSystem();
  Unweld(*this);
  if (Vornik::QV::Truck::TruckManager* record = SideRecord(PlayerTYPE)) {
    auto& items = *record->items;
    items.erase(std::remove_if(items.begin(), items.end(), [this](const auto& h) { return h.Get() == this; }),
                items.end());
  }
  Vornik::GameManager* game = Vornik::GameManager::Instance();
  if (game && game->IsFightLive()) {
    // The delayed call holds a handle to the object rather than the part itself, because the
    // object may be destroyed before the wait ends.
    eng::Handle<eng::Object> self(gameObject());
    Vornik::GameManager::StartCallEventCoroutine(eng::WaitForSeconds(kDeadPartLifetime), [self] {
      // The manager and the fight state are looked up again, since either can change during the
      // wait; once the fight is no longer live the object is left to others.
      const Vornik::GameManager* manager = Vornik::GameManager::Instance();
      if (self && manager && manager->IsFightLive()) eng::Destroy(self.Get());
    });
  }
  // Only the death of a Body decides the fight. For the player the killer's name is stored first,
  // so it is already in place when GameOver runs.
  if (Type == GameItemTypeEnum::Body && game) {
    if (PlayerTYPE == PlayerType::Enemy) {
      game->GameCompleted();
    } else {
      game->ReasonOfPlayerDieAnalytics = byItem;
      game->GameOver();
    }
  }
}

// Boss1 is preferred when both bosses are present. A part carrying both flags is first struck from
// the boss's list and then kills the boss.
void GameItem::RobotBossAndItemDieSystem() {
  if (!IsConnectedRobotBossBody && !IsRobotBossBody) return;
  const auto* enemy = Vornik::QV::Manager::EnemyManager::Instance();
  IBoss* boss = nullptr;
  if (enemy && enemy->GetBoss1())
    boss = enemy->GetBoss1();
  else if (enemy && enemy->GetBoss2())
    boss = enemy->GetBoss2();
  if (!boss) return;
  if (IsConnectedRobotBossBody && boss->GetallConnectedItems()) {
    auto& joined = *boss->GetallConnectedItems();
    joined.erase(std::remove_if(joined.begin(), joined.end(), [this](const auto& h) { return h.Get() == this; }),
                 joined.end());
  }
  if (IsRobotBossBody) boss->Die();
}

void GameItem::RepearDistort() {
  MeshDistort* distort = currentDistort.Get();
  // The check for an empty list guards front(), which is undefined on an empty vector.
  if (!distort || distort->distortions.empty()) return;
  distort->distortions.front().enabled = true;
  distort->UpdateDistort();
}
