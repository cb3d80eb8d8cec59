// The build screen's interface in the "Game" scene: under the grid the strip of part cards, one
// for the tutorial level and one for the others, standing in the same place (the level loader
// shows the one in use), and between the grid and the strip the Fight button. Each strip is a
// paged scroll view of four pages of six cards with its page dots. The strips' and the button's
// rectangles are interface areas of the touch input, so a finger on them never also grabs a part
// on the grid.
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/UiKit.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/LevelManager.hpp"
#include "foundation/SceneComposer.hpp"
#include "screens/PageContentSizeCalculator.hpp"
#include "screens/UIManager.hpp"
#include "truck/InputSystem.hpp"
#include "truck/ItemsPanel.hpp"
#include "truck/UIGameItem.hpp"

namespace Vornik::QV::Truck {

namespace {

namespace ui = eng::ui;
namespace kit = eng::ui::kit;
using eng::Color;
using eng::Vector2;

// Canvas units of the 1080 x 2340 reference screen, from its centre. The strip fills the width
// below the grid (whose bottom edge the build camera puts just under the screen's middle).
constexpr Vector2 kStripAt{0, -560};
constexpr Vector2 kStripSize{1080, 390};
constexpr Vector2 kViewSize{1040, 280};
constexpr float kViewY = 30;
constexpr int kPages = 4;
constexpr int kCardsPerPage = 6;
constexpr Vector2 kCardSize{160, 260};
constexpr float kDotsY = -160;
// In the gap between the grid's bottom edge (about -35) and the strip's top edge (-365).
constexpr Vector2 kFightButtonAt{0, -205};
constexpr Vector2 kFightButtonSize{560, 170};
constexpr const char* kFightButtonName = "Fight Button";

const Color kStripColor{0.08f, 0.12f, 0.22f, 0.94f};
const Color kCardColor{0.2f, 0.5f, 0.92f, 1};
const Color kCardDisabledColor{0.42f, 0.47f, 0.56f, 1};
const Color kDimmed{0.55f, 0.55f, 0.55f, 1};

// A rectangle hung on the top-left corner of its parent, its own top-left at `at`.
ui::RectTransform* TopLeft(eng::Transform* parent, const std::string& name, Vector2 at, Vector2 size) {
  ui::RectTransform* r = kit::Rect(parent, name, Vector2::zero(), size);
  r->SetAnchors(Vector2(0, 1), Vector2(0, 1));
  r->SetPivot(Vector2(0, 1));
  r->SetAnchoredPosition(at);
  return r;
}

UIGameItem* MakeCard(eng::Transform* page, int slot, int index) {
  const float slotWidth = kViewSize.x / kCardsPerPage;
  ui::Image* face = kit::Panel(page, "Card " + std::to_string(index), Vector2::zero(), kCardSize, kCardColor,
                               kit::RoundedSprite(22, 4, 0.6f));
  ui::RectTransform* rect = face->rectTransform();
  rect->SetAnchors(Vector2(0, 1), Vector2(0, 1));
  rect->SetAnchoredPosition(Vector2((static_cast<float>(slot) + 0.5f) * slotWidth, -kViewSize.y / 2));
  eng::Object* object = face->gameObject();
  auto* card = object->AddComponent<UIGameItem>();
  auto* button = object->AddComponent<ui::Button>();
  button->targetGraphic = face;
  card->Button = button;
  card->_buttonEventTrigger = object->AddComponent<ui::EventTrigger>();
  card->circleImage = face;
  card->circleEnableColor = kCardColor;
  card->circleDisableColor = kCardDisabledColor;

  ui::Text* name = kit::Label(face->transform(), "Name", Vector2(0, 98), Vector2(156, 56), "", 20);
  name->raycastTarget = false;
  card->nameText = name;
  card->nameTextDisableColor = kDimmed;

  ui::RectTransform* iconRect = kit::Rect(face->transform(), "ICON", Vector2(0, 6), Vector2(120, 120));
  auto* icon = iconRect->gameObject()->AddComponent<ui::RawImage>();
  icon->raycastTarget = false;
  card->itemImage = icon;
  card->itemImageDisableColor = kDimmed;

  ui::Image* count = kit::Panel(face->transform(), "Panel_Count", Vector2(0, -92), Vector2(124, 56), Color(0, 0, 0, 0.4f),
                                kit::RoundedSprite(20, 0, 1));
  count->raycastTarget = false;
  ui::Text* countText = kit::Label(count->transform(), "Count", Vector2::zero(), Vector2(124, 56), "x0", 40);
  countText->bold = true;
  countText->raycastTarget = false;
  card->Panel_Count = count->gameObject();
  card->countTEXT = countText;

  ui::Image* mark = kit::Panel(face->transform(), "NotificationICon", Vector2(0, -92), Vector2(124, 56),
                               Color(1, 0.55f, 0.1f, 1), kit::RoundedSprite(20, 0, 1));
  mark->raycastTarget = false;
  ui::Text* markText = kit::Label(mark->transform(), "Label", Vector2::zero(), Vector2(124, 56), "NEW", 34);
  markText->bold = true;
  markText->raycastTarget = false;
  mark->gameObject()->SetActive(false);
  card->NotificationICon = mark->gameObject();

  ui::Image* disabled = kit::Panel(face->transform(), "bg_Disabled", Vector2::zero(), kCardSize, Color(0.1f, 0.1f, 0.12f, 0.45f),
                                   kit::RoundedSprite(22, 0, 1));
  disabled->raycastTarget = false;
  disabled->gameObject()->SetActive(false);
  card->bg_Disabled = disabled->gameObject();
  return card;
}

// An element's rectangle (centred on its object) for the touch input: its four edges through
// corner objects.
VornInput::UIAreaDefiner* DefineArea(ui::Graphic& element, Vector2 size) {
  auto* definer = element.gameObject()->AddComponent<VornInput::UIAreaDefiner>();
  const Vector2 half = size * 0.5f;
  auto corner = [&](const char* name, Vector2 at) {
    return kit::Rect(element.transform(), name, at, Vector2::zero())->gameObject();
  };
  definer->minWidthPoint = corner("Min Width Point", Vector2(-half.x, 0));
  definer->maxWidthPoint = corner("Max Width Point", Vector2(half.x, 0));
  definer->minHeightPoint = corner("Min Height Point", Vector2(0, -half.y));
  definer->maxHeightPoint = corner("Max Height Point", Vector2(0, half.y));
  return definer;
}

ItemsPanel* MakeStrip(eng::Transform* canvas, const std::string& name, VornInput::UIAreaList& areas) {
  ui::Image* back = kit::Panel(canvas, name, kStripAt, kStripSize, kStripColor, kit::RoundedSprite(36, 0, 1));
  auto* strip = back->gameObject()->AddComponent<ItemsPanel>();
  areas.areas.emplace_back(DefineArea(*back, kStripSize));

  ui::ScrollRect* scroll = kit::MakeScrollView(back->transform(), "Scroll View", Vector2(0, kViewY), kViewSize,
                                               Vector2(kViewSize.x * kPages, kViewSize.y), true, false);
  scroll->movementType = ui::ScrollRect::MovementType::Elastic;
  scroll->inertia = false;
  auto* snap = scroll->gameObject()->AddComponent<ui::HorizontalScrollSnap>();
  auto* sizer = scroll->gameObject()->AddComponent<PageContentSizeCalculator>();
  sizer->scrollSnap = snap;
  sizer->content = scroll->content;
  for (int p = 0; p < kPages; ++p) {
    ui::RectTransform* page = TopLeft(scroll->content->transform(), "Page " + std::to_string(p + 1),
                                      Vector2(kViewSize.x * static_cast<float>(p), 0), kViewSize);
    sizer->pages.emplace_back(page);
    for (int slot = 0; slot < kCardsPerPage; ++slot)
      strip->UISelectionItems.emplace_back(MakeCard(page->transform(), slot, p * kCardsPerPage + slot));
  }

  for (int i = 0; i < kPages; ++i) {
    const Vector2 at((static_cast<float>(i) - (kPages - 1) * 0.5f) * 48, kDotsY);
    ui::Image* dot = kit::Panel(back->transform(), "Dot " + std::to_string(i + 1), at, Vector2(26, 26),
                                Color(1, 1, 1, 0.3f), kit::DiscSprite(32));
    ui::Image* on = kit::Panel(dot->transform(), "On", Vector2::zero(), Vector2(26, 26), Color::white(), kit::DiscSprite(32));
    on->raycastTarget = false;
    auto* toggle = dot->gameObject()->AddComponent<ui::Toggle>();
    toggle->graphic = on;
    snap->pagination.emplace_back(toggle);
    strip->dots.emplace_back(dot->gameObject());
  }

  // The scroll tutorial's hand: a swipe on it turns the strip like a swipe on the cards.
  ui::Image* hand = kit::Panel(back->transform(), "Tutorial Hand", Vector2(330, kViewY), Vector2(150, 150),
                               Color(1, 1, 1, 0.85f), kit::DiscSprite(64));
  kit::Label(hand->transform(), "Label", Vector2::zero(), Vector2(150, 150), "<<", 64, eng::TextAlignment::MiddleCenter,
             Color(0.1f, 0.12f, 0.2f, 1))
      ->raycastTarget = false;
  auto* handTrigger = hand->gameObject()->AddComponent<ui::EventTrigger>();
  handTrigger->Add(ui::EventTriggerType::BeginDrag, [strip = eng::Handle<ItemsPanel>(strip)](ui::PointerEventData&) {
    if (strip) strip->TutorialHandScroll();
  });
  hand->gameObject()->SetActive(false);

  strip->ContentSizeCalculator = sizer;
  strip->itemPanelScrollRaycast = scroll->gameObject();
  strip->scrollSnap = snap;
  strip->tutorialHand = hand->gameObject();
  return strip;
}

// Usable only once the grid's connection check has found enough parts.
void MakeFightButton(eng::Transform* canvas, VornInput::UIAreaList& areas) {
  ui::Button* button = kit::MakeButton(canvas, kFightButtonName, kFightButtonAt, kFightButtonSize, "FIGHT",
                                       Color(0.9f, 0.22f, 0.18f, 1));
  if (eng::Transform* label = button->transform()->Find("Label"))
    if (auto* text = label->gameObject()->GetComponent<ui::Text>()) {
      text->fontSize = 72;
      text->bold = true;
    }
  button->interactable = false;
  button->onClick.AddPersistentListener([] {
    if (GameManager* gm = GameManager::Instance()) gm->FightButtonClicked();
  });
  if (auto* face = button->gameObject()->GetComponent<ui::Image>())
    areas.areas.emplace_back(DefineArea(*face, kFightButtonSize));
}

// The screen manager stands only after the screens' builder has run.
void RegisterFightButton(eng::World& world) {
  auto* screens = world.FindObjectOfType<UIManager>(true);
  eng::Object* canvas = world.Find("Build Screen");
  eng::Transform* button = canvas ? canvas->transform().Find(kFightButtonName) : nullptr;
  ui::Button* fight = button ? button->gameObject()->GetComponent<ui::Button>() : nullptr;
  if (!screens || !fight) {
    eng::Log::Error("VORN| The build screen's Fight button cannot be switched: no screen manager or no button");
    return;
  }
  screens->FightButtons.emplace_back(fight);
  // The level loader opens one of the two; the fight's screen hides it.
  screens->mainBuildingMenu.Reset(canvas);
  screens->tutorialMenu.Reset(canvas);
}

void BuildGameScene(eng::World& world) {
  ui::Canvas* canvas = kit::ScreenCanvas(world, "Build Screen", 0, 0.5f);
  auto* areas = canvas->gameObject()->AddComponent<VornInput::UIAreaList>();
  areas->currentCamera = world.FindObjectOfType<eng::Camera>(true);

  ItemsPanel* tutorialStrip = MakeStrip(canvas->transform(), "Tutorial Items Panel", *areas);
  ItemsPanel* levelStrip = MakeStrip(canvas->transform(), "Level Items Panel", *areas);
  MakeFightButton(canvas->transform(), *areas);
  if (auto* level = world.FindObjectOfType<Manager::LevelManager>(true)) {
    level->tutorialMenuItemsPanel.Reset(tutorialStrip);
    level->levelMenuItemsPanel.Reset(levelStrip);
  }
  if (auto* input = world.FindObjectOfType<VornInput::InputSystem>(true); input && input->TouchableAreaProperty)
    input->TouchableAreaProperty->uiAreas = areas;
}

}  // namespace

// After the trucks' own builders, so the build camera and the touch input stand already.
void AddBuildScreenBuilders() {
  SceneComposer::Add(kGameSceneName, 210, "build screen", BuildGameScene);
  SceneComposer::Add(kGameSceneName, 605, "build screen fight button", RegisterFightButton);
}

}  // namespace Vornik::QV::Truck
