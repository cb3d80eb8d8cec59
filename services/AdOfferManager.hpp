#pragma once
// The "ad_offer" report limits of the menus: a paid reward of a menu lets that menu's buttons
// still on screen report their offer again. The rewarded buttons and their reports come with the
// ads work; for now a reset is only written to the developer log.
class AdOfferManager {
 public:
  static void Reset_ItemsMenu_AdOffer();
  static void Reset_UpgradeMenu_AdOffer();
  static void Reset_UpgradePopUP_AdOffer();
};
