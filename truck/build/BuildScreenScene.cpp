// The build screens of the "Game" scene: the level build screen and the level-0 tutorial screen.
// Each has its strip of part cards under the grid (a paged scroll view of four pages of six cards
// with its page dots) and between the grid and the strip its fight button; the level build
// screen also has the garage drawn over its strip on early levels, the button that sends every
// part back, and the bottom bar. Every rectangle a finger can press is an interface area of the
// touch input, so a finger on it never also grabs a part on the grid.
#include <functional>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/UiKit.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/LevelManager.hpp"
#include "foundation/SceneComposer.hpp"
#include "screens/BuildScreenBar.hpp"
#include "screens/PageContentSizeCalculator.hpp"
#include "screens/ScreenStyle.hpp"
#include "screens/UIManager.hpp"
#include "services/RewardedButtonCTRL.hpp"
#include "truck/build/GridSizeManager.hpp"
#include "truck/input/InputSystem.hpp"
#include "truck/inventory/ItemsPanel.hpp"
#include "truck/inventory/UIGameItem.hpp"

namespace Vornik::QV::Truck {

namespace {

namespace ui = eng::ui;
namespace kit = eng::ui::kit;
namespace Style = Screens::Style;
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
// In the gap between the grid's bottom edge (about -35) and the strip's top edge (-365); the play
// scripts tap the level screen's button at its centre.
constexpr Vector2 kFightButtonAt{0, -205};
constexpr Vector2 kFightButtonSize{560, 170};
constexpr Vector2 kReturnButtonAt{410, -205};
constexpr Vector2 kReturnButtonSize{180, 150};
// Left of the fight button, the return button's twin.
constexpr Vector2 kRandomPresetButtonAt{-410, -205};
// Beside the top right corner of the regular grid (which ends about 350 right of the middle and
// 670 above it); the larger grid it offers would reach under it, but the offer is gone by then.
constexpr Vector2 kGridOfferAt{440, 560};
constexpr Vector2 kGridOfferSize{170, 170};
// The build panel as the camera sees it: the strip with the row of Fight and its corner buttons.
constexpr float kBuildPanelTop = kFightButtonAt.y + kFightButtonSize.y / 2;

const Color kStripColor{0.08f, 0.12f, 0.22f, 0.94f};
const Color kCardColor{0.2f, 0.5f, 0.92f, 1};
const Color kCardFrameColor{0.62f, 0.8f, 1, 1};
const Color kCardPremiumColor{0.96f, 0.5f, 0.1f, 1};
const Color kCardDisabledColor{0.42f, 0.47f, 0.56f, 1};
const Color kDimmed{0.55f, 0.55f, 0.55f, 1};
// Lighter than the dimmed icon: the name must still read on the orange of a premium offer.
const Color kDimmedName{0.8f, 0.82f, 0.86f, 1};
const Color kNewMarkColor{1, 0.55f, 0.1f, 1};
const Color kOfferColor{0.16f, 0.68f, 0.3f, 1};
const Color kCoinColor{0.9f, 0.66f, 0.1f, 1};
const Color kUpgradeTextColor{1, 0.93f, 0.45f, 1};
const Color kDiscColor{1, 1, 1, 0.2f};

// A rectangle hung on the top-left corner of its parent, its own top-left at `at`.
ui::RectTransform* TopLeft(eng::Transform* parent, const std::string& name, Vector2 at, Vector2 size) {
  ui::RectTransform* r = kit::Rect(parent, name, Vector2::zero(), size);
  r->SetAnchors(Vector2(0, 1), Vector2(0, 1));
  r->SetPivot(Vector2(0, 1));
  r->SetAnchoredPosition(at);
  return r;
}

// A label that lets touches through to the card under it.
ui::Text* CardLabel(eng::Transform* parent, const std::string& name, Vector2 at, Vector2 size, const std::string& text,
                    int fontSize, Color color = Color::white()) {
  ui::Text* label = kit::Label(parent, name, at, size, text, fontSize, eng::TextAlignment::MiddleCenter, color);
  label->bold = true;
  label->font = "DejaVuSansCondensed";
  label->raycastTarget = false;
  return label;
}

// A pill-shaped button of the card, its label returned through `label`.
eng::Object* CardButton(eng::Transform* parent, const std::string& name, Vector2 at, Vector2 size, const std::string& text,
                        Color color, ui::Text** label, std::function<void()> press) {
  ui::Button* button = kit::MakeButton(parent, name, at, size, text, color);
  ui::Text* caption = button->transform()->Find("Label")->gameObject()->GetComponent<ui::Text>();
  caption->fontSize = 30;
  caption->bold = true;
  caption->font = "DejaVuSansCondensed";
  if (label) *label = caption;
  if (press) button->onClick.AddPersistentListener(std::move(press));
  return button->gameObject();
}

// A full-card rectangle without a picture of its own, holding one face of the card.
eng::Object* CardFace(eng::Transform* card, const std::string& name) {
  return kit::Rect(card, name, Vector2::zero(), kCardSize)->gameObject();
}

// A card: the frame and its background variants, the icon of each part type over a disc, the
// name; the normal face (count, new-part mark, get-more and premium-try offers) and the lifetime
// face (the next tier, its price and its advertisements), and the mark of a tier reached.
UIGameItem* MakeCard(eng::Transform* page, int slot, int index) {
  const float slotWidth = kViewSize.x / kCardsPerPage;
  ui::Image* frame = kit::Panel(page, "Card " + std::to_string(index), Vector2::zero(), kCardSize, kCardFrameColor,
                                kit::RoundedSprite(22, 4, 0.6f));
  ui::RectTransform* rect = frame->rectTransform();
  rect->SetAnchors(Vector2(0, 1), Vector2(0, 1));
  rect->SetAnchoredPosition(Vector2((static_cast<float>(slot) + 0.5f) * slotWidth, -kViewSize.y / 2));
  eng::Object* object = frame->gameObject();
  eng::Transform* root = frame->transform();
  auto* card = object->AddComponent<UIGameItem>();
  const eng::Handle<UIGameItem> self(card);
  auto* button = object->AddComponent<ui::Button>();
  button->targetGraphic = frame;
  card->Button = button;
  card->_buttonEventTrigger = object->AddComponent<ui::EventTrigger>();
  card->circleImage = frame;
  card->circleEnableColor = kCardFrameColor;
  card->circleDisableColor = kCardDisabledColor;

  const Vector2 inner(kCardSize.x - 10, kCardSize.y - 10);
  auto fill = [&](const char* name, Color color) {
    ui::Image* bg = kit::Panel(root, name, Vector2::zero(), inner, color, kit::RoundedSprite(18, 0, 1));
    bg->raycastTarget = false;
    return bg->gameObject();
  };
  card->bg_Blue = fill("bg_Blue", kCardColor);
  card->bg_Orange = fill("bg_Orange", kCardPremiumColor);
  card->bg_Orange->SetActive(false);

  ui::Image* disc = kit::Panel(root, "circleBG", Vector2(0, 6), Vector2(128, 128), kDiscColor, kit::DiscSprite(64));
  disc->raycastTarget = false;
  card->circleBGImage = disc;
  card->circleBGNormalColor = kDiscColor;

  // One icon per part type the strip can hold; the last child is the disc's rim, not an icon.
  ui::RectTransform* icons = kit::Rect(root, "Panel_ICONS", Vector2(0, 6), Vector2(120, 120));
  for (int t = 0; t < kGameItemTypeCount; ++t) {
    const auto type = static_cast<GameItemTypeEnum>(t);
    if (type == GameItemTypeEnum::BonusBox) continue;
    ui::RectTransform* iconRect =
        kit::Rect(icons->transform(), std::string(GameItemTypeName(type)), Vector2::zero(), Vector2(120, 120));
    iconRect->gameObject()->AddComponent<ui::RawImage>()->raycastTarget = false;
    iconRect->gameObject()->SetActive(false);
  }
  ui::Image* rim = kit::Panel(icons->transform(), "Rim", Vector2::zero(), Vector2(128, 128), Color(1, 1, 1, 0),
                              kit::DiscSprite(64));
  rim->raycastTarget = false;
  card->SetIconReferences();
  card->itemImageDisableColor = kDimmed;

  // The longest part names have twelve letters: the card's width allows no larger type.
  card->nameText = CardLabel(root, "Name", Vector2(0, 98), Vector2(156, 56), "", 24);
  card->nameTextDisableColor = kDimmedName;
  card->nameTextUpgradeColor = kUpgradeTextColor;

  ui::Image* disabled = kit::Panel(root, "bg_Disabled", Vector2::zero(), kCardSize, Color(0.1f, 0.1f, 0.12f, 0.45f),
                                   kit::RoundedSprite(22, 0, 1));
  disabled->raycastTarget = false;
  disabled->gameObject()->SetActive(false);
  card->bg_Disabled = disabled->gameObject();

  // The normal face.
  eng::Object* others = CardFace(root, "panel_Others");
  card->panel_Others = others;
  eng::Transform* face = &others->transform();
  const Vector2 low(0, -92);
  const Vector2 pill(140, 58);
  ui::Image* count = kit::Panel(face, "Panel_Count", low, Vector2(124, 56), Color(0, 0, 0, 0.4f), kit::RoundedSprite(20, 0, 1));
  count->raycastTarget = false;
  card->Panel_Count = count->gameObject();
  card->countTEXT = CardLabel(count->transform(), "Count", Vector2::zero(), Vector2(124, 56), "x0", 40);

  ui::Image* mark = kit::Panel(face, "NotificationICon", low, Vector2(124, 56), kNewMarkColor, kit::RoundedSprite(20, 0, 1));
  mark->raycastTarget = false;
  CardLabel(mark->transform(), "Label", Vector2::zero(), Vector2(124, 56), "NEW", 34);
  mark->gameObject()->SetActive(false);
  card->NotificationICon = mark->gameObject();

  ui::Text* getMore = nullptr;
  card->btn_GetMore = CardButton(face, "btn_GetMore", low, pill, "GET +1", kOfferColor, &getMore, {});
  RewardedButtonCTRL::AddTo(*card->btn_GetMore->GetComponent<ui::Button>(), AdRewardType::BuilderGetMore,
                            card->gameObject());
  card->tmp_GetMoreButton = getMore;
  card->btn_GetMore->SetActive(false);
  card->btn_premiumUnlockAd = CardButton(face, "btn_premiumUnlockAd", low, pill, "TRY", kOfferColor, nullptr, {});
  RewardedButtonCTRL::AddTo(*card->btn_premiumUnlockAd->GetComponent<ui::Button>(), AdRewardType::TryBattleQuestPremiumItem,
                            card->gameObject());
  card->btn_premiumUnlockAd->SetActive(false);

  // The lifetime face.
  eng::Object* lifetime = CardFace(root, "panel_LifetimeUpgrades");
  card->panel_LifetimeUpgrades = lifetime;
  face = &lifetime->transform();
  const Vector2 infoAt(0, -60);
  eng::Object* next = kit::Rect(face, "panel_upgradeToInfo", infoAt, Vector2(150, 28))->gameObject();
  card->tmp_LifetimeUpgradeTo = CardLabel(&next->transform(), "To", Vector2::zero(), Vector2(150, 28), "", 24, kUpgradeTextColor);
  card->panel_upgradeToInfo = next;
  eng::Object* done = kit::Rect(face, "panel_upgradedInfo", low, pill)->gameObject();
  CardLabel(&done->transform(), "Max", Vector2::zero(), pill, "MAX", 34, kUpgradeTextColor);
  card->panel_upgradedInfo = done;
  const Vector2 buyAt(0, -100);
  const Vector2 buySize(140, 50);
  ui::Text* price = nullptr;
  card->btn_LifetimeUpgradeBuy = CardButton(face, "btn_LifetimeUpgradeBuy", buyAt, buySize, "", kCoinColor, &price, [self] {
    if (self) self->LifetimeUpgradeBuyButtonClicked();
  });
  card->tmp_LifetimeUpgradeBuyButton = price;
  ui::Text* free = nullptr;
  card->btn_LifetimeUpgradeVideoAd = CardButton(face, "btn_LifetimeUpgradeVideoAd", buyAt, buySize, "", kOfferColor, &free, {});
  RewardedButtonCTRL::AddTo(*card->btn_LifetimeUpgradeVideoAd->GetComponent<ui::Button>(), AdRewardType::Lifetime_Upgrade,
                            card->gameObject());
  card->tmp_LifetimeUpgradeVideoButton = free;

  ui::Image* unlocked = kit::Panel(root, "Panel_Unlocked", low, pill, kOfferColor, kit::RoundedSprite(20, 0, 1));
  unlocked->raycastTarget = false;
  card->Panel_Unlocked = unlocked->gameObject();
  card->tmp_UnlockedPanel = CardLabel(unlocked->transform(), "Tier", Vector2::zero(), pill, "", 30);

  card->OpenLifetimeUpgradePanel(false);
  return card;
}

ItemsPanel* MakeStrip(eng::Transform* canvas, const std::string& name, VornInput::UIAreaList& areas,
                      ui::ScrollRect** scrollView = nullptr) {
  ui::Image* back = kit::Panel(canvas, name, kStripAt, kStripSize, kStripColor, kit::RoundedSprite(36, 0, 1));
  auto* strip = back->gameObject()->AddComponent<ItemsPanel>();
  Style::AddTouchArea(areas, *back, kStripSize);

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
  if (scrollView) *scrollView = scroll;
  return strip;
}

// A garage with its door down, standing over the whole strip until the strip opens.
eng::Object* MakeGarage(eng::Transform* strip) {
  ui::Image* yard = kit::Panel(strip, "Garage", Vector2::zero(), kStripSize, Color(0.1f, 0.15f, 0.27f, 1),
                               kit::RoundedSprite(36, 0, 1));
  eng::Transform* g = yard->transform();
  auto flat = [](eng::Transform* parent, const char* name, Vector2 at, Vector2 size, Color color) {
    ui::Image* part = kit::Panel(parent, name, at, size, color, kit::RoundedSprite(10, 0, 1));
    part->raycastTarget = false;
    return part;
  };
  flat(g, "Ground", Vector2(0, -172), Vector2(1040, 24), Color(0.2f, 0.26f, 0.36f, 1));
  flat(g, "Walls", Vector2(0, -52), Vector2(660, 220), Color(0.62f, 0.32f, 0.22f, 1));
  for (float side : {-1.0f, 1.0f}) {
    ui::Image* slab = flat(g, side < 0 ? "Roof Left" : "Roof Right", Vector2(side * 180, 92), Vector2(420, 46),
                           Color(0.3f, 0.18f, 0.16f, 1));
    slab->transform()->SetLocalEulerAngles(eng::Vector3(0, 0, -side * 13));
  }
  ui::Image* door = flat(g, "Door", Vector2(0, -82), Vector2(420, 160), Color(0.72f, 0.75f, 0.8f, 1));
  for (int i = 0; i < 5; ++i)
    flat(door->transform(), ("Slat " + std::to_string(i + 1)).c_str(), Vector2(0, 56 - 28.0f * static_cast<float>(i)),
         Vector2(400, 6), Color(0.5f, 0.54f, 0.6f, 1));
  flat(door->transform(), "Handle", Vector2(0, -66), Vector2(90, 12), Color(0.3f, 0.32f, 0.38f, 1));
  ui::Image* sign = flat(g, "Sign", Vector2(0, 44), Vector2(280, 64), Style::kGold);
  ui::Text* label = kit::Label(sign->transform(), "Label", Vector2(0, 1), Vector2(280, 64), "GARAGE", 46,
                               eng::TextAlignment::MiddleCenter, Color(0.25f, 0.14f, 0.05f, 1));
  label->bold = true;
  yard->gameObject()->SetActive(false);  // the bar set-up shows it on early levels
  return yard->gameObject();
}

// Usable only once the grid's connection check has found enough parts.
ui::Button* MakeFightButton(eng::Transform* screen, VornInput::UIAreaList& areas, UIManager& screens) {
  ui::Text* caption = nullptr;
  ui::Button* button = Style::Button(screen, "Fight Button", kFightButtonAt, kFightButtonSize,
                                     screens.fightButtonDisableText, Style::kRed, 56, &caption);
  caption->font = "DejaVuSansCondensed";
  caption->rectTransform()->SetSizeDelta(kFightButtonSize - Vector2(40, 10));
  button->interactable = false;
  Style::OnClick(*button, Style::Call(&GameManager::FightButtonClicked));
  Style::AddTouchArea(areas, *button->gameObject()->GetComponent<ui::Image>(), kFightButtonSize);
  screens.FightButtons.emplace_back(button);
  screens.FightButtonTMPList.emplace_back(caption);
  return button;
}

// A blue corner button beside Fight: an icon over a one-word caption.
ui::Button* MakeCornerButton(eng::Transform* screen, VornInput::UIAreaList& areas, const std::string& name, Vector2 at,
                             const char* icon, const char* text, int textSize, std::function<void()> press) {
  ui::Image* face = kit::Panel(screen, name, at, kReturnButtonSize, Style::kBlue, kit::RoundedSprite(36, 6, 0.62f));
  auto* button = face->gameObject()->AddComponent<ui::Button>();
  kit::Label(face->transform(), "Icon", Vector2(0, 24), Vector2(160, 80), icon, 76)->bold = true;
  ui::Text* caption = kit::Label(face->transform(), "Label", Vector2(0, -44), Vector2(170, 50), text, textSize);
  caption->bold = true;
  caption->wordWrap = false;
  caption->font = "DejaVuSansCondensed";
  Style::OnClick(*button, std::move(press));
  Style::AddTouchArea(areas, *face, kReturnButtonSize);
  return button;
}

ui::Button* MakeReturnButton(eng::Transform* screen, VornInput::UIAreaList& areas) {
  ui::Button* button = MakeCornerButton(screen, areas, "Return Parts Button", kReturnButtonAt, "\u21BA", "RETURN", 40,
                                        Style::Call(&UIManager::ResetGridItemsButtonClicked));
  button->gameObject()->SetActive(false);  // shown once the grid holds parts to send back
  return button;
}

ui::Button* MakeRandomPresetButton(eng::Transform* screen, VornInput::UIAreaList& areas) {
  return MakeCornerButton(screen, areas, "Random Preset Button", kRandomPresetButtonAt, "\u2684", "RANDOM", 34,
                          Style::Call(&UIManager::GetRandomPresetButtonClicked));
}

// The larger grid's offers in one place: the watch-ad button and a locked twin; the grid-size
// manager shows them by level.
void MakeGridSizeOffer(eng::Transform* screen, VornInput::UIAreaList& areas, UIManager& screens,
                       GridSizeManager* gridSize) {
  ui::RectTransform* offer = kit::Rect(screen, "Grid Size Buttons", kGridOfferAt, kGridOfferSize);
  ui::Image* ad = kit::Panel(offer->transform(), "Watch Ad Button", Vector2::zero(), kGridOfferSize, Style::kGreen,
                             kit::RoundedSprite(36, 6, 0.62f));
  auto* adButton = ad->gameObject()->AddComponent<ui::Button>();
  kit::Label(ad->transform(), "Icon", Vector2(0, 30), Vector2(160, 80), "\u25A6", 72)->bold = true;
  ui::Text* adCaption = kit::Label(ad->transform(), "Label", Vector2(0, -22), Vector2(164, 44), "BIGGER", 36);
  adCaption->bold = true;
  adCaption->font = "DejaVuSansCondensed";
  ui::Image* badge = kit::Panel(ad->transform(), "Ad Badge", Vector2(0, -62), Vector2(110, 36), Color(0, 0, 0, 0.35f),
                                kit::RoundedSprite(16, 0, 1));
  badge->raycastTarget = false;
  kit::Label(badge->transform(), "Label", Vector2::zero(), Vector2(110, 36), "\u25B6 AD", 28)->bold = true;
  auto* rewarded = ad->gameObject()->AddComponent<RewardedButtonCTRL>();
  rewarded->rewardedType = AdRewardType::Grid_Upgrade;
  if (gridSize) rewarded->RewardReceiverGO.Reset(gridSize->gameObject());
  Style::OnClick(*adButton, [] {
    if (GridSizeManager* manager = GridSizeManager::Instance()) manager->WatchAdButtonClicked();
  });
  Style::AddTouchArea(areas, *ad, kGridOfferSize);

  ui::Image* lock = kit::Panel(offer->transform(), "Grid Lock Button", Vector2::zero(), kGridOfferSize, kCardDisabledColor,
                               kit::RoundedSprite(36, 6, 0.62f));
  kit::Label(lock->transform(), "Icon", Vector2(0, 10), Vector2(160, 100), "\u2716", 72)->bold = true;
  lock->gameObject()->SetActive(false);
  ad->gameObject()->SetActive(false);
  offer->gameObject()->SetActive(false);  // the grid-size manager decides by level

  screens.GridUpgradeButton = adButton;
  if (!gridSize) {
    eng::Log::Warning("VORN| No grid-size manager in the scene; the larger grid is never offered");
    return;
  }
  gridSize->watchAdButton = ad->gameObject();
  gridSize->gridLockButton = lock->gameObject();
}

// The anchor the menu camera lines up with: the top edge of the build panel.
eng::Object* MakeCameraAnchor(eng::Transform* screen, const char* name) {
  return kit::Rect(screen, name, Vector2(0, kBuildPanelTop), Vector2::zero())->gameObject();
}

void BuildGameScene(eng::World& world) {
  UIManager* screens = Style::ScreenManager(world, "the build screens");
  if (!screens) return;
  ui::Canvas* level = Style::HiddenScreen(world, "Build Screen", 0);
  ui::Canvas* tutorial = Style::HiddenScreen(world, "Tutorial Screen", 0);
  // One list for both screens: they stand in the same places and only one shows at a time.
  auto* areas = level->gameObject()->AddComponent<VornInput::UIAreaList>();
  areas->currentCamera = world.FindObjectOfType<eng::Camera>(true);

  ui::ScrollRect* levelScroll = nullptr;
  ItemsPanel* levelStrip = MakeStrip(level->transform(), "Level Items Panel", *areas, &levelScroll);
  screens->garageUI = MakeGarage(levelStrip->transform());
  MakeFightButton(level->transform(), *areas, *screens);
  screens->ResetGridItemsButton = MakeReturnButton(level->transform(), *areas);
  MakeRandomPresetButton(level->transform(), *areas);
  MakeGridSizeOffer(level->transform(), *areas, *screens, world.FindObjectOfType<GridSizeManager>(true));
  Screens::BuildBottomBar(level->transform(), *areas, *screens);
  screens->CameraOffsetPointOnUI = MakeCameraAnchor(level->transform(), "Camera Offset Point");
  screens->CurrentItemsPanel = levelStrip;
  screens->itemsPanelScrollRect = levelScroll;
  screens->mainBuildingMenu = level->gameObject();

  ItemsPanel* tutorialStrip = MakeStrip(tutorial->transform(), "Tutorial Items Panel", *areas);
  MakeFightButton(tutorial->transform(), *areas, *screens);
  screens->TutorialOffsetPointOnUI = MakeCameraAnchor(tutorial->transform(), "Tutorial Offset Point");
  screens->tutorialMenu = tutorial->gameObject();

  if (auto* levels = world.FindObjectOfType<Manager::LevelManager>(true)) {
    levels->tutorialMenuItemsPanel.Reset(tutorialStrip);
    levels->levelMenuItemsPanel.Reset(levelStrip);
  } else {
    eng::Log::Warning("VORN| No level manager in the scene; the build screens' strips are never filled");
  }
  if (auto* input = world.FindObjectOfType<VornInput::InputSystem>(true); input && input->TouchableAreaProperty)
    input->TouchableAreaProperty->uiAreas = areas;
}

}  // namespace

// After the screen manager, the trucks' own builders, the build camera and the touch input.
void AddBuildScreenBuilders() { SceneComposer::Add(kGameSceneName, 605, "build screens", BuildGameScene); }

}  // namespace Vornik::QV::Truck
