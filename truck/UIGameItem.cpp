/*
 * Draws one part card from its inventory entry and passes count changes back to the inventory.
 * SetupICON comes first, since it sets the part type by which Data and WriteData find the entry;
 * SetData then draws the card's state from that entry. A change is a read, an edit of the copy and
 * a write back, and drawing it takes a further SetData or UpdateUI.
 */
#include "truck/UIGameItem.hpp"

#include "engine/core/Log.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Selectable.hpp"
#include "foundation/DebugExtensions.hpp"
#include "foundation/GameManager.hpp"
#include "truck/PanelDataManager.hpp"
#include "truck/PartIcons.hpp"

UIGameItem::UIGameItem() {
  wantsUpdate_ = false;
  wantsLateUpdate_ = false;
  wantsFixedUpdate_ = false;
}

GamePanelButtonData UIGameItem::Data() const {
  const PanelDataManager* panel = PanelDataManager::Instance();
  return panel ? panel->GetButtonData(CurrentItemType, false) : GamePanelButtonData{};
}

void UIGameItem::WriteData(const GamePanelButtonData& value) {
  PanelDataManager* panel = PanelDataManager::Instance();
  if (!panel) {
    eng::Log::Error("VORN| no inventory to write the " + value.Name + " card's entry into");
    return;
  }
  // The slot is found by the card's own type, not by anything in the value; the value's name
  // serves only the log line above.
  panel->SetPanelButtonData(value, panel->GetIndexOfButtonData(CurrentItemType, false), false);
}

// A card with no button attached counts as not interactable.
bool UIGameItem::IsInteractable() const { return Button && Button->interactable; }

UIGameItem& UIGameItem::SetupICON(GameItemTypeEnum type, ItemLevelType levelType) {
  // Both are stored before the catalog check, so the card reads the right entry even when its icon
  // and name cannot be drawn.
  CurrentItemType = type;
  currentLevelType = levelType;
  const Vornik::GameManager* manager = Vornik::GameManager::Instance();
  if (!manager || !manager->Database) {
    eng::Log::Error("VORN| no part catalog for the " + std::string(GameItemTypeName(type)) + " card's icon");
    return *this;
  }
  const auto& catalog = manager->Database->GetGameItemsDatabase();
  if (eng::ui::RawImage* image = itemImage.Get()) image->texture = PartIcons::Get(catalog.GetLevelImage(type, levelType));
  if (eng::ui::Text* name = nameText.Get()) name->text = catalog.GetName(type);
  return *this;
}

UIGameItem& UIGameItem::SetData() {
  SetNotificationIcon(Data().HasNotificationIcon);
  UpdateUI();
  return *this;
}

UIGameItem& UIGameItem::SetNotificationIcon(bool isNotificationIcon) {
  if (eng::Object* mark = NotificationICon.Get()) mark->SetActive(isNotificationIcon);
  if (eng::Object* count = Panel_Count.Get()) count->SetActive(!isNotificationIcon);
  return *this;
}

// The get-more offer needs rewarded advertisements, which the game does not show yet, so the
// card never offers it.
void UIGameItem::SetMoreWatchAdButtonSetactive(bool /*enable*/) {
  if (eng::Object* button = btn_GetMore.Get()) button->SetActive(false);
}

void UIGameItem::UpdateUI() {
  // Read once, as each call copies the whole entry. A count of 0 gives "x0", the disabled overlay,
  // a dead button and the disable colours; 2 gives "x2", no overlay, a live button and the enable
  // colours.
  const int count = CurrentItemsCount();
  const bool canTake = count > 0;
  if (eng::ui::Text* label = countTEXT.Get()) label->text = std::string("x").append(std::to_string(count));
  if (eng::Object* disabled = bg_Disabled.Get()) disabled->SetActive(count == 0);
  if (eng::ui::Button* button = Button.Get()) button->interactable = canTake;
  if (eng::ui::Text* name = nameText.Get()) name->color = canTake ? nameTextEnableColor : nameTextDisableColor;
  if (eng::ui::RawImage* image = itemImage.Get()) image->color = canTake ? itemImageEnableColor : itemImageDisableColor;
  if (eng::ui::Graphic* frame = circleImage.Get()) frame->color = canTake ? circleEnableColor : circleDisableColor;
}

void UIGameItem::IncreaseItemsCount() {
  GamePanelButtonData entry = Data();
  ++entry.CurrentItemsCount;
  WriteData(entry);
}

void UIGameItem::DecreaseItemsCount() {
  GamePanelButtonData entry = Data();
  --entry.CurrentItemsCount;
  // With the flag cleared, the next SetData hides the mark and brings the count panel back;
  // IncreaseItemsCount leaves the flag as it was.
  entry.HasNotificationIcon = false;
  WriteData(entry);
}

void UIGameItem::SaveCurrentData() {
  const Vornik::GameManager* manager = Vornik::GameManager::Instance();
  // With no game manager none of these states can be asked for, so the save goes ahead.
  if (manager && (manager->IsFightLive() || manager->IsGameCompleted() || manager->IsGameOver())) return;
  if (PanelDataManager* panel = PanelDataManager::Instance()) panel->SaveDataIntoJsonFile(false);
}

void UIGameItem::OpenLifetimeUpgradePanel(bool isOpen) {
  DebugExtensions::Log(std::string("VORN| UIGameItem::OpenLifetimeUpgradePanel ") + (isOpen ? "true" : "false"));
}
