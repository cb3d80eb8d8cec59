/*
 * Writes one log line for each prize view, advertisement or fill animation call and leaves the
 * current part untouched.
 */
#include "progression/PrizeManager.hpp"

#include "foundation/DebugExtensions.hpp"

void PrizeManager::ShowCat() { DebugExtensions::Log("VORN| PrizeManager::ShowCat"); }

void PrizeManager::ShowContestant() { DebugExtensions::Log("VORN| PrizeManager::ShowContestant"); }

void PrizeManager::ShowPurpleTruckSkin() { DebugExtensions::Log("VORN| PrizeManager::ShowPurpleTruckSkin"); }

void PrizeManager::ShowArmyTruckSkin() { DebugExtensions::Log("VORN| PrizeManager::ShowArmyTruckSkin"); }

void PrizeManager::AdCompleted() { DebugExtensions::Log("VORN| PrizeManager::AdCompleted"); }

// The co_return makes this body a coroutine; it never suspends, so the animation ends without
// waiting a frame.
eng::Routine PrizeManager::RunUnlockItemFillAmountRoutine() {
  DebugExtensions::Log("VORN| PrizeManager::RunUnlockItemFillAmountRoutine");
  co_return;
}
