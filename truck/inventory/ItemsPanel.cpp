/*
 * Turns a list of inventory entries into a row of cards and decides what a finger on a card does.
 * Setup lays out the cards and wires their drags to the CreateItem routine, which either has the
 * other CreateItem make a part or passes the drag to the scroll view. A part keeps its card's
 * position in UIIndex, and LinkToStrip routes its destruction to OnItemDestroyed, which refills a
 * card. Type lookups match nothing until Setup has set laidOut_.
 */
#include "truck/inventory/ItemsPanel.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/Storage.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "foundation/DebugExtensions.hpp"
#include "foundation/SoundManager.hpp"
#include "screens/PageContentSizeCalculator.hpp"
#include "screens/VornTutorialManager.hpp"
#include "truck/parts/GameItem.hpp"
#include "truck/build/GridSystem.hpp"
#include "truck/input/InputSystem.hpp"
#include "truck/parts/PartCatalog.hpp"
#include "truck/build/SavedGame.hpp"
#include "truck/inventory/UIGameItem.hpp"

using Vornik::VornInput::InputSystem;

namespace {
std::string TypeName(const UIGameItem& card) { return std::string(GameItemTypeName(card.CurrentItemType)); }
}  // namespace

UIGameItem* ItemsPanel::CardAt(int index) const {
  // Also turns the -1 of FirstCardOfType into null, so callers can chain the two.
  if (index < 0 || index >= static_cast<int>(UISelectionItems.size())) return nullptr;
  return UISelectionItems[static_cast<size_t>(index)].Get();
}

// Cards left hidden by the last layout keep an old type, so only laid-out cards are matched.
int ItemsPanel::FirstCardOfType(GameItemTypeEnum type) const {
  for (int i = 0; i < laidOut_; ++i)
    if (const UIGameItem* card = CardAt(i); card && card->CurrentItemType == type) return i;
  return -1;
}

// Six cards fill a page: 6 entries give 1, 7 and 12 give 2, 13 and 18 give 3, and from 19 on the
// result stays 4.
int ItemsPanel::GetPagesCount(int count) {
  if (count < 7) return 1;
  if (count <= 12) return 2;
  if (count < 19) return 3;
  return 4;
}

void ItemsPanel::Setup(const std::vector<GamePanelButtonData>& panelButtonsData) {
  const int n = static_cast<int>(panelButtonsData.size());
  const int cards = static_cast<int>(UISelectionItems.size());
  if (PageContentSizeCalculator* sizer = ContentSizeCalculator.Get()) sizer->SetContentSizeByButtonsCount(std::min(n, cards));

  for (const auto& card : UISelectionItems)
    if (card) card->gameObject()->SetActive(false);
  for (const auto& dot : dots)
    if (dot) dot->SetActive(false);
  if (n > 6) {
    const int shownDots = std::min(GetPagesCount(n), static_cast<int>(dots.size()));
    for (int i = 0; i < shownDots; ++i)
      if (eng::Object* dot = dots[static_cast<size_t>(i)].Get()) dot->SetActive(true);
  }

  if (n > cards)
    eng::Log::Error("VORN| the strip has " + std::to_string(cards) + " cards for " + std::to_string(n) +
                    " inventory entries; the last " + std::to_string(n - cards) + " are not shown");
  // Set before the part links below, which search only the laid-out cards.
  laidOut_ = std::min(n, cards);
  for (int i = 0; i < laidOut_; ++i) {
    UIGameItem* card = CardAt(i);
    if (!card) continue;
    const GamePanelButtonData& entry = panelButtonsData[static_cast<size_t>(i)];
    card->gameObject()->SetActive(true);
    card->Index = i;
    card->SetupICON(entry.Type, entry.LevelType).SetData();
  }

  // Hidden cards are wired too. Clear comes first because Setup may run again, and a leftover
  // handler would start one more routine per drag. The handler looks its card up by index at drag
  // time.
  for (int i = 0; i < cards; ++i) {
    UIGameItem* card = CardAt(i);
    eng::ui::EventTrigger* trigger = card ? card->_buttonEventTrigger.Get() : nullptr;
    if (!trigger) continue;
    trigger->Clear();
    trigger->Add(eng::ui::EventTriggerType::BeginDrag, [this, i](eng::ui::PointerEventData& e) {
      // Stored before the routine starts, because its scroll branch forwards LastEventData, not
      // its own copy.
      LastEventData = e;
      if (const UIGameItem* touched = CardAt(i)) DebugExtensions::Log("UI Game Item Event Called: " + TypeName(*touched));
      StartCoroutine(CreateItem(i, e, Vornik::Tutorial::VornTutorialManager::IsTutorialLive));
    });
  }

  if (SavedGame::CurrentLevelNo() == 0) return;
  for (GameItem* part : eng::World::Current().FindObjectsOfType<GameItem>()) {
    if (part->Type == GameItemTypeEnum::Body || part->PlayerTYPE != PlayerType::Player || part->DontDestroy) continue;
    part->UIIndex = FirstCardOfType(part->Type);
    LinkToStrip(*part);
  }
}

