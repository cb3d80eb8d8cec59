// The win screen of the "Game" scene: the title and the level reward over the stage, and the
// sub-panel the level awarded, each with its own animator: the reward bar with its needle and the
// Claim button, the free shop item, the shop item for an advertisement, the lifetime upgrade
// offer and the new part's progress. The screen manager shows one of them.
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Animator.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/SceneComposer.hpp"
#include "progression/ShopManager.hpp"
#include "screens/RewardMultiplier.hpp"
#include "screens/ScreenAnimators.hpp"
#include "screens/ScreenStyle.hpp"
#include "screens/UIManager.hpp"
#include "services/RewardedButtonCTRL.hpp"

namespace Vornik::QV::Screens {

namespace {

namespace ui = eng::ui;
namespace kit = eng::ui::kit;
using eng::Color;
using eng::Vector2;

constexpr int kSortingOrder = 2;  // over the fight screen
// The main button of every panel stands where the play scripts tap; a panel's way out without
// its offer stands under it.
constexpr Vector2 kMainButtonAt{0, -300};
constexpr Vector2 kNoThanksAt{0, -500};
constexpr Vector2 kNoThanksSize{440, 130};
// Almost the same spot as kNoThanksAt, so a panel can have one or the other but not both; the
// reward bar panel has no way out without a claim.
constexpr Vector2 kClaimMultipliedAt{0, -490};  // under the plain claim
// Centred on y 150 and 680 tall, the card covers y -190 to 490. That keeps it below the reward
// pill, whose lower edge is at 585, and leaves the space under -190 for the buttons.
constexpr Vector2 kCardAt{0, 150};
constexpr Vector2 kCardSize{980, 680};
constexpr float kCaptionY = 290;  // in the card

// Plain pointers passed between the builders while the scene is put together; they own nothing.
// The root is what gets shown or hidden and carries the animator, the card takes the pictures and
// texts, and the buttons go on the card's parent.
struct SubPanel {
  eng::Object* root;
  eng::Transform* card;
  eng::Animator* animator;
};

// A hidden full-screen panel whose body pops in: a card with its caption.
SubPanel MakeSubPanel(eng::Transform* screen, const std::string& name, const std::string& caption) {
  ui::RectTransform* root = kit::Rect(screen, name, Vector2::zero(), Vector2(Style::kCanvasWidth, Style::kCanvasHeight));
  // The name comes from Animators, as those of the needle and its track do, so that the hierarchy
  // built here and the animator definitions cannot drift apart. The body lies between the root and
  // the content, which lets it move while the root stays put.
  ui::RectTransform* body = kit::Rect(root->transform(), Animators::kPopBody, Vector2::zero(),
                                      Vector2(Style::kCanvasWidth, Style::kCanvasHeight));
  ui::Image* card = Style::Card(body->transform(), "Card", kCardAt, kCardSize);
  Style::Title(card->transform(), "Caption", Vector2(0, kCaptionY), caption, 64, Color::white());
  auto* animator = root->gameObject()->AddComponent<eng::Animator>(Animators::WinPanel());
  // The panel is switched off before the callers fill it, so everything they add afterwards is
  // built under an inactive root.
  root->gameObject()->SetActive(false);
  return {root->gameObject(), card->transform(), animator};
}

// Relies on MakeSubPanel hanging the card directly under the body. Buttons go here rather than on
// the card, so they pop in with it, yet their positions count from the panel's centre and not from
// the card's, which is 150 higher.
eng::Transform* BodyOf(const SubPanel& panel) { return panel.card->parent(); }

// Each offer passes the UIManager method that declines it, so the panels share the look and place
// of the button but not what it does.
ui::Button* NoThanks(const SubPanel& panel, void (UIManager::*operation)()) {
  ui::Button* button = Style::Button(BodyOf(panel), "No Thanks Button", kNoThanksAt, kNoThanksSize, "NO THANKS",
                                     Style::kSlate, 48);
  Style::OnClick(*button, Style::Call(operation));
  return button;
}

// A rounded tile with a big symbol, for the pictures of offers.
ui::Image* Tile(eng::Transform* parent, const std::string& name, Vector2 at, Vector2 size, Color color,
                const std::string& symbol, int symbolSize) {
  ui::Image* tile = kit::Panel(parent, name, at, size, color, kit::RoundedSprite(30, 6, 0.6f));
  // Decoration must not catch pointer hits, or it could swallow taps meant for a button beneath
  // it. The other images made with kit::Panel in this scene are set the same way; keep to that
  // when adding one.
  tile->raycastTarget = false;
  kit::Label(tile->transform(), "Symbol", Vector2(0, 4), size, symbol, symbolSize)->bold = true;
  return tile;
}

// The header hangs on the screen itself and not in a sub-panel, so it stays in view whichever
// panel is shown. The reward reads 0 until something writes through the text pointer left with the
// screen manager.
void MakeHeader(eng::Transform* screen, UIManager& screens) {
  Style::Title(screen, "Title", Vector2(0, 880), "VICTORY!", 130);
  Style::Body(screen, "Subtitle", Vector2(0, 775), Vector2(900, 70), "LEVEL COMPLETE", 50)->bold = true;
  ui::Image* pill = kit::Panel(screen, "Reward", Vector2(0, 650), Vector2(460, 130), Color(0.05f, 0.07f, 0.13f, 0.9f),
                               kit::RoundedSprite(60, 5, 0.5f));
  pill->raycastTarget = false;
  Style::CoinDisc(pill->transform(), "Coin", Vector2(-150, 0), 100);
  ui::Text* reward = kit::Label(pill->transform(), "Coin Text", Vector2(50, 2), Vector2(300, 120), "0", 76,
                                eng::TextAlignment::MiddleCenter, Color::white());
  reward->bold = true;
  screens.gameCompletedMenuCoinTMP = reward;
}

// The bar of multiplier zones and the needle that sweeps it; the needle's animator.
eng::Animator* MakeRewardBar(eng::Transform* card) {
  // The bar's width follows from the zones, so changing their number or width in Animators resizes
  // the track and moves the needle's start as well. The track is 24 wider than the zones, a margin
  // of 12 at each end.
  const float width = Animators::kZoneWidth * Animators::kZoneCount;
  ui::RectTransform* bar = kit::Rect(card, "Reward Bar", Vector2(0, 40), Vector2(width, 240));
  ui::Image* well = kit::Panel(bar->transform(), Animators::kNeedleTrack, Vector2::zero(), Vector2(width + 24, 150),
                               Style::kPanelDeep, kit::RoundedSprite(30, 4, 0.5f));
  well->raycastTarget = false;
  // One colour per zone, mirrored about the middle. A smaller kZoneCount would not compile with
  // this list, and a larger one would leave the extra zones with a default colour, so extend the
  // list along with the count.
  const Color zoneColours[Animators::kZoneCount] = {Style::kGreen, Style::kOrange, Style::kRed, Style::kOrange,
                                                    Style::kGreen};
  for (int z = 0; z < Animators::kZoneCount; ++z) {
    // Centres the row on the track: with five zones, zone 0 lies at -2 zone widths, zone 2 at 0
    // and zone 4 at +2. Each image is 8 narrower than its zone, which leaves a gap of 8 between
    // neighbours.
    const float x = (static_cast<float>(z) - (Animators::kZoneCount - 1) * 0.5f) * Animators::kZoneWidth;
    ui::Image* zone = kit::Panel(well->transform(), "Zone " + std::to_string(z + 1), Vector2(x, 0),
                                 Vector2(Animators::kZoneWidth - 8, 126), zoneColours[z], kit::RoundedSprite(20, 0, 1));
    zone->raycastTarget = false;
    // The cast drops any fraction, so a multiplier of 2.5 would be labelled x2. MultiplierCaption
    // cuts its number the same way, which keeps the button and the bar in agreement.
    const int times = static_cast<int>(Animators::kZoneMultipliers[z]);
    kit::Label(zone->transform(), "Label", Vector2(0, 2), Vector2(Animators::kZoneWidth, 126), "x" + std::to_string(times),
               60)
        ->bold = true;
  }
  // The needle is a sibling of the track, not its child, and starts at the left end of the zones.
  // The animator goes on the bar, the common parent of both.
  ui::RectTransform* needle = kit::Rect(bar->transform(), Animators::kNeedle, Vector2(-width / 2, 0), Vector2(40, 220));
  ui::Image* stem = kit::Panel(needle->transform(), "Stem", Vector2(0, -6), Vector2(18, 190), Color::white(),
                               kit::RoundedSprite(8, 3, 0.4f));
  stem->raycastTarget = false;
  ui::Image* head = kit::Panel(needle->transform(), "Head", Vector2(0, 96), Vector2(52, 52), Color::white(),
                               kit::DiscSprite(64));
  head->raycastTarget = false;
  return bar->gameObject()->AddComponent<eng::Animator>(Animators::RewardNeedle());
}

// What the Claim button pays, as it would pay it now: the tutorial's claim takes the needle's
// multiple of the reward, every other claim the plain reward (the multiple needs an advertisement).
class ClaimAmount : public eng::Component {
 public:
  eng::Handle<ui::Text> label;
  eng::Handle<eng::Animator> panel;
  eng::Handle<RewardMultiplier> multiplier;

