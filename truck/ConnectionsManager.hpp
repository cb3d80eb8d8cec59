#pragma once
// Which parts of a truck still hang on its body: a walk over the joint records of one side that
// starts from the parts touching the body. In a fight the parts it judges cut off die with the
// cause "wrong_placement"; on the build grid the same walk, killing nothing, names the parts the
// grid marks as not connected.
#include <functional>
#include <vector>

#include "foundation/Singleton.hpp"
#include "truck/GameItem.hpp"

// One side's lists. The last five are the working lists of one walk.
struct ConnectionController {
  GameItemList SpecialItems;        // the side's parts taking part, in side order
  GameItemList BodyConnectedItems;  // found joined to the body
  GameItemList CurrentItems;        // named as partners, not (yet) found joined to the body
  GameItemList ConnectedItems;      // walked by the first pass
  GameItemList DestroyableEndConnections;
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

  // The walk alone (public for the grid's check and for tests).
  static void CheckItemsForCorrectConnection(ConnectionController& cc);

 private:
  static void FindTargetItemAddToCurrentItemsList(int id, GameItem& specialItem, ConnectionController& cc);
  static void AddItemToBodyConnectionsList(GameItem* specialItem, ConnectionController& cc);
  static void FindTargetItemAddToDestroyedItemsList(int id, ConnectionController& cc);
};
