#pragma once
// The "ad_offer" report limits of the menus: each menu's offer is reported once until a reward of
// that menu has been paid, after which the menu's buttons still on screen report again. Kinds of
// no menu are reported every time. Made with each game scene, so every flag starts open.
#include "foundation/Singleton.hpp"
#include "services/AdTypes.hpp"

class AdOfferManager : public Vornik::Singleton<AdOfferManager> {
 public:
  AdOfferManager() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  bool CanSendAdOffer_UpgradePopUP = true;
  bool CanSendAdOffer_ShopMenuPilots = true;
  bool CanSendAdOffer_ShopMenuSkins = true;
  bool CanSendAdOffer_BigUpgradeMenu = true;
  bool CanSendAdOffer_ItemsMenu = true;

  // The menus by reward kind.
  static bool IsShopMenuPilots(AdRewardType type);  // Pilot_0 to Pilot_5
  static bool IsShopMenuSkins(AdRewardType type);   // Skin_0 to Skin_5
  static bool IsUpgradePopUp(AdRewardType type);    // lifetime_upgrade_popup
  // Lifetime_Upgrade, or the upgrade screen's current offer kind.
  static bool IsUpgrade(AdRewardType type);
  static bool IsItemsMenu(AdRewardType type);       // BuilderGetMore

  // Reports the offer of the kind unless its menu has already reported; an upgrade-screen offer
  // is reported under the screen's current kind. Without the manager nothing is reported (logged).
  static void SendAnalytic(AdRewardType type);

  // A reward of the menu was paid: its offer may be reported again, and the buttons on screen do.
  static void Reset_ItemsMenu_AdOffer();
  static void Reset_ShopMenu_AdOffer();
  static void Reset_UpgradeMenu_AdOffer();
  static void Reset_UpgradePopUP_AdOffer();
};
