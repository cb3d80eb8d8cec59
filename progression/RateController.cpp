/*
 * Writes the star count to the log and keeps no state.
 */
#include "progression/RateController.hpp"

#include <string>

#include "foundation/DebugExtensions.hpp"

void RateController::Rated(int stars) { DebugExtensions::Log("VORN| RateController::Rated " + std::to_string(stars)); }
