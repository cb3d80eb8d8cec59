// The part card: its states drawn from its entry, the get-more offer paid by rewarded
// advertisements, the battle quest's premium try, display-only cards, the lifetime ladder by coins
// and by advertisements, and the rewards the ad manager hands to the card that asked for them.
#include <functional>
#include <variant>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/truck/LogLines.hpp"
#include "tests/truck/TruckFixture.hpp"
#include "engine/net/Analytics.hpp"
#include "engine/net/Publisher.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/UiKit.hpp"
#include "progression/CoinManager.hpp"
#include "progression/ShopManager.hpp"
#include "progression/UIItemUpgradeAnimation.hpp"
#include "progression/UpgradeManagerVAR2.hpp"
#include "services/AnalyticsManager.hpp"
#include "services/LumaroAdManager.hpp"
#include "services/LumaroIntegration.hpp"
#include "truck/inventory/PanelDataManager.hpp"
#include "truck/inventory/UIGameItem.hpp"

namespace {

using T = GameItemTypeEnum;
using L = ItemLevelType;
using eng::Color;
using eng::Vector2;
using Vornik::QV::Manager::CoinManager;
namespace kit = eng::ui::kit;

// Builds an active entry with no offer and no notification mark set, on the first step of the
// lifetime ladder: 250 coins or one advertisement. The part count comes first and the parts left
// second, both plain ints, so swapping them still compiles. Entry(T::Gun, 1, 0) is an empty card
// whose single part has been taken.
GamePanelButtonData Entry(T type, int max, int current) {
  GamePanelButtonData e;
  e.Name = std::string(GameItemTypeName(type));
  e.Type = type;
  e.IsActiveOnPanel = true;
  e.MaxItemsCount = max;
  e.CurrentItemsCount = current;
  e.MaxLifetimeUpgradeAdCount = 1;
  e.LifetimeUpgradeCoin = 250;
  return e;
}

// A parameter that is missing and one that holds something other than a string both give "", so a
// comparison with a non-empty expectation fails in either case.
std::string Param(const eng::Analytics::Record& e, const std::string& name) {
  for (const auto& [key, value] : e.params)
    if (key == name) return std::holds_alternative<std::string>(value) ? std::get<std::string>(value) : "";
  return "";
}

const Color kFrame{0.6f, 0.8f, 1, 1};
const Color kFrameOff{0.4f, 0.4f, 0.4f, 1};
const Color kNameOn{1, 1, 1, 1};
const Color kNameOff{0.5f, 0.5f, 0.5f, 1};

class UIGameItemTest : public trucktest::TruckFixture {
 protected:
  // The managers must stand before a card is made, since MakeCard already calls SetupICON, which
  // looks for the shop manager. ShopManager gets an object of its own so that a test can destroy
  // it without losing the panel, the coins or the upgrades.
  void SetUp() override {
    SetLevel(12);
    eng::Object* managers = world->CreateObject("managers");
    panel = managers->AddComponent<PanelDataManager>();
    coins = managers->AddComponent<CoinManager>();
    upgrades = managers->AddComponent<UpgradeManagerVAR2>();
    managers->AddComponent<UIItemUpgradeAnimation>();
    world->CreateObject("shop")->AddComponent<ShopManager>();
    quest = managers->AddComponent<BattleQuestManager>();
    canvas = kit::ScreenCanvas(*world, "Canvas");
  }
  void TearDown() override {
    // The open request is kept in static members, which outlive the test's world, so it is cleared
    // here. BattleQuestManager::IsQuestEnable is static too but is not reset here: a test that
    // sets it has to put it back itself.
    LumaroAdManager::ResetForTests();
    LumaroIntegration::ResetForTests();
  }

  // Replaces the normal list in memory only. Game().Panel is left alone, so whatever a test later
  // finds there was saved by the operation it ran.
  void SetList(std::vector<GamePanelButtonData> list) { panel->currentData.PanelButtonsData = std::move(list); }
  // The saved game as a kill now would leave it on disk.
  static Vornik::JsonData OnDisk() {
    // Reads the file afresh rather than looking at Game(), which is how a test tells a change held
    // in memory from one already written. If nothing can be read, a default record comes back, so
    // check a list's size before indexing into it.
    return DataSaveLoad::ReadFromJson<Vornik::JsonData>(Vornik::JsonData::FileName).value_or(Vornik::JsonData{});
  }
  const GamePanelButtonData& Current(T type) const {
    // The type must be in the list, as the index is used unchecked. The reference points into the
    // vector itself: it shows later changes to the entry, but ends when SetList puts another list
    // in place.
    return panel->currentData.PanelButtonsData[static_cast<size_t>(panel->GetIndexOfButtonData(type, true))];
  }

