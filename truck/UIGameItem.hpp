#pragma once
// One part card: a part type's inventory entry drawn as its tier icon, its name and the number of
// parts left ("x{0}"), or its notification mark while the type is new. The card keeps no counts of
// its own: every read and change goes through its entry in the inventory, keyed by its part type,
// so every card of one type shows the same entry.
#include <string>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "truck/GameItemTypes.hpp"
#include "truck/PanelData.hpp"

class GameItem;
namespace eng::ui {
class Button;
class EventTrigger;
class RawImage;
class Text;
class Graphic;
}  // namespace eng::ui

class UIGameItem : public eng::Component {
 public:
  UIGameItem();

  GameItemTypeEnum CurrentItemType = GameItemTypeEnum::Body;  // the key of the card's entry
  ItemLevelType currentLevelType = ItemLevelType::Plastic;     // the tier the icon shows
  eng::Handle<eng::Object> NotificationICon;
  eng::Handle<eng::Object> Panel_Count;
  eng::Handle<eng::ui::Button> Button;  // interactable while a part can be taken
  int Index = 0;                        // the card's position in its strip
  eng::Handle<eng::ui::EventTrigger> _buttonEventTrigger;
  eng::Handle<GameItem> Instance;  // the last part made from this card
  eng::Handle<eng::ui::Text> nameText;
  eng::Color nameTextEnableColor = eng::Color::white();
  eng::Color nameTextDisableColor = eng::Color::white();
  eng::Handle<eng::ui::Text> countTEXT;
  eng::Handle<eng::ui::RawImage> itemImage;
  eng::Color itemImageEnableColor = eng::Color::white();
  eng::Color itemImageDisableColor = eng::Color::white();
  eng::Handle<eng::ui::Graphic> circleImage;  // the card's frame
  eng::Color circleEnableColor = eng::Color::white();
  eng::Color circleDisableColor = eng::Color::white();
  eng::Handle<eng::Object> btn_GetMore;
  eng::Handle<eng::Object> bg_Disabled;

  // The card's entry, a copy; WriteData puts a whole changed copy back.
  GamePanelButtonData Data() const;
  void WriteData(const GamePanelButtonData& value);
  int CurrentItemsCount() const { return Data().CurrentItemsCount; }
  int MaxItemsCount() const { return Data().MaxItemsCount; }
  int MoreItemCount() const { return Data().MoreItemCount; }
  bool IsInteractable() const;

  // Takes the type and shows its icon and name at the tier.
  UIGameItem& SetupICON(GameItemTypeEnum type, ItemLevelType levelType);
  // Draws the card from its entry: the notification mark or the count, then the state.
  UIGameItem& SetData();
  // The mark shown = the value; the count panel shown = not the value.
  UIGameItem& SetNotificationIcon(bool isNotificationIcon);
  void SetMoreWatchAdButtonSetactive(bool enable);
  void UpdateUI();
  void IncreaseItemsCount();
  // One part fewer; the type is no longer new.
  void DecreaseItemsCount();
  // Writes the inventory into the saved record, except while a fight runs or after it ended.
  void SaveCurrentData();
  // Shows or hides the card's lifetime-upgrade face (developer log for now).
  void OpenLifetimeUpgradePanel(bool isOpen);
};
