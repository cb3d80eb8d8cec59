#pragma once
// One part card: a part type's inventory entry drawn as its tier icon, its name and the number of
// parts left ("x{0}"), or its notification mark while the type is new; the get-more offer that
// adds parts for watched rewarded advertisements; the battle quest's premium try; and, on its
// lifetime face, the price and the advertisement count of the type's next lifetime tier. The card
// keeps no counts of its own: every read and change goes through its entry in the inventory,
// keyed by its part type, so every card of one type shows the same entry.
#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "truck/parts/GameItemTypes.hpp"
#include "truck/inventory/PanelData.hpp"
#include "truck/inventory/UIGameItemICON.hpp"

class GameItem;
class ShopManager;
namespace eng {
class ParticleSystem;
}
namespace eng::ui {
class Button;
class EventTrigger;
class RawImage;
class Text;
class Graphic;
}  // namespace eng::ui
namespace Vornik::QV::Manager {
class CoinManager;
}

class UIGameItem : public eng::Component {
 public:
  UIGameItem();

  bool DontUpdate = false;  // never refreshes and skips the per-frame tier test
  eng::Handle<ShopManager> LocalShopManager;  // found in the scene when not set
  eng::Handle<eng::Object> panel_Others;           // the normal face
  eng::Handle<eng::Object> panel_LifetimeUpgrades;  // the lifetime-upgrade face
  eng::Handle<eng::Object> Panel_Unlocked;          // shown after a tier step, with the tier reached
  eng::Handle<eng::ui::Text> tmp_UnlockedPanel;
  GameItemTypeEnum CurrentItemType = GameItemTypeEnum::Body;  // the key of the card's entry
  ItemLevelType currentLevelType = ItemLevelType::Plastic;     // the tier the icon shows
  eng::Handle<eng::Object> NotificationICon;
  eng::Handle<eng::Object> Panel_Count;
  eng::Handle<eng::ui::Button> Button;  // interactable while a part can be taken
  bool IsDataDisabled = false;          // display only: a fixed entry of one part, never the inventory
  int Index = 0;                        // the card's position in its strip
  eng::Handle<eng::ui::EventTrigger> _buttonEventTrigger;
  eng::Handle<GameItem> Instance;  // the last part made from this card
  bool IsLifetimeEnable = false;   // drawn as a lifetime-upgrade card
  eng::Handle<eng::ui::Text> nameText;  // taken from the shown icon when it has a label
  eng::Color nameTextEnableColor = eng::Color::white();
  eng::Color nameTextUpgradeColor = eng::Color::white();
  eng::Color nameTextDisableColor = eng::Color::white();
  eng::Handle<eng::ui::Text> countTEXT;
  eng::Handle<eng::ui::RawImage> itemImage;  // taken from the shown icon
  eng::Color itemImageEnableColor = eng::Color::white();
  eng::Color itemImageDisableColor = eng::Color::white();
  eng::Handle<eng::ui::Graphic> circleImage;    // the card's frame
  eng::Handle<eng::ui::Graphic> circleBGImage;  // the frame's background
  eng::Color circleEnableColor = eng::Color::white();
  eng::Color circleDisableColor = eng::Color::white();
  eng::Color circlePremiumColor{1, 0.92156863f, 0.015686275f, 1};
  eng::Color circleBGPremiumColor{1, 0.92156863f, 0.015686275f, 1};
  eng::Color circleBGNormalColor = eng::Color::white();
  eng::Handle<eng::Object> btn_GetMore;
  eng::Handle<eng::Object> btn_LifetimeUpgradeBuy;
  eng::Handle<eng::Object> btn_LifetimeUpgradeVideoAd;
  eng::Handle<eng::Object> btn_premiumUnlockAd;
  eng::Handle<eng::ui::Text> tmp_GetMoreButton;
  eng::Handle<eng::ui::Text> tmp_LifetimeUpgradeBuyButton;
  eng::Handle<eng::ui::Text> tmp_LifetimeUpgradeVideoButton;
  eng::Handle<eng::ui::Text> tmp_LifetimeUpgradeTo;  // names the next tier
  eng::Handle<eng::Object> panel_upgradeToInfo;       // a next tier exists
  eng::Handle<eng::Object> panel_upgradedInfo;        // the type is at Diamond
  std::vector<UIGameItemICON> icons;                  // one per part type
  eng::Handle<eng::ParticleSystem> fx_UIAdditional;   // the get-more offer paid
  eng::Handle<eng::ParticleSystem> fx_UIUpgrade;      // a tier reached
  eng::Handle<eng::Object> bg_Blue;
  eng::Handle<eng::Object> bg_Disabled;
  eng::Handle<eng::Object> bg_Orange;
  eng::Handle<eng::Object> bg_Green;

