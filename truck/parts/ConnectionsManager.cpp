#include "truck/parts/ConnectionsManager.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "opponents/EnemyManager.hpp"
#include "truck/driving/PlayerManager.hpp"

namespace {

bool IsRobotBossPart(const GameItem& part) { return part.IsRobotBossBody || part.IsConnectedRobotBossBody; }

// The partner ids of a part's records: both ends are tested, so a record naming the part twice
// yields two ids.
template <class Fn>
void ForEachPartner(const GameItem& part, Fn&& fn) {
  // A copy: the walk may change nothing in the records, but a callee must not see them move.
  const std::vector<ConnectedJointsData> records = part.ConnectedJointsList;
  for (const ConnectedJointsData& record : records) {
    if (record.idItemA == part.ConnectionID) fn(record.idItemB);
    if (record.idItemB == part.ConnectionID) fn(record.idItemA);
  }
}

void EmptyWorkingLists(ConnectionController& cc) {
  cc.BodyConnectedItems.clear();
  cc.CurrentItems.clear();
  cc.ConnectedItems.clear();
  cc.DestroyableEndConnections.clear();
  cc.DestroyedItems.clear();
}

}  // namespace

void ConnectionsManager::CreateListOfAllSpecialItems() {
  PlayerConnections = ConnectionController();
  EnemyConnections = ConnectionController();
  for (const auto& part : Vornik::QV::Manager::PlayerManager::PlayerItems())
    if (part) PlayerConnections.SpecialItems.push_back(part);
  for (const auto& part : Vornik::QV::Manager::EnemyManager::EnemyItems())
    if (part && !IsRobotBossPart(*part)) EnemyConnections.SpecialItems.push_back(part);
}

void ConnectionsManager::CheckForPlayerConnections() { CheckConnectionsAndUnconnectItems(PlayerConnections); }
void ConnectionsManager::CheckForEnemyConnections() { CheckConnectionsAndUnconnectItems(EnemyConnections); }

void ConnectionsManager::CheckConnectionsAndUnconnectItems(ConnectionController& cc) {
  if (cc.SpecialItems.empty()) return;
  CheckItemsForCorrectConnection(cc);
  const GameItemList destroyed = cc.DestroyedItems;
  std::unordered_map<int, int> leaving;  // per id, how many of its first parts leave the list
  for (const auto& handle : destroyed) {
    GameItem* part = handle.Get();
    if (!part) continue;
    part->DecreaseHealth("wrong_placement", part->Health, true);
    ++leaving[part->ConnectionID];
  }
  std::erase_if(cc.SpecialItems, [&leaving](const auto& h) {
    if (!h) return false;
    const auto it = leaving.find(h->ConnectionID);
    if (it == leaving.end() || it->second == 0) return false;
    --it->second;
    return true;
  });
  EmptyWorkingLists(cc);
}

void ConnectionsManager::SetupTempPlayerConnections(const std::vector<GameItem*>& gameItems) {
  PlayerConnections = ConnectionController();
  for (GameItem* part : gameItems)
    if (part) PlayerConnections.SpecialItems.emplace_back(part);
}

void ConnectionsManager::CheckPlayerConnectionsAndReturnCallback(const ConnectionsCallback& callback) {
  if (PlayerConnections.SpecialItems.empty()) return;
  CheckItemsForCorrectConnection(PlayerConnections);
  if (callback) callback(PlayerConnections, PlayerConnections.DestroyedItems);
}

void ConnectionsManager::ResetPlayerConnections() {
  auto& special = PlayerConnections.SpecialItems;
  special.erase(std::remove_if(special.begin(), special.end(),
                               [](const auto& h) { return !h || h->Type != GameItemTypeEnum::Body; }),
                special.end());
  EmptyWorkingLists(PlayerConnections);
}

void ConnectionsManager::CheckItemsForCorrectConnection(ConnectionController& cc) {
  // A destroyed part drops out of the lists here; the rest are walked in list order.
  std::erase_if(cc.SpecialItems, [](const auto& h) { return !h; });
  EmptyWorkingLists(cc);

  // What hangs on the body: every part a chain of records reaches from a body part, each record
  // read both ways (the part whose connector met, and the part it met). Dead parts and robot-boss
  // parts carry nothing. Reachability does not depend on the order of the list. Every look-up is
  // by table, so a truck of any size is walked in time linear in its parts and records.
  auto conducts = [](const GameItem& part) { return !part.IsDie && !IsRobotBossPart(part); };
  std::unordered_map<int, GameItem*> byId;  // the first part of each id, as the lists count them
  byId.reserve(cc.SpecialItems.size());
  for (const auto& handle : cc.SpecialItems) byId.try_emplace(handle->ConnectionID, handle.Get());
  std::unordered_map<const GameItem*, std::vector<GameItem*>> neighbours;
  for (const auto& handle : cc.SpecialItems) {
    GameItem& part = *handle;
    if (!conducts(part)) continue;
    ForEachPartner(part, [&](int id) {
      const auto found = byId.find(id);
      GameItem* other = found == byId.end() ? nullptr : found->second;
      if (!other || other == &part || !conducts(*other)) return;
      neighbours[&part].push_back(other);
      neighbours[other].push_back(&part);
    });
  }
  std::unordered_set<int> reached;  // ids joined to the body
  std::vector<GameItem*> frontier;
  for (const auto& handle : cc.SpecialItems)
    if (handle->Type == GameItemTypeEnum::Body && conducts(*handle)) {
      cc.BodyConnectedItems.push_back(handle);
      reached.insert(handle->ConnectionID);
      frontier.push_back(handle.Get());
    }
  while (!frontier.empty()) {
    GameItem* part = frontier.back();
    frontier.pop_back();
    const auto found = neighbours.find(part);
    if (found == neighbours.end()) continue;
    for (GameItem* next : found->second) {
      if (!reached.insert(next->ConnectionID).second) continue;
      cc.BodyConnectedItems.emplace_back(next);
      frontier.push_back(next);
    }
  }

  for (const auto& handle : cc.SpecialItems) {
    GameItem& part = *handle;
    if (part.Type == GameItemTypeEnum::Body || IsRobotBossPart(part)) continue;
    cc.ConnectedItems.push_back(handle);
    if (reached.count(part.ConnectionID)) continue;
    if (part.ConnectedJointsList.empty()) cc.DestroyableEndConnections.push_back(handle);
    cc.DestroyedItems.push_back(handle);
  }
}
