/*
 * Drives one shop card: Setup stores the item and hooks up the buttons, the setters write labels
 * and show or hide panels, and the click handlers pass the press on to ShopManager. The setters
 * return the card so that calls can be chained. Scene references are handles resolved at each use,
 * and a label or button that is not there is skipped.
 */
#include "progression/shop/UIShopItem.hpp"

#include "engine/core/Log.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Selectable.hpp"
#include "foundation/VornVibrationManager.hpp"
#include "progression/ShopManager.hpp"
#include "screens/UIManagerHelpers.hpp"
#include "services/RewardedButtonCTRL.hpp"

namespace {

using ui_manager::SetShown;

void Write(const eng::Handle<eng::ui::Text>& label, const std::string& text) {
  if (eng::ui::Text* t = label.Get()) t->text = text;
}

void Interactable(const eng::Handle<eng::ui::Button>& button, bool on) {
  if (eng::ui::Button* b = button.Get()) b->interactable = on;
}

}  // namespace

void UIShopItem::Setup(const ShopData& data) {
  // The item is replaced before the listening check, so setting up again changes what the card
  // sells without adding listeners. A second listener would make one press select twice.
  shopData = data;
  ID = data.ID;
  if (listening_) return;
  listening_ = true;
  // The listeners hold a handle and look the card up at each press, so a press after the card is
  // gone does nothing.
  const eng::Handle<UIShopItem> self(this);
  if (eng::ui::Button* button = selectButton.Get())
    button->onClick.AddListener([self] {
      if (UIShopItem* card = self.Get()) card->SelectButtonClicked();
    });
  if (eng::ui::Button* button = priceButton.Get())
    button->onClick.AddListener([self] {
      if (UIShopItem* card = self.Get()) card->PriceButtonClicked();
    });
}

UIShopItem& UIShopItem::SetAdWatchedText(int currentCount, int maxCount) {
  // A count of 1 out of 3 reads "1/3 ADS WATCHED".
  Write(adWatchedTMP, std::to_string(currentCount) + "/" + std::to_string(maxCount) + " ADS WATCHED");
  return *this;
}

UIShopItem& UIShopItem::SetAdWatchedTextToUnlockedLevelNo(int levelNo) {
  // Written to the same label as the advertisement count, so whichever of the two is called last
  // is what shows.
  Write(adWatchedTMP, "Level " + std::to_string(levelNo) + " Reward");
  return *this;
}

UIShopItem& UIShopItem::SetCoinPriceText(int price) {
  Write(coinPriceTMP, std::to_string(price));
  return *this;
}

UIShopItem& UIShopItem::SetGiveCoinPanel(bool shown) {
  SetShown(giveCoinPanel, shown);
  return *this;
}

UIShopItem& UIShopItem::SetWatchADPanel(bool shown) {
  SetShown(watchAdPanel, shown);
  return *this;
}

UIShopItem& UIShopItem::SetSelected(bool shown) {
  SetShown(selected, shown);
  return *this;
}

// A select button that cannot be pressed is not shown either: a player would take it for one.
void UIShopItem::EnableSelectButtonInteractable() {
  Interactable(selectButton, true);
  if (eng::ui::Button* b = selectButton.Get()) b->gameObject()->SetActive(true);
}
void UIShopItem::DisableSelectButtonInteractable() {
  Interactable(selectButton, false);
  if (eng::ui::Button* b = selectButton.Get()) b->gameObject()->SetActive(false);
}

void UIShopItem::SelectButtonClicked() {
  if (ShopManager* shop = ShopManager::Instance())
    shop->SelectItem(shopData, false, false);
  else
    eng::Log::Error("VORN| no shop to select item " + std::to_string(ID) + " in");
  // Outside the branches, so the press is felt even when there is no shop.
  Vornik::VornVibrationManager::Vibrate(Vornik::VornVibrationManager::VibrationType::ButtonClick);
}

void UIShopItem::PriceButtonClicked() {
  const RewardedButtonCTRL* rewarded = CurrentRewardedButton.Get();
  ShopManager* shop = ShopManager::Instance();
  if (shop && rewarded)
    shop->CoinButtonClicked(rewarded->rewardedType);
  else
    eng::Log::Error("VORN| the price of shop card " + std::to_string(ID) + " has no shop or rewarded button to ask");
  Vornik::VornVibrationManager::Vibrate(Vornik::VornVibrationManager::VibrationType::ButtonClick);
}