  // The card's entry, a copy: the fixed entry of a display-only card, else the inventory's entry
  // of the card's type. WriteData puts a whole changed copy back (never from a display-only card).
  GamePanelButtonData Data() const;
  void WriteData(const GamePanelButtonData& value);
  bool IsPremium() const { return Data().PremiumCount > 0; }
  eng::ui::RawImage* GetImage() const { return itemImage.Get(); }
  int CurrentItemsCount() const { return Data().CurrentItemsCount; }
  int MaxItemsCount() const { return Data().MaxItemsCount; }
  int MoreItemCount() const { return Data().MoreItemCount; }
  bool IsInteractable() const;

  // Takes the type and shows its icon at the tier.
  UIGameItem& SetupICON(GameItemTypeEnum type, ItemLevelType levelType);
  // The get-more offer, the notification mark or the count, then the state.
  UIGameItem& SetData();
  // The mark shown = the value; the count panel shown = not the value.
  UIGameItem& SetNotificationIcon(bool isNotificationIcon);
  // Offers the get-more button when the type has an offer and no parts are left, and labels it.
  void ValidateAddButtons();
  // Shows the get-more button when asked, never in a battle quest, and for the premium entry only
  // once it is lent.
  void SetMoreWatchAdButtonSetactive(bool enable);
  // Draws one of three states: lifetime card, premium offer, or parts left / empty.
  void UpdateUI();
  // Turns the card to its lifetime face (drawn as a lifetime card) or back to its normal face.
  void OpenLifetimeUpgradePanel(bool enable);
  // Re-draws the icon when the entry's tier changed (build mode, normal cards only).
  void UpdateLevelType();
  void IncreaseItemsCount();
  // One part fewer, never below none; the type is no longer new.
  void DecreaseItemsCount();
  // Writes the inventory into the saved record, except while a fight runs or after it ended.
  void SaveCurrentData();

  // One get-more advertisement watched: at the last one the offer pays its parts.
  void MoreItemAdRewardReceiver();
  // The premium-try advertisement watched: the type is lent, one part, for this level.
  void Premium_TryItemAdCompleted();
  // The lifetime buttons for a coin balance.
  void UpdateLifetimeUpgradeUI(int coin);
  void SetLifetimeUpgradeInfoTextsPanels();
  // The next tier for coins; nothing when the balance is short.
  void LifetimeUpgradeBuyButtonClicked();
  // One lifetime-upgrade advertisement watched: at the last one the next tier is reached.
  void LifetimeUpgradeAdCompleted();
  // Fills icons from the children of "Panel_ICONS" but its last, each named after a part type;
  // throws std::invalid_argument for a child named after none.
  void SetIconReferences();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  ShopManager* Shop();
  void ShowTierImage(ItemLevelType tier);
  // Stores the next tier, gives the entry the next step's price and plays the step's showcase.
  void UpgradeItemToNextLevel();
  // The end of a lifetime step or attempt: buttons for the balance, saving, the upgrade screen.
  void AfterLifetimeStep();
  eng::Routine UpgradeRoutine(ItemLevelType reached);

  eng::Handle<Vornik::QV::Manager::CoinManager> coins_;  // whose change event the card listens to
};
