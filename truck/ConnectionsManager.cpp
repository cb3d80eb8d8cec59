/*
 * Decides which parts of a truck are cut off from its body by walking joint records. The first
 * pass floods outwards from parts that touch a body and collects suspects. The second spreads from
 * the suspects to their partners, and a last step takes back whatever the flood reached. The fight
 * check then kills the result and clears the working lists, while the build check hands it to a
 * callback and leaves the lists filled.
 */
#include "truck/ConnectionsManager.hpp"

#include <algorithm>

#include "opponents/EnemyManager.hpp"
#include "truck/PlayerManager.hpp"

namespace {

// Lists hold parts by ConnectionID.
bool Holds(const GameItemList& list, int id) {
  // Parts are matched by ConnectionID, not by address, and emptied handles are skipped.
  return std::any_of(list.begin(), list.end(), [id](const auto& h) { return h && h->ConnectionID == id; });
}
bool Holds(const GameItemList& list, const GameItem& part) { return Holds(list, part.ConnectionID); }

void RemoveOnce(GameItemList& list, const GameItem& part) {
  // Only the first match goes. CurrentItems can hold a part several times, once for each partner
  // that named it, so a part may still be listed afterwards.
  auto it = std::find_if(list.begin(), list.end(), [&part](const auto& h) { return h && h->ConnectionID == part.ConnectionID; });
  if (it != list.end()) list.erase(it);
}

// Searches the side's own parts only. An id that belongs to no listed part gives null, and the
// callers take that as the end of a branch.
GameItem* Find(const ConnectionController& cc, int id) {
  for (const auto& h : cc.SpecialItems)
    if (h && h->ConnectionID == id) return h.Get();
  return nullptr;
}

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
  // Robot-boss parts stay out of the enemy's list, so the walk neither judges nor kills them.
  for (const auto& part : Vornik::QV::Manager::EnemyManager::EnemyItems())
    if (part && !IsRobotBossPart(*part)) EnemyConnections.SpecialItems.push_back(part);
}

void ConnectionsManager::CheckForPlayerConnections() { CheckConnectionsAndUnconnectItems(PlayerConnections); }
void ConnectionsManager::CheckForEnemyConnections() { CheckConnectionsAndUnconnectItems(EnemyConnections); }

void ConnectionsManager::CheckConnectionsAndUnconnectItems(ConnectionController& cc) {
  if (cc.SpecialItems.empty()) return;
  CheckItemsForCorrectConnection(cc);
  // The loop runs over a copy, so it holds whatever DecreaseHealth does to the lists.
  const GameItemList destroyed = cc.DestroyedItems;
  for (const auto& handle : destroyed) {
    GameItem* part = handle.Get();
    if (!part) continue;
    // The damage equals the part's present health, and the part then leaves the side's list so
    // that the next check does not walk it again.
    part->DecreaseHealth("wrong_placement", part->Health, true);
    RemoveOnce(cc.SpecialItems, *part);
  }
  // The next walk reads these lists as its own state. A leftover BodyConnectedItems entry would
  // spare a part that has since been cut off.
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
  // Emptied handles are dropped together with the parts that are not bodies.
  special.erase(std::remove_if(special.begin(), special.end(),
                               [](const auto& h) { return !h || h->Type != GameItemTypeEnum::Body; }),
                special.end());
  EmptyWorkingLists(PlayerConnections);
}

