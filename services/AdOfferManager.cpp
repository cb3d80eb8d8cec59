#include "services/AdOfferManager.hpp"

#include "foundation/DebugExtensions.hpp"

void AdOfferManager::Reset_ItemsMenu_AdOffer() { DebugExtensions::Log("VORN| AdOfferManager::Reset_ItemsMenu_AdOffer"); }

void AdOfferManager::Reset_UpgradeMenu_AdOffer() { DebugExtensions::Log("VORN| AdOfferManager::Reset_UpgradeMenu_AdOffer"); }

void AdOfferManager::Reset_UpgradePopUP_AdOffer() {
  DebugExtensions::Log("VORN| AdOfferManager::Reset_UpgradePopUP_AdOffer");
}