  // Polled on every update because the needle keeps changing the multiple. The label and the game
  // manager are required; without the panel's animator or the multiplier the plain reward is
  // shown.
  void Update() override {
    ui::Text* text = label.Get();
    const GameManager* gm = GameManager::Instance();
    if (!text || !gm) return;
    const bool tutorial = panel && panel->GetBool(UIManager::kIsTutorialBool);
    // With a rewardCoin of 100 and a currentCoin of 300, the tutorial's button reads 300 and any
    // other win's reads 100.
    const int coins = tutorial && multiplier ? multiplier->currentCoin : gm->rewardCoin;
    text->text = std::to_string(coins);
  }
};

// "CLAIM xN" with the zone the needle points at.
class MultiplierCaption : public eng::Component {
 public:
  eng::Handle<ui::Text> caption;
  eng::Handle<RewardMultiplier> multiplier;

  void Update() override {
    ui::Text* text = caption.Get();
    if (!text || !multiplier) return;
    const int times = static_cast<int>(multiplier->MultiplierValue);
    // The text is rebuilt only when the whole number changes. As shown_ starts at -1, the first
    // update replaces the x2 the button was built with, even if the needle points at another zone
    // by then. A missing caption returns earlier, before shown_ is touched, so no change is lost.
    if (times == shown_) return;
    shown_ = times;
    text->text = "\u25B6 CLAIM x" + std::to_string(times);
  }