void ItemsPanel::LinkToStrip(GameItem& part) {
  // Removing this strip's listener first keeps a relinked part from giving its count back twice.
  part.OnItemDestroyed.RemoveListeners(this);
  // The handle, not the strip: a part outliving the strip must find it gone, never freed.
  part.OnItemDestroyed.AddListener(this, [strip = eng::Handle<ItemsPanel>(this)](int index) {
    if (ItemsPanel* self = strip.Get()) self->OnItemDestroyed(index);
  });
  std::erase_if(linkedParts_, [](const eng::Handle<GameItem>& h) { return !h; });
  const bool known = std::any_of(linkedParts_.begin(), linkedParts_.end(),
                                 [&](const eng::Handle<GameItem>& h) { return h.Get() == &part; });
  if (!known) linkedParts_.emplace_back(&part);
}

void ItemsPanel::OnDestroy() {
  for (const auto& handle : linkedParts_)
    if (GameItem* part = handle.Get()) part->OnItemDestroyed.RemoveListeners(this);
  linkedParts_.clear();
}

void ItemsPanel::SetupOnDestroyEventsOfGridGameItems() {
  const std::vector<GameItem*> parts = eng::World::Current().FindObjectsOfType<GameItem>();
  if (parts.size() < 2) return;
  for (GameItem* part : parts) {
    if (part->DontDestroy) continue;
    const UIGameItem* card = CardAt(FirstCardOfType(part->Type));
    if (!card) continue;
    part->UIIndex = card->Index;
    // Drops the listeners of other strips too, so a part once linked elsewhere gives its count
    // back to this strip alone.
    part->OnItemDestroyed.RemoveAllListeners();
    LinkToStrip(*part);
  }
}

// The event is taken by value and the card held by handle, because either may be gone after the
// wait.
eng::Routine ItemsPanel::CreateItem(int index, eng::ui::PointerEventData eventData, bool doNotWaitForFingerUp) {
  // While the grid has a Target, a new drag neither makes a part nor scrolls.
  if (const GridSystem* grid = GridSystem::Instance(); grid && grid->Target) co_return;
  eng::Handle<UIGameItem> card(CardAt(index));
  if (!card) {
    eng::Log::Error("VORN| a drag on strip card " + std::to_string(index) + ", which the strip does not have");
    co_return;
  }
  DebugExtensions::Log("CreateItem Called: " + TypeName(*card));
  // The live tutorial skips the wait and the upward test, and does not fall through to scrolling.
  if (doNotWaitForFingerUp) {
    CreateItem(index, card.Get(), eventData.pointerId);
    co_return;
  }
  // Fixed before the wait: a finger at y 300 with an offset of 10 must be at 310 or above when the
  // routine resumes.
  const float targetY = InputSystem::FingerPosition.y + createItemFingerYOffset;
  co_await eng::WaitForSeconds(fingerSwipeCheckInSec);
  // A card that cannot give a part scrolls like any other drag.
  if (card && InputSystem::FingerPosition.y >= targetY && card->CurrentItemsCount() >= 1 && card->IsInteractable()) {
    CreateItem(index, card.Get(), eventData.pointerId);
    LastEventData = eventData;
    co_return;
  }
  scrollStartXPos = InputSystem::FingerPosition.x;
  if (eng::Object* scroll = itemPanelScrollRaycast.Get())
    eng::ui::EventSystem::Execute(scroll, eng::ui::EventTriggerType::BeginDrag, LastEventData);
}

