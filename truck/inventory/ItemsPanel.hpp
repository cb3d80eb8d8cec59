#pragma once
// One inventory strip: the paged row of part cards under the build grid. A finger dragged upward
// out of a card becomes a new part that the build grid's drag takes over; any other drag goes to
// the strip's scroll view, which turns it page by page. A part linked to the strip gives its
// count back to its card when it is destroyed. The game has several strips (tutorial, build
// screen, battle quest); each caller keeps its own reference.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Routine.hpp"
#include "engine/ui/EventSystem.hpp"
#include "foundation/Singleton.hpp"
#include "truck/parts/GameItemTypes.hpp"
#include "truck/inventory/PanelData.hpp"

class GameItem;
class UIGameItem;
class PageContentSizeCalculator;
namespace eng::ui {
class HorizontalScrollSnap;
}

class ItemsPanel : public Vornik::Singleton<ItemsPanel> {
 public:
  static constexpr const char* tutorialHand_Key = "Scroll_Tutorial_Hand_Key";
  // Coin price of the next lifetime tier, by the tier just reached (Diamond reads index 0).
  static constexpr std::array<int, 3> lifetimeUpgradeCoinValues{250, 800, 1500};

  eng::Handle<PageContentSizeCalculator> ContentSizeCalculator;  // may be absent
  eng::Handle<eng::Object> itemPanelScrollRaycast;  // the scroll view a card drag is handed to
  eng::Handle<eng::Object> tutorialHand;
  std::vector<eng::Handle<eng::Object>> dots;  // page dots, in page order
  eng::Handle<eng::ui::HorizontalScrollSnap> scrollSnap;
  std::vector<eng::Handle<UIGameItem>> UISelectionItems;  // the cards, in strip order
  float createItemFingerYOffset = 10;      // screen pixels upward that make a part
  float fingerSwipeCheckInSec = 0.01f;     // wait before the upward test
  float horizontalSwipCheckInSec = 0.001f; // wait before the sideways test
  float horizontalSwipFingerXOffset = 1;   // screen pixels sideways that turn a page
  eng::Event<> OnHandTutorialCompleted;
  float scrollStartXPos = 0;
  eng::ui::PointerEventData LastEventData;

  // Lays the cards out for the entries and links the player's parts in the scene to them.
  void Setup(const std::vector<GamePanelButtonData>& panelButtonsData);
  // Links every part in the scene of a type that has a card, replacing its earlier listeners.
  void SetupOnDestroyEventsOfGridGameItems();
  // A card drag: a new part when the finger rose far enough in time, else a scroll.
  eng::Routine CreateItem(int index, eng::ui::PointerEventData eventData, bool doNotWaitForFingerUp);
  // Makes a part from the card under the finger and hands it to the grid's drag; the finger of
  // fingerId (the card drag's) carries it from then on.
  void CreateItem(int index, UIGameItem* item, std::optional<int> fingerId = std::nullopt);
  // A linked part was destroyed: its card gets one back, up to its maximum.
  void OnItemDestroyed(int index);
  // Links a part's destruction to this strip, once however often it is called.
  void LinkToStrip(GameItem& part);

  void GeldiCixdiVarnet();
  void TutorialHandScroll();
  // Shows the scroll tutorial's hand once per installation.
  void EnableTutorial();
  static int GetPagesCount(int count);

  void OnDestroy() override;

 private:
  UIGameItem* CardAt(int index) const;
  int FirstCardOfType(GameItemTypeEnum type) const;
  eng::Routine ScrollRoutine();

  std::vector<eng::Handle<GameItem>> linkedParts_;
  int laidOut_ = 0;  // cards showing an entry
};
