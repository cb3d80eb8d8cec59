/*
 * Logs the watched gift advertisement and changes no other state.
 */
#include "progression/NewYearGiftManager.hpp"

#include "foundation/DebugExtensions.hpp"

void NewYearGiftManager::XMassAdCompleted() { DebugExtensions::Log("VORN| NewYearGiftManager::XMassAdCompleted"); }
