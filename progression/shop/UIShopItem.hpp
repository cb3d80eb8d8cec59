#pragma once
// One card of the shop: an item's selected mark, its coin price or its "n/m ADS WATCHED" count
// with the rewarded button, and its select button. The card keeps the item it was set up with;
// the shop manager owns the item's state.
#include <string>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "progression/ProgressionRecords.hpp"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui
class RewardedButtonCTRL;

class UIShopItem : public eng::Component {
 public:
  UIShopItem() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  int ID = 0;
  eng::Handle<eng::ui::Text> adWatchedTMP;
  eng::Handle<eng::ui::Text> coinPriceTMP;
  eng::Handle<eng::Object> selected;
  eng::Handle<eng::Object> giveCoinPanel;
  eng::Handle<eng::Object> watchAdPanel;
  eng::Handle<eng::ui::Button> selectButton;
  eng::Handle<eng::ui::Button> priceButton;
  eng::Handle<RewardedButtonCTRL> CurrentRewardedButton;  // its reward kind names the item
  ShopData shopData;

  // Keeps the item and its ID; the select and price buttons call the card (once, however often
  // the card is set up).
  void Setup(const ShopData& data);
  UIShopItem& SetAdWatchedText(int currentCount, int maxCount);
  UIShopItem& SetAdWatchedTextToUnlockedLevelNo(int levelNo);
  UIShopItem& SetCoinPriceText(int price);
  UIShopItem& SetGiveCoinPanel(bool shown);
  UIShopItem& SetWatchADPanel(bool shown);
  UIShopItem& SetSelected(bool shown);
  void EnableSelectButtonInteractable();
  void DisableSelectButtonInteractable();

  void SelectButtonClicked();
  void PriceButtonClicked();

 private:
  bool listening_ = false;
};