 private:
  int shown_ = -1;  // the multiple the caption shows; none yet
};

// Both claims depend on one RewardMultiplier, which in turn needs the needle's animator. Hence the
// order: first the bar, then the multiplier, then the components that read it.
void MakeRewardBarPanel(eng::Transform* screen, UIManager& screens, eng::Object* receiver) {
  SubPanel panel = MakeSubPanel(screen, "Reward Bar Panel", "MULTIPLY YOUR COINS");
  eng::Animator* needle = MakeRewardBar(panel.card);
  Style::Body(panel.card, "Hint", Vector2(0, -230), Vector2(900, 110), "The needle picks your bonus!", 46);

  ui::Button* claim = Style::Button(BodyOf(panel), "Claim Button", kMainButtonAt, Style::kWideButtonSize, "CLAIM",
                                    Style::kGreen, 64);
  // The caption moves left of centre to make room for the coin at x 75 and the amount at x 185 on
  // the same button.
  Style::CaptionOf(*claim)->rectTransform()->SetAnchoredPosition(Vector2(-110, 4));
  Style::CoinDisc(claim->transform(), "Coin", Vector2(75, 0), 72);
  ui::Text* amount = kit::Label(claim->transform(), "Coin Text", Vector2(185, 4), Vector2(170, 100), "0", 56);
  amount->bold = true;
  // The tutorial's win pays the bar's multiple without an advertisement.
  Style::OnClick(*claim, [panelAnim = eng::Handle<eng::Animator>(panel.animator)] {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // Read at the press, not when the scene is built, because the flag lives on the animator and
    // can change between wins. ClaimAmount makes the same test to choose its number, so change the
    // two together, or the button would show one sum and claim another.
    if (panelAnim && panelAnim->GetBool(UIManager::kIsTutorialBool))
      gm->ClaimCoinNowTutorialReceiver();
    else
      gm->ClaimRewardButtonClicked();
  });

  // Awake with the win screen, before any claim reads the needle.
  auto* multiplier = screen->gameObject()->AddComponent<RewardMultiplier>();
  multiplier->anim = needle;
  auto* shown = claim->gameObject()->AddComponent<ClaimAmount>();
  shown->label = amount;
  shown->panel = panel.animator;
  shown->multiplier = multiplier;

  // The needle's multiple of the reward for an advertisement: the press holds the needle where it
  // points, and the game manager is paid (or, closed unpaid, sets the needle going again).
  ui::Button* multiplied = Style::Button(BodyOf(panel), "Claim Multiplied Button", kClaimMultipliedAt,
                                         Style::kWideButtonSize, "\u25B6 CLAIM x2", Style::kOrange, 50);
  ui::Text* caption = Style::CaptionOf(*multiplied);
  caption->rectTransform()->SetAnchoredPosition(Vector2(-95, 4));
  Style::CoinDisc(multiplied->transform(), "Coin", Vector2(118, 0), 68);
  ui::Text* multipliedAmount = kit::Label(multiplied->transform(), "Coin Text", Vector2(208, 4), Vector2(150, 100), "0", 52);
  multipliedAmount->bold = true;
  // This amount has no component of its own as the plain claim's has; it is registered with the
  // multiplier instead.
  multiplier->buttonCoinTMPs.emplace_back(multipliedAmount);
  auto* times = multiplied->gameObject()->AddComponent<MultiplierCaption>();
  times->caption = caption;
  times->multiplier = multiplier;
  // Set up field by field rather than with AddTo, as the other advertisement buttons are, because
  // this click has a step of its own before the video is requested.
  auto* rewarded = multiplied->gameObject()->AddComponent<RewardedButtonCTRL>();
  rewarded->rewardedType = AdRewardType::ClaimMultiplier;
  rewarded->RewardReceiverGO.Reset(receiver);
  Style::OnClick(*multiplied, [button = eng::Handle<RewardedButtonCTRL>(rewarded)] {
    // Availability is checked before the needle is stopped. Otherwise a press with no
    // advertisement ready would halt the needle with no video to follow, and so no closing of one
    // to set it going again.
    if (!button || !button->rewardedIsAvailable) return;
    if (GameManager* gm = GameManager::Instance()) gm->ClaimCoinNowRewardAdStopMultiplier();
    button->TryShowRewardedVideoNow();
  });

  screens.menu_Speedometr = panel.root;
  screens.anim_Speedometr = panel.animator;
}

// Three pilots standing side by side.
eng::Object* MakePilots(eng::Transform* card) {
  ui::RectTransform* row = kit::Rect(card, "Pilots", Vector2(0, 40), Vector2(800, 340));
  const Color suits[3] = {Style::kBlue, Style::kOrange, Color(0.55f, 0.3f, 0.85f, 1)};
  for (int i = 0; i < 3; ++i) {
    // Centres at -240, 0 and 240; with suits 170 wide, neighbours stand 70 apart.
    const float x = (static_cast<float>(i) - 1) * 240;
    ui::Image* suit = kit::Panel(row->transform(), "Pilot " + std::to_string(i + 1), Vector2(x, -60), Vector2(170, 190),
                                 suits[i], kit::RoundedSprite(60, 5, 0.6f));
    suit->raycastTarget = false;
    // Placed from the suit's centre: the suit reaches up to 95 and the head spans 85 to 215, so
    // they overlap by 10 and no gap shows at the neck.
    ui::Image* face = kit::Panel(suit->transform(), "Head", Vector2(0, 150), Vector2(130, 130), Color(1, 0.84f, 0.68f, 1),
                                 kit::DiscSprite(96));
    face->raycastTarget = false;
    ui::Image* helmet = kit::Panel(face->transform(), "Helmet", Vector2(0, 40), Vector2(140, 60), suits[i],
                                   kit::RoundedSprite(28, 0, 1));
    helmet->raycastTarget = false;
  }
  row->gameObject()->SetActive(false);
  return row->gameObject();
}

eng::Object* MakeItemIcons(eng::Transform* card) {
  ui::RectTransform* row = kit::Rect(card, "Item Icons", Vector2(0, 40), Vector2(800, 300));
  const char* symbols[3] = {"\u2699", "\u2605", "\u2694"};
  // Centres at -250, 0 and 250 with tiles 220 wide, so the gaps are 30 and the row ends at 360 on
  // either side, inside its 800.
  for (int i = 0; i < 3; ++i)
    Tile(row->transform(), "Item " + std::to_string(i + 1), Vector2((static_cast<float>(i) - 1) * 250, 0),
         Vector2(220, 220), Style::kBlue, symbols[i], 110);
  row->gameObject()->SetActive(false);
  return row->gameObject();
}

// The pilots, the item icons and the framed picture share the same place on the card and all start
// hidden. Whoever shows the panel has to switch on the one that fits the gift and keep the others
// off, or they would overlap.
void MakeFreeItemPanel(eng::Transform* screen, UIManager& screens) {
  SubPanel panel = MakeSubPanel(screen, "Free Item Panel", "FREE GIFT!");
  screens.freeShopItem_Characters = MakePilots(panel.card);
  screens.freeShopItem_PanelICons = MakeItemIcons(panel.card);
  ui::Image* frame = kit::Panel(panel.card, "Body Picture", Vector2(0, 40), Vector2(380, 300), Style::kPanelDeep,
                                kit::RoundedSprite(30, 6, 0.5f));
  frame->raycastTarget = false;
  ui::Image* picture = kit::Panel(frame->transform(), "Image", Vector2::zero(), Vector2(340, 260), Color::white(), nullptr);
  // The picture has no sprite yet. Whatever shape it is given later keeps its proportions inside
  // the 340 by 260 box; a square one would be drawn 260 by 260.
  picture->preserveAspect = true;
  picture->raycastTarget = false;
  // Hiding the frame hides the picture in it too, so the screen manager gets both: the frame to
  // switch on and the image to fill.
  frame->gameObject()->SetActive(false);
  screens.panel_ShopItemDetail = frame->gameObject();
  screens.freeShopItem_BodyImage = picture;
  Style::Body(panel.card, "Hint", Vector2(0, -250), Vector2(900, 80), "It's yours to keep!", 46);

  ui::Button* next = Style::Button(BodyOf(panel), "Continue Button", kMainButtonAt, Style::kWideButtonSize, "CONTINUE",
                                   Style::kGreen, 64);
  // Accepting the gift runs the game manager's operation for declining a bonus, whereas the No
  // Thanks buttons of the offer panels call the screen manager.
  Style::OnClick(*next, Style::Call(&GameManager::GameCompletedBonusNoThanksButtonClicked));
  screens.menu_FreeShopItem = panel.root;
  screens.anim_FreeShopItem = panel.animator;
}

void MakeRewardedItemPanel(eng::Transform* screen, UIManager& screens, eng::Object* shop) {
  SubPanel panel = MakeSubPanel(screen, "Rewarded Item Panel", "SPECIAL REWARD");
  Tile(panel.card, "Offer", Vector2(0, 40), Vector2(320, 320), Color(0.55f, 0.3f, 0.85f, 1), "\u2605", 200);
  Style::Body(panel.card, "Hint", Vector2(0, -230), Vector2(900, 110), "Watch a short video to unlock it", 46);
  ui::Button* watch = Style::Button(BodyOf(panel), "Get It Button", kMainButtonAt, Style::kWideButtonSize,
                                    "\u25B6 GET IT", Style::kOrange, 64);
  // This reward goes to the shop's object, not to the game manager's as the two coin rewards do.
  // The control is also kept with the screen manager, which the money bag's is not.
  screens.rewardedButton_shopReward = RewardedButtonCTRL::AddTo(*watch, AdRewardType::BonusReward_Pilot_2, shop);
  NoThanks(panel, &UIManager::RewardShopItemNoThanksButtonClicked);
  screens.menu_RewardedShopItems = panel.root;
  screens.anim_RewardedShopItems = panel.animator;
}

void MakeLifetimeUpgradePanel(eng::Transform* screen, UIManager& screens, eng::Object* receiver) {
  SubPanel panel = MakeSubPanel(screen, "Lifetime Upgrade Panel", "UPGRADE FOR GOOD");
  ui::Image* offer = Tile(panel.card, "Lifetime Upgrade", Vector2(0, 50), Vector2(520, 300), Style::kGreen, "\u25B2", 150);
  // A child of the tile, so it is shown and hidden with it. At y -110 and 70 high it spans -145 to
  // -75, just inside the tile's lower edge at -150.
  kit::Label(offer->transform(), "Label", Vector2(0, -110), Vector2(500, 70), "NEXT TIER", 50)->bold = true;
  Style::Body(panel.card, "Hint", Vector2(0, -230), Vector2(900, 110), "A stronger part in every fight", 46);
  // A bag of five rewards for an advertisement, instead of the upgrade.
  ui::Button* bag = Style::Button(BodyOf(panel), "Money Bag Button", kMainButtonAt, Style::kWideButtonSize,
                                  "\u25B6 MONEY BAG", Style::kOrange, 60);
  RewardedButtonCTRL::AddTo(*bag, AdRewardType::ClaimMoneyBag, receiver);
  NoThanks(panel, &UIManager::LifetimeUpgradeNoThanksButtonClicked);
  // Two levels are handed over: the tile alone, which can be switched without touching the caption
  // and buttons, and below it the root of the whole panel.
  screens.panel_LifetimeUpgrade = offer->gameObject();
  screens.menu_LifetimeUpgrade = panel.root;
  screens.anim_LifetimeUpgrade = panel.animator;
}

void MakeNewPartPanel(eng::Transform* screen, UIManager& screens) {
  SubPanel panel = MakeSubPanel(screen, "New Part Panel", "NEW PART");
  Tile(panel.card, "Part", Vector2(0, 90), Vector2(260, 260), Style::kPanelDeep, "?", 170);
  ui::Image* track = kit::Panel(panel.card, "Progress", Vector2(0, -130), Vector2(760, 70), Style::kPanelDeep,
                                kit::RoundedSprite(30, 4, 0.5f));
  track->raycastTarget = false;
  // Smaller than the track by 10 at each end and 8 above and below, so the track shows as a rim.
  // It starts empty, in step with the 0% label.
  ui::Image* fill = kit::Panel(track->transform(), "Fill", Vector2::zero(), Vector2(740, 54), Style::kGold, nullptr);
  fill->type = ui::Image::Type::Filled;
  fill->fillMethod = ui::Image::FillMethod::Horizontal;
  fill->fillAmount = 0;
  fill->raycastTarget = false;
  kit::Label(track->transform(), "Percent", Vector2(0, 2), Vector2(760, 70), "0%", 44)->bold = true;
  Style::Body(panel.card, "Hint", Vector2(0, -240), Vector2(900, 80), "Win more fights to unlock it", 44);
  ui::Button* get = Style::Button(BodyOf(panel), "Get Button", kMainButtonAt, Style::kWideButtonSize, "GET",
                                  Style::kGreen, 64);
  // One click makes two calls in turn, the analytics one ahead of opening the map.
  Style::OnClick(*get, Style::Then(Style::Call(&UIManager::NewDetail_GetButton_SendAnalytic),
                                   Style::Call(&UIManager::OpenMapMenu)));
  screens.menu_NewDetail = panel.root;
}

void BuildGameScene(eng::World& world) {
  UIManager* screens = Style::ScreenManager(world, "the win screen");
  // Every builder below stores pointers in the screen manager, so there is nothing to build for
  // without it. No canvas exists yet at this point, so returning leaves no half-made screen
  // behind.
  if (!screens) return;
  ui::Canvas* canvas = Style::HiddenScreen(world, "Win Screen", kSortingOrder);
  Style::Backdrop(canvas->transform(), Color(0.02f, 0.04f, 0.1f, 0.62f));
  MakeHeader(canvas->transform(), *screens);
  // The game manager's object receives the claim's and the money bag's rewards.
  GameManager* game = world.FindObjectOfType<GameManager>(true);
  if (!game) eng::Log::Warning("VORN| No game manager in the scene; the win screen's advertisements pay nobody");
  // A null receiver is passed on and the screen is still built. The plain claim does not depend on
  // it, as it looks the game manager up at each press.
  eng::Object* receiver = game ? game->gameObject() : nullptr;
  MakeRewardBarPanel(canvas->transform(), *screens, receiver);
  MakeFreeItemPanel(canvas->transform(), *screens);
  ShopManager* shop = world.FindObjectOfType<ShopManager>(true);
  MakeRewardedItemPanel(canvas->transform(), *screens, shop ? shop->gameObject() : nullptr);
  MakeLifetimeUpgradePanel(canvas->transform(), *screens, receiver);
  MakeNewPartPanel(canvas->transform(), *screens);
  // Published last, once the panels have stored their own pointers, so the menu is not reachable
  // through the screen manager while it is half built.
  screens->gameCompletedMenu = canvas->gameObject();
}

}  // namespace

// After the screen manager stands.
void AddWinScreenBuilders() { SceneComposer::Add(kGameSceneName, 615, "win screen", BuildGameScene); }

}  // namespace Vornik::QV::Screens
