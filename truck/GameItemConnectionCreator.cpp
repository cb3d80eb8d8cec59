/*
 * Answers a connection request without joining anything: the result carries a null first member,
 * the caller's own part list and an empty last member, while the setup, layer, ID, joint, mass and
 * constraint steps leave their arguments untouched.
 */
#include "truck/GameItemConnectionCreator.hpp"

#include "truck/WheelController.hpp"

GameItemConnectionCreator::GameItemsConnectionOutput GameItemConnectionCreator::CreateConnection(
    const SharedGameItemList& gameItems) {
  return {nullptr, gameItems, {}};
}
void GameItemConnectionCreator::SetupGameItems(const GameItemList&, PlayerType) {}
void GameItemConnectionCreator::SetGameItemCollidersLayerToPlayerTypeLayer(int, GameItem&) {}
void GameItemConnectionCreator::SetGameItemsConnectionID(const GameItemList&) {}
void GameItemConnectionCreator::CreateJointConnection(GameItem&, std::vector<ConnectedJointsData>&) {}
void GameItemConnectionCreator::SetMass(const GameItem&, eng::Rigidbody&) {}
void GameItemConnectionCreator::SetConstraints(const GameItem&, eng::Rigidbody&) {}
