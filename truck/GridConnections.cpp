/*
 * Completes a connection check at once after counting the parts on the grid, or after a delay when
 * run as a routine. Truck creation takes the abandoned path and ends without waiting.
 */
#include "truck/GridSystem.hpp"
#include "truck/TruckShapeManager.hpp"

void GridSystem::CreateConnectionForCheckOnTheGrid(std::function<void()> onConnectionCheckCompleted) {
  // Stored before the callback, so a callback that leads back to the grid finds the new count.
  itemsCount_ = static_cast<int>(GetGameItemsOnGrid().size());
  if (onConnectionCheckCompleted) onConnectionCheckCompleted();
}

eng::Routine GridSystem::CheckConnectionRoutine(float delayInSec, std::function<void()> _onConnectionCompleted) {
  co_await eng::WaitForSeconds(delayInSec);
  CreateConnectionForCheckOnTheGrid(std::move(_onConnectionCompleted));
}

eng::Routine GridSystem::CreateTruck(std::function<void()> onCompleted, std::function<void()> onAbandoned) {
  (void)onCompleted;
  if (onAbandoned) onAbandoned();
  co_return;
}

void GridSystem::TruckStabilizatorSetup(GameItem*, TruckShape*,
                                        Vornik::QV::Truck::TruckStabilizator::RotateDirectionType) {}
