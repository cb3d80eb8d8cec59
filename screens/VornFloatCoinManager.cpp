/*
 * Runs both callbacks synchronously, one after the other, before returning, so a caller must have
 * its own state ready before it asks for the flight.
 */
#include "screens/VornFloatCoinManager.hpp"

#include "foundation/DebugExtensions.hpp"

namespace Vornik {

void VornFloatCoinManager::PlayFloatCoinFX(eng::Vector3 /*position*/, const std::function<void()>& onForceFieldEnabled,
                                           const std::function<void()>& onCompleted) {
  DebugExtensions::Log("VORN| VornFloatCoinManager::PlayFloatCoinFX");
  if (onForceFieldEnabled) onForceFieldEnabled();
  if (onCompleted) onCompleted();
}

}  // namespace Vornik