void ItemsPanel::CreateItem(int index, UIGameItem* item, std::optional<int> fingerId) {
  if (!item) return;
  // Tested again because the tutorial path arrives without having checked the card.
  if (item->IsInteractable() && item->CurrentItemsCount() >= 1) {
    const eng::Vector2 finger = InputSystem::GetFingerScreenToWorldPoint();
    GameItem* part = PartCatalog::Create(item->CurrentItemType, eng::Vector3(finger.x, finger.y, 0),
                                         eng::Quaternion::identity());
    // A failed creation costs the card nothing, as the count goes down only in this branch.
    if (part) {
      item->Instance.Reset(part);
      part->ItemLevelTYPE = item->Data().LevelType;
      part->UIIndex = index;
      LinkToStrip(*part);
      part->SetToGrid();
      part->SetStartPoint();
      if (fingerId) InputSystem::TakeFinger(*fingerId);
      item->DecreaseItemsCount();
      if (const eng::Object* mark = item->NotificationICon.Get(); mark && mark->activeSelf()) item->SetNotificationIcon(false);
      item->SaveCurrentData();
      if (Vornik::SoundManager* sound = Vornik::SoundManager::Instance()) sound->PlaySound(Vornik::SoundType::PanelItemPickUp);
    }
  }
  // Runs whether or not a part was made: the offer appears when the last part is taken and on a
  // drag from an empty card.
  if (item->CurrentItemsCount() == 0 && item->MoreItemCount() >= 1) item->SetMoreWatchAdButtonSetactive(true);
  item->UpdateUI();
}

void ItemsPanel::OnItemDestroyed(int index) {
  UIGameItem* card = CardAt(index);
  if (!card) return;
  // At 3 of 3 the call ends here; at 2 of 3 it goes on to 3.
  if (card->CurrentItemsCount() >= card->MaxItemsCount()) return;
  card->IncreaseItemsCount();
  card->SetMoreWatchAdButtonSetactive(false);
  card->UpdateUI();
  card->SaveCurrentData();
}

eng::Routine ItemsPanel::ScrollRoutine() {
  // Both limits are fixed before the wait, so a new scrollStartXPos cannot shift them. From 200
  // with an offset of 1, x at 201 or more turns back a page and 199 or less turns forward.
  const float right = scrollStartXPos + horizontalSwipFingerXOffset;
  const float left = scrollStartXPos - horizontalSwipFingerXOffset;
  co_await eng::WaitForSeconds(horizontalSwipCheckInSec);
  if (InputSystem::FingerPosition.x >= right)
    if (eng::ui::HorizontalScrollSnap* snap = scrollSnap.Get()) snap->PreviousScreen();
  if (InputSystem::FingerPosition.x <= left) {
    if (eng::ui::HorizontalScrollSnap* snap = scrollSnap.Get()) snap->NextScreen();
    if (Vornik::Tutorial::VornTutorialManager::IsTutorialLive) {
      if (eng::Object* hand = tutorialHand.Get()) hand->SetActive(false);
      OnHandTutorialCompleted.Invoke();
    }
  }
}

// Measures from the scrollStartXPos already stored, while TutorialHandScroll first takes the
// finger's present x.
void ItemsPanel::GeldiCixdiVarnet() { StartCoroutine(ScrollRoutine()); }

void ItemsPanel::TutorialHandScroll() {
  scrollStartXPos = InputSystem::FingerPosition.x;
  StartCoroutine(ScrollRoutine());
}

void ItemsPanel::EnableTutorial() {
  // The key is read before it is overwritten; the 3 only has to differ from 0 for the hand to stay
  // hidden later.
  if (eng::Object* hand = tutorialHand.Get()) hand->SetActive(eng::Storage::GetInt(tutorialHand_Key) == 0);
  eng::Storage::SetInt(tutorialHand_Key, 3);
}
