#pragma once
// Which parts of a truck still hang on its body: a search from the body over the joint records of
// one side, each record read both ways. In a fight the parts it judges cut off die with the
// cause "wrong_placement"; on the build grid the same walk, killing nothing, names the parts the
// grid marks as not connected.
#include <functional>
#include <vector>

#include "foundation/Singleton.hpp"
#include "truck/parts/GameItem.hpp"

// One side's lists. The last five are the working lists of one walk.
struct ConnectionController {
  GameItemList SpecialItems;        // the side's parts taking part, in side order
  GameItemList BodyConnectedItems;  // found joined to the body
  GameItemList CurrentItems;        // kept for the record's shape; the search leaves it empty
  GameItemList ConnectedItems;      // the non-body parts the search looked at
  GameItemList DestroyableEndConnections;  // cut-off parts without any record
  GameItemList DestroyedItems;      // the result: cut off
};

class ConnectionsManager : public Vornik::Singleton<ConnectionsManager> {
 public:
  using ConnectionsCallback = std::function<void(ConnectionController&, const GameItemList&)>;

  ConnectionController PlayerConnections;
  ConnectionController EnemyConnections;

  // Fresh lists for both sides: the player's parts, and the enemy's without robot-boss parts.
  void CreateListOfAllSpecialItems();
  void CheckForPlayerConnections();
  void CheckForEnemyConnections();
  // The fight check: the walk, then every part it names dies with its whole health.
  void CheckConnectionsAndUnconnectItems(ConnectionController& connectionController);
  void SetupTempPlayerConnections(const std::vector<GameItem*>& gameItems);
  // The build-mode check: the walk, then callback(PlayerConnections, its result); nothing dies,
  // no list is emptied. Nothing happens with no parts.
  void CheckPlayerConnectionsAndReturnCallback(const ConnectionsCallback& callback);
  // Keeps only the body parts of the player's list and empties its other lists.
  void ResetPlayerConnections();

  // The search alone (public for the grid's check and for tests).
  static void CheckItemsForCorrectConnection(ConnectionController& cc);
};