void ConnectionsManager::CheckItemsForCorrectConnection(ConnectionController& cc) {
  // A destroyed part drops out of the lists here; the rest are walked in list order.
  std::erase_if(cc.SpecialItems, [](const auto& h) { return !h; });
  // The walk uses a snapshot taken after the empty handles were removed, which is why the loop can
  // dereference each one without a test.
  const GameItemList special = cc.SpecialItems;

  for (const auto& handle : special) {
    GameItem& p = *handle;
    if (p.Type == GameItemTypeEnum::Body) continue;
    // A part without joint records hangs on nothing, so it is a suspect at once and has no
    // partners to follow.
    if (p.ConnectedJointsList.empty()) {
      cc.DestroyableEndConnections.push_back(handle);
      continue;
    }
    // Read before this part's own partners are followed, since that step can take the part out of
    // CurrentItems again.
    const bool named = Holds(cc.CurrentItems, p);
    if (!Holds(cc.ConnectedItems, p)) cc.ConnectedItems.push_back(handle);
    // A part that an earlier one named is tested through its first record only, and against what
    // the flood has reached so far. The verdict is provisional: a link to the body found later in
    // the list overrules it in the last step.
    if (named) {
      const ConnectedJointsData& first = p.ConnectedJointsList.front();
      bool joined = false;
      if (!cc.BodyConnectedItems.empty()) {
        if (first.idItemB == p.ConnectionID)
          joined = Holds(cc.BodyConnectedItems, first.idItemA);
        else
          joined = first.idItemA == p.ConnectionID && Holds(cc.BodyConnectedItems, first.idItemB);
      }
      if (!joined) cc.DestroyableEndConnections.push_back(handle);
    }
    ForEachPartner(p, [&](int x) { FindTargetItemAddToCurrentItemsList(x, p, cc); });
  }

  const GameItemList ends = cc.DestroyableEndConnections;
  // Spreads the verdict along the joints. With body 1, part 2 on it, and parts 4 and 5 joined only
  // to each other, 4 names 5, 5 becomes a suspect, and this pass adds 4 as its partner. Part 2 is
  // never touched.
  for (const auto& handle : ends) {
    if (!Holds(cc.DestroyedItems, *handle)) cc.DestroyedItems.push_back(handle);
    ForEachPartner(*handle, [&](int x) { FindTargetItemAddToDestroyedItemsList(x, cc); });
  }

  // Takes back early verdicts. In the order 1, 4, 5, 2 with joints 4-5, 5-2 and 2-1, part 5 is a
  // suspect before 2 shows the way to body 1. The flood from 2 then reaches 5 and 4, and all of
  // them are removed here.
  for (const auto& handle : cc.BodyConnectedItems)
    if (handle && Holds(cc.DestroyedItems, *handle)) RemoveOnce(cc.DestroyedItems, *handle);
}

void ConnectionsManager::FindTargetItemAddToCurrentItemsList(int id, GameItem& specialItem, ConnectionController& cc) {
  if (IsRobotBossPart(specialItem)) return;
  GameItem* target = Find(cc, id);
  if (!target) return;
  if (target->Type == GameItemTypeEnum::Body) {
    // The flood starts from the part that touches the body, not from the body; the body itself
    // joins the list as one of that part's partners.
    AddItemToBodyConnectionsList(&specialItem, cc);
    return;
  }
  // A partner that was already walked would not be judged again, so naming it has no use.
  if (Holds(cc.ConnectedItems, *target)) return;
  cc.CurrentItems.emplace_back(target);
}

void ConnectionsManager::AddItemToBodyConnectionsList(GameItem* specialItem, ConnectionController& cc) {
  // The test for parts already listed ends the recursion when joints form a loop, and the null
  // test ends it at ids outside the list.
  if (!specialItem || IsRobotBossPart(*specialItem) || Holds(cc.BodyConnectedItems, *specialItem)) return;
  cc.BodyConnectedItems.emplace_back(specialItem);
  if (Holds(cc.CurrentItems, *specialItem)) RemoveOnce(cc.CurrentItems, *specialItem);
  ForEachPartner(*specialItem, [&](int x) { AddItemToBodyConnectionsList(Find(cc, x), cc); });
}

void ConnectionsManager::FindTargetItemAddToDestroyedItemsList(int id, ConnectionController& cc) {
  if (Holds(cc.DestroyedItems, id)) return;
  GameItem* target = Find(cc, id);
  if (!target) return;
  cc.DestroyedItems.emplace_back(target);
  // A part with a single record has no further partner to spread to beyond the one it was reached
  // through, so the recursion stops there.
  if (target->ConnectedJointsList.size() >= 2)
    ForEachPartner(*target, [&](int y) { FindTargetItemAddToDestroyedItemsList(y, cc); });
}
