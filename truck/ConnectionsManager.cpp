#include "truck/ConnectionsManager.hpp"

void ConnectionsManager::CreateListOfAllSpecialItems() {}
void ConnectionsManager::CheckForPlayerConnections() { CheckConnectionsAndUnconnectItems(PlayerConnections); }
void ConnectionsManager::CheckForEnemyConnections() { CheckConnectionsAndUnconnectItems(EnemyConnections); }
void ConnectionsManager::CheckConnectionsAndUnconnectItems(ConnectionController&) {}
void ConnectionsManager::SetupTempPlayerConnections(const std::vector<GameItem*>&) {}
void ConnectionsManager::CheckPlayerConnectionsAndReturnCallback(const ConnectionsCallback&) {}
void ConnectionsManager::ResetPlayerConnections() {}
void ConnectionsManager::CheckItemsForCorrectConnection(ConnectionController&) {}
void ConnectionsManager::FindTargetItemAddToCurrentItemsList(int, GameItem&, ConnectionController&) {}
void ConnectionsManager::AddItemToBodyConnectionsList(GameItem*, ConnectionController&) {}
void ConnectionsManager::FindTargetItemAddToDestroyedItemsList(int, ConnectionController&) {}
