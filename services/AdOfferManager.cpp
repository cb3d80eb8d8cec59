/*
 * Filters ad-offer reports so that a menu's offer goes out once until its flag is opened again.
 * SendAnalytic sorts the kind into a menu, takes that menu's flag and passes the offer to
 * AnalyticsManager. The Reset methods open the flags and then have the rewarded buttons try again.
 */
#include "services/AdOfferManager.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "progression/ShopManager.hpp"
#include "progression/UpgradePanelButtonsManager.hpp"
#include "services/AnalyticsManager.hpp"
#include "services/RewardedButtonCTRL.hpp"

namespace {

AdOfferManager* Offers(const char* what) {
  // The caller's text ends the warning, so the log tells which action was lost; callers must still
  // handle the null.
  AdOfferManager* offers = AdOfferManager::Instance();
  if (!offers) eng::Log::Warning(std::string("VORN| No ad-offer manager in the scene; ") + what);
  return offers;
}

// Clears the menu's flag when it is open; false when the menu has already reported.
bool TakeFlag(bool& flag) {
  if (!flag) return false;
  flag = false;
  return true;
}

}  // namespace

bool AdOfferManager::IsShopMenuPilots(AdRewardType type) {
  // Compares enum values, so Pilot_0 to Pilot_5 must stay consecutive in the enum; the skins below
  // rely on the same.
  const int v = static_cast<int>(type);
  return v >= static_cast<int>(AdRewardType::Pilot_0) && v <= static_cast<int>(AdRewardType::Pilot_5);
}

bool AdOfferManager::IsShopMenuSkins(AdRewardType type) {
  const int v = static_cast<int>(type);
  return v >= static_cast<int>(AdRewardType::Skin_0) && v <= static_cast<int>(AdRewardType::Skin_5);
}

bool AdOfferManager::IsUpgradePopUp(AdRewardType type) { return type == AdRewardType::lifetime_upgrade_popup; }

bool AdOfferManager::IsUpgrade(AdRewardType type) {
  if (type == AdRewardType::Lifetime_Upgrade) return true;
  // Without an upgrade screen only Lifetime_Upgrade counts as an upgrade; with one, the answer
  // changes with the screen's current kind.
  const UpgradePanelButtonsManager* screen = UpgradePanelButtonsManager::Instance();
  return screen && type == screen->UpgradeAdRewardType;
}

bool AdOfferManager::IsItemsMenu(AdRewardType type) { return type == AdRewardType::BuilderGetMore; }

void AdOfferManager::SendAnalytic(AdRewardType type) {
  AdOfferManager* self = Offers(("the offer of " + std::string(AdRewardTypeName(type)) + " is not reported").c_str());
  if (!self) return;
  const bool upgrade = IsUpgrade(type);
  AdRewardType reported = type;
  // The kind is tested first, so the short circuit leaves the flag untouched for offers of other
  // menus.
  if (IsShopMenuPilots(type) && !TakeFlag(self->CanSendAdOffer_ShopMenuPilots)) return;
  if (IsShopMenuSkins(type) && !TakeFlag(self->CanSendAdOffer_ShopMenuSkins)) return;
  if (upgrade) {
    if (!TakeFlag(self->CanSendAdOffer_BigUpgradeMenu)) return;
    // If Lifetime_Upgrade comes in while the screen currently offers another kind, that other kind
    // is sent; without a screen the incoming kind stays.
    if (const UpgradePanelButtonsManager* screen = UpgradePanelButtonsManager::Instance())
      reported = screen->UpgradeAdRewardType;
  }
  if (IsUpgradePopUp(type) && !TakeFlag(self->CanSendAdOffer_UpgradePopUP)) return;
  if (IsItemsMenu(type) && !TakeFlag(self->CanSendAdOffer_ItemsMenu)) return;
  AnalyticsManager::SendAdOffer(reported);
}

void AdOfferManager::Reset_ItemsMenu_AdOffer() {
  // The flag is opened before the buttons try again, or SendAnalytic would still turn their offers
  // away. The buttons are asked even when the manager is absent.
  if (AdOfferManager* self = Offers("the inventory's offers stay reported")) self->CanSendAdOffer_ItemsMenu = true;
  RewardedButtonCTRL::TrySendAnalytics();
}

void AdOfferManager::Reset_ShopMenu_AdOffer() {
  if (AdOfferManager* self = Offers("the shop's offers stay reported")) {
    self->CanSendAdOffer_ShopMenuPilots = true;
    self->CanSendAdOffer_ShopMenuSkins = true;
  }
  // The shop is reset as well, before the buttons try again; a scene without a shop skips this.
  if (ShopManager* shop = ShopManager::Instance()) shop->ResetAdOfferSend();
  RewardedButtonCTRL::TrySendAnalytics();
}

void AdOfferManager::Reset_UpgradeMenu_AdOffer() {
  if (AdOfferManager* self = Offers("the upgrade screen's offers stay reported")) self->CanSendAdOffer_BigUpgradeMenu = true;
  RewardedButtonCTRL::TrySendAnalytics();
}

void AdOfferManager::Reset_UpgradePopUP_AdOffer() {
  if (AdOfferManager* self = Offers("the upgrade popup's offers stay reported")) self->CanSendAdOffer_UpgradePopUP = true;
  RewardedButtonCTRL::TrySendAnalytics();
}