  // A card with every part a state shows, its colours set apart so a test can tell them.
  UIGameItem* MakeCard(T type) {
    eng::Object* root = kit::Panel(canvas->transform(), "card", Vector2::zero(), Vector2(160, 260), Color::white())->gameObject();
    auto* card = root->AddComponent<UIGameItem>();
    card->Button = root->AddComponent<eng::ui::Button>();
    eng::Transform* at = &root->transform();
    // Position and size are the same for each part because the tests look at active flags, texts
    // and colours, not at the layout. The parts are children of the card's root, so destroying the
    // card's object takes them along.
    auto object = [&](const char* name) { return eng::Handle<eng::Object>(kit::Rect(at, name, {}, {10, 10})->gameObject()); };
    auto label = [&](const char* name) { return eng::Handle<eng::ui::Text>(kit::Label(at, name, {}, {10, 10}, "", 20)); };
    card->panel_Others = object("panel_Others");
    card->panel_LifetimeUpgrades = object("panel_LifetimeUpgrades");
    card->Panel_Unlocked = object("Panel_Unlocked");
    card->NotificationICon = object("NotificationICon");
    card->Panel_Count = object("Panel_Count");
    card->btn_GetMore = object("btn_GetMore");
    card->btn_LifetimeUpgradeBuy = object("btn_LifetimeUpgradeBuy");
    card->btn_LifetimeUpgradeVideoAd = object("btn_LifetimeUpgradeVideoAd");
    card->btn_premiumUnlockAd = object("btn_premiumUnlockAd");
    card->panel_upgradeToInfo = object("panel_upgradeToInfo");
    card->panel_upgradedInfo = object("panel_upgradedInfo");
    card->bg_Blue = object("bg_Blue");
    card->bg_Disabled = object("bg_Disabled");
    card->bg_Orange = object("bg_Orange");
    card->bg_Green = object("bg_Green");
    card->nameText = label("name");
    card->countTEXT = label("count");
    card->tmp_GetMoreButton = label("getMore");
    card->tmp_LifetimeUpgradeBuyButton = label("buy");
    card->tmp_LifetimeUpgradeVideoButton = label("video");
    card->tmp_LifetimeUpgradeTo = label("to");
    card->tmp_UnlockedPanel = label("unlocked");
    card->circleImage = kit::Panel(at, "frame", {}, {10, 10}, Color::white());
    card->circleBGImage = kit::Panel(at, "frameBG", {}, {10, 10}, Color::white());
    card->circleEnableColor = kFrame;
    card->circleDisableColor = kFrameOff;
    card->circleBGNormalColor = Color(1, 1, 1, 0.2f);
    card->nameTextEnableColor = kNameOn;
    card->nameTextDisableColor = kNameOff;
    // Gives the card its type, by which it finds its entry, and the tier a fresh entry starts
    // with. The card then begins on its ordinary side; LifetimeCard is what turns it to the
    // lifetime side.
    card->SetupICON(type, Entry(type, 0, 0).LevelType);
    card->OpenLifetimeUpgradePanel(false);
    return card;
  }

  // Reads the object's own flag, not its parents', and takes an empty handle as hidden. An
  // EXPECT_FALSE on it therefore passes for a part that was never assigned as well, so a new part
  // has to be added to MakeCard before it is tested.
  static bool Shown(const eng::Handle<eng::Object>& o) { return o && o->activeSelf(); }
  int Balance() const { return Game().CoinData.Coin; }
  Vornik::JsonData& Game() const { return *Vornik::JsonDataSaveLoadManager::GameData; }

  PanelDataManager* panel = nullptr;
  CoinManager* coins = nullptr;
  UpgradeManagerVAR2* upgrades = nullptr;
  BattleQuestManager* quest = nullptr;
  eng::ui::Canvas* canvas = nullptr;
};

// ---- the card's states

TEST_F(UIGameItemTest, EachEntryDrawsExactlyOneState) {
  struct Case {
    const char* name;
    // Edits a gun entry with 3 of 3 parts left, so a row names only what differs from that.
    std::function<void(GamePanelButtonData&)> entry;
    bool questMode;
    // These flags are filled by position in each row, so a flag added or moved here has to be
    // added or moved in all the rows too; a mix-up between two bools still compiles.
    bool interactable, blue, orange, disabled, count, mark, premiumTry, getMore;
    // An empty text means the label is not checked, not that it must be empty. The rows without an
    // offer use this for the get-more label, and the premium offer for the count as well.
    std::string countText, getMoreText;
    Color frame, name_;
  };
  // The frame colour expected when PremiumCount is above zero and parts are left. It is not among
  // the colours MakeCard assigns, so the expected value is spelled out here.
  const Color premium{1, 0.92156863f, 0.015686275f, 1};
  const Case cases[] = {
      {"parts left", [](auto&) {}, false, true, true, false, false, true, false, false, false, "x3", "", kFrame, kNameOn},
      {"parts left in premium colours", [](auto& e) { e.PremiumCount = 1; }, false, true, false, true, false, true, false,
       false, false, "x3", "", premium, kNameOn},
      {"empty with a one-advertisement offer",
       [](auto& e) {
         e.CurrentItemsCount = 0;
         e.MoreItemCount = 1;
         // With a single advertisement the label names the parts to be won, "GET +1". From two
         // advertisements on it shows progress instead, as in the next row: one of three watched
         // reads "GET 1/3", and the 2 parts on offer are not mentioned.
         e.MaxAdCount = 1;
       },
       false, false, false, false, true, true, false, false, true, "x0", "GET +1", kFrameOff, kNameOff},
      {"empty with a three-advertisement offer, one watched",
       [](auto& e) {
         e.CurrentItemsCount = 0;
         e.MoreItemCount = 2;
         e.MaxAdCount = 3;
         e.CurrentAdCount = 1;
       },
       false, false, false, false, true, true, false, false, true, "x0", "GET 1/3", kFrameOff, kNameOff},
      {"empty without an offer", [](auto& e) { e.CurrentItemsCount = 0; }, false, false, false, false, true, true, false,
       false, false, "x0", "", kFrameOff, kNameOff},
      {"empty with an offer in a battle quest",
       [](auto& e) {
         e.CurrentItemsCount = 0;
         // The same empty entry with parts on offer, but quest mode withholds the button. The next
         // row shows that PremiumCount withholds it as well, and that an empty premium card takes
         // the disabled look rather than the orange one.
         e.MoreItemCount = 1;
       },
       true, false, false, false, true, true, false, false, false, "x0", "", kFrameOff, kNameOff},
      {"empty with an offer and premium colours",
       [](auto& e) {
         e.CurrentItemsCount = 0;
         e.MoreItemCount = 1;
         e.PremiumCount = 1;
       },
       false, false, false, false, true, true, false, false, false, "x0", "", kFrameOff, kNameOff},
      {"a new part: the mark stands in place of the count", [](auto& e) { e.HasNotificationIcon = true; }, false, true,
       true, false, false, false, true, false, false, "x3", "", kFrame, kNameOn},
      {"the battle quest's premium offer",
       [](auto& e) {
         e.IsPremiumButton = true;
         // Being a premium button that is not yet active is what makes this an offer: the card is
         // orange and shows the try button, yet has no count and cannot be pressed. Its frame is
         // white, neither the enabled nor the disabled colour.
         e.IsActiveOnPanel = false;
         e.PremiumCount = 1;
         e.CurrentItemsCount = e.MaxItemsCount = 0;
       },
       false, false, false, true, false, false, false, true, false, "", "", Color::white(), kNameOff},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GamePanelButtonData e = Entry(T::Gun, 3, 3);
    c.entry(e);
    // The wheel goes first, with a count of its own, so a card that read the first entry instead
    // of its type's would show x2 and fail.
    SetList({Entry(T::Wheel, 2, 2), e});
    // Has to be set before SetData, which draws by it. It is put back at the end of the round, so
    // use EXPECT and not ASSERT in between: a failed ASSERT would leave the test early and let
    // quest mode leak into later ones.
    BattleQuestManager::IsQuestEnable = c.questMode;
    UIGameItem* card = MakeCard(T::Gun);
    card->SetData();
    EXPECT_EQ(card->IsInteractable(), c.interactable);
    EXPECT_EQ(Shown(card->bg_Blue), c.blue);
    EXPECT_EQ(Shown(card->bg_Orange), c.orange);
    EXPECT_EQ(Shown(card->bg_Disabled), c.disabled);
    EXPECT_FALSE(Shown(card->bg_Green));
    EXPECT_EQ(Shown(card->Panel_Count), c.count);
    EXPECT_EQ(Shown(card->NotificationICon), c.mark);
    EXPECT_EQ(Shown(card->btn_premiumUnlockAd), c.premiumTry);
    EXPECT_EQ(Shown(card->btn_GetMore), c.getMore);
    if (!c.countText.empty()) {
      EXPECT_EQ(card->countTEXT->text, c.countText);
    }
    if (!c.getMoreText.empty()) {
      EXPECT_EQ(card->tmp_GetMoreButton->text, c.getMoreText);
    }
    EXPECT_EQ(card->circleImage->color, c.frame);
    EXPECT_EQ(card->nameText->color, c.name_);
    EXPECT_EQ(card->Data(), e) << "drawing changes nothing in the inventory";
    eng::Destroy(card->gameObject());
    BattleQuestManager::IsQuestEnable = false;
  }
}

TEST_F(UIGameItemTest, ADisplayOnlyCardShowsOnePartAndNeverTouchesTheInventory) {
  const GamePanelButtonData gun = [] {
    // On an ordinary card this entry would draw "x0" with a "GET +1" button. The display-only card
    // must show "x1", no offer and an enabled button instead.
    GamePanelButtonData e = Entry(T::Gun, 4, 0);
    e.MoreItemCount = 1;
    e.MaxAdCount = 1;
    return e;
  }();
  SetList({Entry(T::Wheel, 2, 2), gun});
  UIGameItem* card = MakeCard(T::Gun);
  card->IsDataDisabled = true;
  card->SetData();
  EXPECT_EQ(card->countTEXT->text, "x1");
  EXPECT_TRUE(card->IsInteractable());
  EXPECT_FALSE(Shown(card->btn_GetMore));
  // Four operations that change the entry on an ordinary card. Here both entries have to come out
  // as they went in, the advertisement counters included.
  card->DecreaseItemsCount();
  card->IncreaseItemsCount();
  card->MoreItemAdRewardReceiver();
  card->LifetimeUpgradeAdCompleted();
  EXPECT_EQ(Current(T::Gun), gun);
  EXPECT_EQ(Current(T::Wheel), Entry(T::Wheel, 2, 2));
  // Data() answers 1 while the inventory's gun entry still holds 0, so the display-only card does
  // not simply pass the stored entry through.
  EXPECT_EQ(card->Data().CurrentItemsCount, 1);
}

// A layout may ask an empty card for one more part than it holds: the count stays at none.
TEST_F(UIGameItemTest, TakingAPartLowersTheCountByOneDownToNone) {
  GamePanelButtonData wheel = Entry(T::Wheel, 2, 1);
  wheel.HasNotificationIcon = true;
  SetList({wheel});
  UIGameItem* card = MakeCard(T::Wheel);
  // The value is the count expected after each take: the first goes from 1 to 0, the other two
  // find nothing left and must not go below it. The first take also clears the notification mark.
  for (const int left : {0, 0, 0}) {
    card->DecreaseItemsCount();
    EXPECT_EQ(Current(T::Wheel).CurrentItemsCount, left);
    EXPECT_FALSE(Current(T::Wheel).HasNotificationIcon);
  }
  // One part given back after three takes makes 1, so the two takes that found nothing left no
  // debt behind.
  card->IncreaseItemsCount();
  EXPECT_EQ(Current(T::Wheel).CurrentItemsCount, 1);
}

// ---- the get-more offer

TEST_F(UIGameItemTest, GetMoreAdvertisementsCountUntilTheLastPaysTheParts) {
  struct Case {
    // The inputs: how many advertisements the offer asks for, how many parts it pays, and how many
    // are watched in this row. The fields below are the gun's entry and button afterwards.
    int maxAds, more, ads;
    int max, current, watched;
    std::string label;
    bool offered;
  };
  // Each row starts from 1 part in all and 0 left. With 3 advertisements for 2 parts, the first
  // two only raise the watched count; the third adds 2 to both counts, giving 3 and 2, and sets
  // the watched count back to 0. In the last row four advertisements make two full rounds of 1
  // part each: 1/0, then 2/1, then 3/2.
  const Case cases[] = {
      {1, 1, 1, 2, 1, 0, "GET +1", false},
      {3, 2, 1, 1, 0, 1, "GET 1/3", true},
      {3, 2, 2, 1, 0, 2, "GET 2/3", true},
      {3, 2, 3, 3, 2, 0, "GET 0/3", false},
      {2, 1, 4, 3, 2, 0, "GET 0/2", false},  // the offer can be taken again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.maxAds) + " ads for " + std::to_string(c.more) + ", " + std::to_string(c.ads) + " watched");
    GamePanelButtonData gun = Entry(T::Gun, 1, 0);
    gun.MoreItemCount = c.more;
    gun.MaxAdCount = c.maxAds;
    SetList({Entry(T::Wheel, 2, 2), gun});
    // The saved game lasts through all the rows. Without this reset the HasData left by the row
    // before would pass for a save made by this one.
    Game().Panel = PanelJsonData();
    UIGameItem* card = MakeCard(T::Gun);
    card->SetData();
    ASSERT_TRUE(Shown(card->btn_GetMore));
    for (int i = 0; i < c.ads; ++i) card->MoreItemAdRewardReceiver();
    const GamePanelButtonData& now = Current(T::Gun);
    EXPECT_EQ(now.MaxItemsCount, c.max);
    EXPECT_EQ(now.CurrentItemsCount, c.current);
    EXPECT_EQ(now.CurrentAdCount, c.watched);
    // The label is checked even where the button is hidden: after paying it already shows the
    // fresh round, "GET 0/3".
    EXPECT_EQ(card->tmp_GetMoreButton->text, c.label);
    EXPECT_EQ(Shown(card->btn_GetMore), c.offered);
    EXPECT_EQ(card->IsInteractable(), c.current > 0);
    ASSERT_TRUE(Game().Panel.HasData) << "each advertisement is saved into the record";
    EXPECT_EQ(Game().Panel.Data[1], now);
    // The size is asserted before the indexing below, since an unreadable file gives a default
    // record. Index 1 is the gun, behind the wheel.
    ASSERT_EQ(OnDisk().Panel.Data.size(), 2u) << "and the record written at once";
    EXPECT_EQ(OnDisk().Panel.Data[1], now);
    eng::Destroy(card->gameObject());
  }
}

TEST_F(UIGameItemTest, TheGetMoreButtonStaysHiddenWhileTheCardRefusesIt) {
  struct Case {
    const char* name;
    bool questMode, premiumEntry, active;
    bool shown;
  };
  const Case cases[] = {
      {"an ordinary entry", false, false, true, true},
      {"in a battle quest", true, false, true, false},
      {"the premium entry not yet lent", false, true, false, false},
      {"the premium entry lent", false, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The entry is empty but has no MoreItemCount set, and the button still appears for the
    // ordinary row. The setter thus goes by quest mode and the premium state alone; whether there
    // is anything to offer is for its caller to settle.
    GamePanelButtonData e = Entry(T::Rocket, 1, 0);
    e.IsPremiumButton = c.premiumEntry;
    e.IsActiveOnPanel = c.active;
    SetList({e});
    BattleQuestManager::IsQuestEnable = c.questMode;
    UIGameItem* card = MakeCard(T::Rocket);
    // True is a request the card may refuse, while false hides the button in each of the cases.
    card->SetMoreWatchAdButtonSetactive(true);
    EXPECT_EQ(Shown(card->btn_GetMore), c.shown);
    card->SetMoreWatchAdButtonSetactive(false);
    EXPECT_FALSE(Shown(card->btn_GetMore));
    BattleQuestManager::IsQuestEnable = false;
    eng::Destroy(card->gameObject());
  }
}

// ---- the premium try

TEST_F(UIGameItemTest, ThePremiumTryLendsOnePartOfItsOwnTypeWhereverItsEntryStands) {
  // Index 0 gives rocket, wheel, gun and index 2 gives wheel, gun, rocket. Trying both ends
  // catches a write to a fixed place in the list, which would land on another type's entry in one
  // of the two rounds.
  for (const int at : {0, 2}) {
    SCOPED_TRACE("the offer at index " + std::to_string(at));
    GamePanelButtonData offer = Entry(T::Rocket, 0, 0);
    offer.IsPremiumButton = true;
    offer.IsActiveOnPanel = false;
    offer.PremiumCount = 1;
    std::vector<GamePanelButtonData> list = {Entry(T::Wheel, 4, 4), Entry(T::Gun, 1, 1)};
    list.insert(list.begin() + at, offer);
    SetList(list);
    // Clears the loan recorded in the round before, so that HasData below can only come from this
    // try.
    Game().UnlockedTempPremiumBattleDetail = PremiumTempBattleDetail();
    UIGameItem* card = MakeCard(T::Rocket);
    card->SetData();
    EXPECT_TRUE(Shown(card->btn_premiumUnlockAd));
    card->Premium_TryItemAdCompleted();

    const auto& now = panel->currentData.PanelButtonsData;
    // The entry is changed where it stands: 0 of 0 parts becomes 1 of 1 and active, and the list
    // grows by nothing. The ASSERT also guards the indexing that follows.
    ASSERT_EQ(now.size(), 3u);
    EXPECT_EQ(now[static_cast<size_t>(at)].Type, T::Rocket);
    EXPECT_TRUE(now[static_cast<size_t>(at)].IsActiveOnPanel);
    EXPECT_EQ(now[static_cast<size_t>(at)].MaxItemsCount, 1);
    EXPECT_EQ(now[static_cast<size_t>(at)].CurrentItemsCount, 1);
    EXPECT_EQ(Current(T::Wheel), Entry(T::Wheel, 4, 4)) << "no other type's entry is written over";
    EXPECT_EQ(Current(T::Gun), Entry(T::Gun, 1, 1));
    EXPECT_EQ(Game().Panel.Data, now) << "saved into the normal list";
    const PremiumTempBattleDetail& lent = Game().UnlockedTempPremiumBattleDetail;
    EXPECT_TRUE(lent.HasData);
    // The level number is the one SetUp chose with SetLevel(12), so the loan is recorded against
    // the level being played.
    EXPECT_EQ(lent.LevelNo, 12);
    EXPECT_EQ(lent.ItemType, T::Rocket);
    EXPECT_EQ(eng::ToJson(OnDisk().UnlockedTempPremiumBattleDetail), eng::ToJson(lent)) << "written at once";
    EXPECT_EQ(OnDisk().Panel.Data, now);
    EXPECT_FALSE(Shown(card->btn_premiumUnlockAd));
    EXPECT_TRUE(card->IsInteractable()) << "the lent part can be taken";
    EXPECT_EQ(card->countTEXT->text, "x1");
    eng::Destroy(card->gameObject());
  }
}

TEST_F(UIGameItemTest, ThePremiumTryWritesTheNormalListEvenWithTheQuestMenuOpen) {
  GamePanelButtonData offer = Entry(T::Rocket, 0, 0);
  offer.IsPremiumButton = true;
  offer.IsActiveOnPanel = false;
  SetList({offer, Entry(T::Wheel, 4, 4)});
  // The quest list holds no rocket and a wheel count of 5 instead of 4, so a write or a save that
  // took the wrong list would show in one of the comparisons below.
  panel->battleQuestData.PanelButtonsData = {Entry(T::Wheel, 5, 5)};
  // A member of the manager that SetUp creates for each test, so unlike the static IsQuestEnable
  // it needs no putting back.
  quest->IsBattleQuestMenuOpened = true;
  UIGameItem* card = MakeCard(T::Rocket);
  card->Premium_TryItemAdCompleted();
  EXPECT_TRUE(Current(T::Rocket).IsActiveOnPanel);
  EXPECT_EQ(panel->battleQuestData.PanelButtonsData, std::vector<GamePanelButtonData>{Entry(T::Wheel, 5, 5)});
  EXPECT_EQ(Game().Panel.Data, panel->currentData.PanelButtonsData);
}

// ---- the lifetime ladder

class LifetimeLadder : public UIGameItemTest {
 protected:
  UIGameItem* LifetimeCard(int balance) {
    // Written straight into the record before the card exists, so no change event is involved and
    // the card first draws with this balance. Later changes have to go through the coin manager to
    // reach it.
    Game().CoinData.Coin = balance;
    // The gun must stay at index 1, because ExpectStep looks for its saved entry there.
    SetList({Entry(T::Wheel, 4, 4), Entry(T::Gun, 1, 1)});
    UIGameItem* card = MakeCard(T::Gun);
    card->OpenLifetimeUpgradePanel(true);
    Frames(1);  // the card's first frame: it follows the balance from now on
    return card;
  }
  L SavedTier(T type) const {
    for (const auto& item : Game().LifetimeUpgradedItemsData.UpgradedItems)
      if (item.ItemTypeEnum == type) return item.LevelTypeEnum;
    // A type without a saved row stands on the ladder's first tier, so a missing row and a saved
    // Plastic look alike here.
    return L::Plastic;
  }
  // A tier together with what the entry asks for the step after it. {Iron, 800, 2} means that Iron
  // has been reached and Gold costs 800 coins or 2 advertisements.
  struct Step {
    L tier;
    int price, maxAds;
  };
  // Checks that the tier agrees in the card's entry, the saved upgrades, the upgrade manager and
  // the saved panel list. The watched count must be back at 0, so advertisements spent on one tier
  // are not carried over to the next.
  void ExpectStep(const UIGameItem& card, const Step& s) {
    const GamePanelButtonData e = card.Data();
    EXPECT_EQ(e.LevelType, s.tier);
    EXPECT_EQ(e.LifetimeUpgradeCoin, s.price);
    EXPECT_EQ(e.MaxLifetimeUpgradeAdCount, s.maxAds);
    EXPECT_EQ(e.CurrentLifetimeUpgradeAdCount, 0);
    EXPECT_EQ(SavedTier(T::Gun), s.tier);
    EXPECT_EQ(upgrades->CurrentTier(T::Gun), s.tier);
    EXPECT_EQ(Game().Panel.Data[1], e) << "each step is saved";
  }
};

TEST_F(LifetimeLadder, CoinsBuyEveryTierUpToDiamondAndNoFurther) {
  GameItem* mine = MakePart(T::Gun);
  GameItem* theirs = MakePart(T::Gun);
  theirs->PlayerTYPE = PlayerType::Enemy;
  // Starting the enemy's part on Gold makes a wrong update visible at the Iron and Diamond steps,
  // where the player's tier differs from it.
  theirs->ItemLevelTYPE = L::Gold;
  // The whole ladder costs 250 + 800 + 1500 = 2550, which leaves 450. That is more than the 250
  // the entry still names at Diamond, so the last press is turned down because of the tier and not
  // for want of coins.
  UIGameItem* card = LifetimeCard(3000);
  EXPECT_FALSE(card->IsInteractable()) << "a lifetime card makes no parts";
  EXPECT_TRUE(Shown(card->bg_Blue));
  EXPECT_FALSE(Shown(card->bg_Orange));
  EXPECT_FALSE(Shown(card->bg_Disabled));
  EXPECT_TRUE(Shown(card->panel_LifetimeUpgrades));
  EXPECT_FALSE(Shown(card->panel_Others));
  EXPECT_EQ(card->tmp_LifetimeUpgradeTo->text, "Iron");
  EXPECT_TRUE(Shown(card->btn_LifetimeUpgradeBuy));
  EXPECT_EQ(card->tmp_LifetimeUpgradeBuyButton->text, "250");
  const Step ladder[] = {{L::Iron, 800, 2}, {L::Gold, 1500, 3}, {L::Diamond, 250, 4}};
  int spent = 0;
  for (const Step& s : ladder) {
    SCOPED_TRACE(std::string(ItemLevelTypeName(s.tier)));
    // The price has to be read before the press, which replaces it with the next step's: 250, then
    // 800, then 1500.
    spent += card->Data().LifetimeUpgradeCoin;
    card->LifetimeUpgradeBuyButtonClicked();
    Frames(1);
    EXPECT_EQ(Balance(), 3000 - spent);
    ExpectStep(*card, s);
    EXPECT_EQ(card->tmp_UnlockedPanel->text, ItemLevelTypeName(s.tier));
    EXPECT_EQ(mine->ItemLevelTYPE, s.tier) << "the player's parts of the type take the tier at once";
    EXPECT_EQ(theirs->ItemLevelTYPE, L::Gold) << "the enemy's keep their own";
  }
  EXPECT_EQ(spent, 250 + 800 + 1500);
  EXPECT_FALSE(Shown(card->btn_LifetimeUpgradeBuy));
  EXPECT_FALSE(Shown(card->btn_LifetimeUpgradeVideoAd));
  EXPECT_TRUE(Shown(card->panel_upgradedInfo));
  EXPECT_FALSE(Shown(card->panel_upgradeToInfo));

  // Diamond has no next tier: a press only refreshes, whatever the stale price says.
  card->LifetimeUpgradeBuyButtonClicked();
  card->LifetimeUpgradeAdCompleted();
  EXPECT_EQ(Balance(), 3000 - spent);
  ExpectStep(*card, ladder[2]);
}

TEST_F(LifetimeLadder, AdvertisementsReachEveryTierWithOneMoreEachStep) {
  // With no coins the buy button can never be afforded, so the card offers the advertisement
  // instead.
  UIGameItem* card = LifetimeCard(0);
  EXPECT_TRUE(Shown(card->btn_LifetimeUpgradeVideoAd));
  EXPECT_FALSE(Shown(card->btn_LifetimeUpgradeBuy));
  EXPECT_EQ(card->tmp_LifetimeUpgradeVideoButton->text, "Free 0/1");
  const struct {
    // The advertisements needed to reach the tier beside it. Each figure equals the maxAds of the
    // step before: Iron's entry asks for 2, and 2 lead to Gold.
    int ads;
    Step reached;
  } ladder[] = {{1, {L::Iron, 800, 2}}, {2, {L::Gold, 1500, 3}}, {3, {L::Diamond, 250, 4}}};
  for (const auto& rung : ladder) {
    SCOPED_TRACE(std::string(ItemLevelTypeName(rung.reached.tier)));
    // Stops one short of the rung, checking that the tier's progress only counts up. Iron needs a
    // single advertisement and skips the loop; Diamond passes through "Free 1/3" and "Free 2/3"
    // before the call below pays.
    for (int i = 1; i < rung.ads; ++i) {
      card->LifetimeUpgradeAdCompleted();
      EXPECT_EQ(card->Data().CurrentLifetimeUpgradeAdCount, i);
      EXPECT_EQ(card->tmp_LifetimeUpgradeVideoButton->text,
                "Free " + std::to_string(i) + "/" + std::to_string(rung.ads));
    }
    card->LifetimeUpgradeAdCompleted();
    Frames(1);
    ExpectStep(*card, rung.reached);
    EXPECT_EQ(eng::ToJson(OnDisk().LifetimeUpgradedItemsData), eng::ToJson(Game().LifetimeUpgradedItemsData))
        << "the tier is written at once";
  }
  // One more at Diamond, whose entry still names 4 advertisements: the watched count must stay at
  // 0 rather than start a round that leads nowhere.
  card->LifetimeUpgradeAdCompleted();
  ExpectStep(*card, ladder[2].reached);
  EXPECT_FALSE(Shown(card->btn_LifetimeUpgradeVideoAd));
  EXPECT_EQ(Balance(), 0);
}

TEST_F(LifetimeLadder, TheBalanceDecidesBetweenTheBuyAndTheAdvertisementButton) {
  // Exactly the price of the first step, so having just enough already counts as being able to
  // buy.
  UIGameItem* card = LifetimeCard(250);
  EXPECT_TRUE(Shown(card->btn_LifetimeUpgradeBuy));
  EXPECT_FALSE(Shown(card->btn_LifetimeUpgradeVideoAd));
  ASSERT_TRUE(coins->WithdrawCoin(1));  // the change event reaches the card
  // No frame runs after the withdrawal, so the card must have swapped its buttons while handling
  // the event itself.
  EXPECT_FALSE(Shown(card->btn_LifetimeUpgradeBuy));
  EXPECT_TRUE(Shown(card->btn_LifetimeUpgradeVideoAd));
  // The button is hidden by now, but its handler is called directly: it has to check the balance
  // on its own and not rely on being out of sight.
  card->LifetimeUpgradeBuyButtonClicked();
  EXPECT_EQ(Balance(), 249) << "one coin short buys nothing";
  EXPECT_EQ(card->Data().LevelType, L::Plastic);
}

TEST_F(LifetimeLadder, ADestroyedCardNoLongerListensToTheBalance) {
  UIGameItem* card = LifetimeCard(100);
  // Already includes this card, as LifetimeCard ran the frame in which it subscribed. That is why
  // the count ends one lower once the card is destroyed.
  const int listening = coins->OnCoinChangedEvent.ListenerCount();
  card->Start();  // a second subscription replaces the first
  EXPECT_EQ(coins->OnCoinChangedEvent.ListenerCount(), listening);
  eng::Destroy(card->gameObject());
  Frames(1);
  EXPECT_EQ(coins->OnCoinChangedEvent.ListenerCount(), listening - 1);
  // The coin manager must go on working with the card gone: 100 + 500 makes 600.
  coins->AddCoin(500, false);
  EXPECT_EQ(Balance(), 600);
}

// ---- rewards handed to the card that asked

class CardRewards : public UIGameItemTest {
 protected:
  // Raises the manager's reward notice directly, with no publisher involved. The manager finds the
  // receiving card from the request it holds, so Ask has to come first.
  void Pay(AdRewardType type) { LumaroAdManager::OnRewardedAdReceivedRewardEvent("unit", {}, {}, type); }
  // What a card's rewarded button leaves behind while its advertisement plays.
  void Ask(UIGameItem* card, AdRewardType type) {
    // The 7 differs from the -1 that the tests expect in CurrentRewardID once a request has ended,
    // so the reset can be seen.
    LumaroAdManager::OpenRequestForTests(card ? card->gameObject() : nullptr, type, 7);
  }
};

TEST_F(CardRewards, EachKindReachesItsOperationOnTheReceivingCard) {
  struct Case {
    AdRewardType type;
    std::function<bool(const GamePanelButtonData&)> paid;
  };
  // Half-finished progress is the proof here: one advertisement counted out of the two the entry
  // asks for.
  auto lifetime = [](const GamePanelButtonData& e) { return e.CurrentLifetimeUpgradeAdCount == 1; };
  const Case cases[] = {
      {AdRewardType::BuilderGetMore, [](const auto& e) { return e.CurrentAdCount == 1; }},
      {AdRewardType::TryBattleQuestPremiumItem, [](const auto& e) { return e.IsActiveOnPanel; }},
      {AdRewardType::Lifetime_Upgrade, lifetime},
      {AdRewardType::lifetime_upgrade_map_1, lifetime},
      {AdRewardType::lifetime_upgrade_build_1, lifetime},
      {AdRewardType::lifetime_upgrade_map_2, lifetime},
      {AdRewardType::lifetime_upgrade_build_2, lifetime},
      {AdRewardType::lifetime_upgrade_popup, lifetime},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(AdRewardTypeName(c.type)));
    GamePanelButtonData gun = Entry(T::Gun, 0, 0);
    // Inactive at first, so that the premium try, which activates the entry, leaves a visible
    // change.
    gun.IsActiveOnPanel = false;
    gun.MoreItemCount = 1;
    // Both offers ask for two advertisements so that one reward leaves a count of 1. If one were
    // enough, paying would set the count back to 0, and the entry's counter would look as if
    // nothing had arrived.
    gun.MaxAdCount = 2;
    gun.MaxLifetimeUpgradeAdCount = 2;
    SetList({Entry(T::Wheel, 2, 2), gun});
    UIGameItem* card = MakeCard(T::Gun);
    Ask(card, c.type);
    Pay(c.type);
    EXPECT_TRUE(c.paid(Current(T::Gun)));
    EXPECT_EQ(Current(T::Wheel), Entry(T::Wheel, 2, 2));
    EXPECT_FALSE(LumaroAdManager::CurrentRewardReceiverGO) << "the request ends with its reward";
    EXPECT_EQ(LumaroAdManager::CurrentRewardID, -1);
    eng::Destroy(card->gameObject());
  }
}

TEST_F(CardRewards, ARewardArrivingAfterItsCardIsGoneIsDropped) {
  GamePanelButtonData gun = Entry(T::Gun, 1, 0);
  gun.MoreItemCount = 1;
  // A single advertisement would complete this offer, so a reward wrongly applied to the entry
  // would change its part counts at once.
  gun.MaxAdCount = 1;
  SetList({gun});
  for (AdRewardType type : {AdRewardType::BuilderGetMore, AdRewardType::TryBattleQuestPremiumItem,
                            AdRewardType::lifetime_upgrade_popup}) {
    SCOPED_TRACE(std::string(AdRewardTypeName(type)));
    UIGameItem* card = MakeCard(T::Gun);
    Ask(card, type);
    // The card goes while its request is still open, and the reward arrives a frame later. The
    // entry must stay as it was, yet the request must still be closed.
    eng::Destroy(card->gameObject());
    Frames(1);
    Pay(type);
    EXPECT_EQ(Current(T::Gun), gun);
    EXPECT_FALSE(LumaroAdManager::CurrentRewardReceiverGO);
  }
}

TEST_F(CardRewards, ANoticeThatPaysNothingEndsTheRequest) {
  UIGameItem* card = MakeCard(T::Gun);
  Ask(card, AdRewardType::BuilderGetMore);
  LumaroAdManager::OnRewardedAdHiddenEvent({});
  EXPECT_FALSE(LumaroAdManager::CurrentRewardReceiverGO);
  EXPECT_EQ(LumaroAdManager::CurrentRewardID, -1);
  // The hidden notice has closed the first request, so a second one is needed to try the failed
  // display.
  Ask(card, AdRewardType::BuilderGetMore);
  trucktest::LogLines log;
  LumaroAdManager::OnRewardedAdDisplayFailedEvent({}, {3, "no fill"});
  EXPECT_FALSE(LumaroAdManager::CurrentRewardReceiverGO);
  EXPECT_EQ(log.With("VORN| Rewarded ad failed to display with error code: 3 no fill").size(), 1u);
}

// The whole road: the card's own request, the publisher stand-in's paid show, the notices heard
// once however often the layer's listeners are subscribed, and the transaction sent.
TEST_F(CardRewards, TwoPaidAdvertisementsCompleteATwoAdvertisementOffer) {
  world->CreateObject("analytics")->AddComponent<AnalyticsManager>();
  // Drops the events recorded so far, so that the transactions counted at the end belong to this
  // test.
  eng::Analytics::ClearRecorded();
  eng::PublisherSettings settings;
  settings.startSeconds = 0;
  // A load of 0.1 seconds fits well within the half second that runs before the first show and
  // after each one.
  settings.loadSeconds = 0.1f;
  LumaroIntegration::Start(settings);
  LumaroAdManager::SubscribeNotices();
  LumaroAdManager::SubscribeNotices();
  Seconds(0.5);
  GamePanelButtonData gun = Entry(T::Gun, 1, 0);
  gun.MoreItemCount = 1;
  gun.MaxAdCount = 2;
  SetList({Entry(T::Wheel, 2, 2), gun});
  UIGameItem* card = MakeCard(T::Gun);
  card->SetData();
  for (int ad = 1; ad <= 2; ++ad) {
    SCOPED_TRACE(ad);
    // In the second round this also requires that a new advertisement was loaded after the first
    // had been shown.
    ASSERT_TRUE(LumaroIntegration::IsRewardedReady());
    LumaroAdManager::TryShowRewardedVideoNow(card->gameObject(), AdRewardType::BuilderGetMore, -1);
    Seconds(0.5);
  }
  // Two advertisements, each counted once, complete the offer: 1 part in all becomes 2, 0 left
  // becomes 1, and the watched count returns to 0.
  EXPECT_EQ(Current(T::Gun).MaxItemsCount, 2);
  EXPECT_EQ(Current(T::Gun).CurrentItemsCount, 1);
  EXPECT_EQ(Current(T::Gun).CurrentAdCount, 0);
  EXPECT_EQ(card->countTEXT->text, "x1");
  int transactions = 0;
  for (const auto& e : eng::Analytics::recorded()) {
    if (e.name != "transaction") continue;
    ++transactions;
    EXPECT_EQ(Param(e, "type"), "ad_watch");
    EXPECT_EQ(Param(e, "content"), "Gun");
    EXPECT_EQ(Param(e, "detail"), "BuilderGetMore");
  }
  EXPECT_EQ(transactions, 2);
}

// ---- the icons

TEST_F(UIGameItemTest, IconReferencesComeFromTheIconHolderButItsLastChild) {
  UIGameItem* card = MakeCard(T::Gun);
  eng::Transform* holder = &kit::Rect(card->transform(), "Panel_ICONS", {}, {10, 10})->gameObject()->transform();
  // Three children give two icons. The last one is left out, so its name does not have to be a
  // part type.
  for (const char* name : {"Wheel", "Gun", "Frame"}) kit::Rect(holder, name, {}, {10, 10});
  card->SetIconReferences();
  ASSERT_EQ(card->icons.size(), 2u);
  EXPECT_EQ(card->icons[0].Type, T::Wheel);
  EXPECT_EQ(card->icons[1].Type, T::Gun);

  SetList({Entry(T::Gun, 1, 1)});
  card->SetupICON(T::Gun, L::Gold);
  EXPECT_FALSE(card->icons[0].ICON->activeSelf());
  EXPECT_TRUE(card->icons[1].ICON->activeSelf());
  EXPECT_EQ(card->tmp_LifetimeUpgradeTo->text, "Diamond");

  // Moved to the front because as the last child it would be skipped and its name never looked up.
  kit::Rect(holder, "Saw", {}, {10, 10})->transform()->SetSiblingIndex(0);
  try {
    card->SetIconReferences();
    // Reached only if nothing was thrown. The exception is caught by hand so that its message,
    // which names the offending child, can be checked too.
    ADD_FAILURE() << "an icon named after no part type";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Saw is not an Enum value of ItemTypeEnum");
  }
}

TEST_F(UIGameItemTest, WithoutAShopManagerTheIconStaysAsItWas) {
  eng::Destroy(ShopManager::Instance()->gameObject());
  Frames(1);
  UIGameItem* card = MakeCard(T::Gun);
  // Opened after MakeCard, which calls SetupICON itself, so that the single line expected comes
  // from the call below.
  trucktest::LogLines log;
  card->SetupICON(T::Wheel, L::Iron);
  EXPECT_EQ(log.With("VORN| LocalShopManager unassigned !").size(), 1u);
}

}  // namespace
