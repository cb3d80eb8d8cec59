/*
 * Decides when interstitials and the banner may appear, and carries a rewarded advertisement from
 * the button press to its payout. Requests go out through LumaroIntegration and come back as
 * notices, which Start subscribes to. A displayed interstitial or a received reward starts the
 * cooldown that InterstitialGatesPass and the builder timer respect. One rewarded request is open
 * at a time: TryShowRewardedVideoNow opens it, and a reward, a failed display or a close that
 * stays unpaid ends it. DispatchReward pays either the object that asked or a manager in the
 * scene, chosen by the kind of reward.
 */
#include "services/LumaroAdManager.hpp"

#include <cmath>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/AdPanel.hpp"
#include "foundation/DebugExtensions.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "progression/BattleQuestManager.hpp"
#include "progression/LevelsPrizeManager.hpp"
#include "progression/NewYearGiftManager.hpp"
#include "progression/PrizeManager.hpp"
#include "progression/ShopManager.hpp"
#include "progression/UpgradePanelButtonsManager.hpp"
#include "screens/UIManager.hpp"
#include "services/AdOfferManager.hpp"
#include "services/AnalyticsManager.hpp"
#include "truck/build/GridSizeManager.hpp"
#include "truck/inventory/UIGameItem.hpp"

// Each request of an interstitial or the banner leaves a developer line naming it, whatever its gates
// decide, so a tester sees who asked.

namespace {

// The owner key of the manager's listeners on the layer's notices and on scene changes.
const int kNoticesKey = 0;

constexpr const char* kNoAdsLine = "VORN|IAP Can't ShowInterstitial: No Ads";
// The amount told to analytics. MoneyBagRewardAdReceiver pays the bag without being given this
// number, so a change here alters the report and not the payout.
constexpr int kMoneyBagTransactionCoins = 300;
constexpr int kAdditionalDetailCount = 2;

// Gives "204 No fill" for code 204 with that message, and just "204" when the message is empty.
std::string ErrorText(const eng::AdError& error) {
  std::string text = std::to_string(error.code);
  if (!error.message.empty()) text.append(" ").append(error.message);
  return text;
}

std::string Name(AdRewardType type) { return std::string(AdRewardTypeName(type)); }

// Without a loaded save this answers false, so advertisements count as allowed until the save says
// otherwise.
bool NoAds() {
  const auto& game = Vornik::JsonDataSaveLoadManager::GameData;
  return game && game->NoAds;
}

// The number printed is the full length of the cooldown, not the time still left.
std::string CoolDownLine(float coolDown) {
  return "VORN| Interstitial time is not came. Cooldown is: " + DebugExtensions::Number(coolDown);
}

// The six kinds that DispatchReward pays through the lifetime route. UpgradeV2_Lifetime is not one
// of them despite its name.
bool IsLifetimeReward(AdRewardType type) {
  switch (type) {
    case AdRewardType::Lifetime_Upgrade:
    case AdRewardType::lifetime_upgrade_map_1:
    case AdRewardType::lifetime_upgrade_build_1:
    case AdRewardType::lifetime_upgrade_map_2:
    case AdRewardType::lifetime_upgrade_build_2:
    case AdRewardType::lifetime_upgrade_popup: return true;
    default: return false;
  }
}

// The pilots' and skins' items, whose reward the shop hands out.
bool IsShopReward(AdRewardType type) {
  if (AdOfferManager::IsShopMenuPilots(type) || AdOfferManager::IsShopMenuSkins(type)) return true;
  const int v = static_cast<int>(type);
  // This test leans on the enum's numbering: 42 to 46 covers Pilot_6, Pilot_7, Pilot_8,
  // BonusReward_Pilot_6 and BonusReward_Pilot_8. Renumbering these, or placing another kind
  // between them, changes what the shop is asked to pay.
  if (v >= static_cast<int>(AdRewardType::Pilot_6) && v <= static_cast<int>(AdRewardType::BonusReward_Pilot_8))
    return true;
  return type == AdRewardType::BonusReward_Skin_2 || type == AdRewardType::BonusReward_Skin_4 ||
         type == AdRewardType::BonusReward_Pilot_2;
}

// The receiver's component of the kind the reward pays; none (logged) when the object has none.
template <class T>
T* ReceiverPart(eng::Object* receiver, AdRewardType type, const char* kind) {
  // A null receiver gives null without a warning; the warning is for an object that exists but
  // lacks the component. Callers skip the payout on null in both cases.
  T* part = receiver ? receiver->GetComponent<T>() : nullptr;
  if (receiver && !part)
    eng::Log::Warning("VORN| The receiver " + receiver->name + " of the " + Name(type) + " reward has no " + kind +
                      "; nothing is paid");
  return part;
}

// Looks up the payee for rewards that belong to a manager and not to the object that asked. A null
// result has already been logged, so callers just skip the payout.
template <class T>
T* Manager(AdRewardType type, const char* kind) {
  T* manager = T::Instance();
  if (!manager) eng::Log::Warning("VORN| No " + std::string(kind) + " in the scene; the " + Name(type) + " reward is lost");
  return manager;
}

}  // namespace

// ---------------------------------------------------------------- life

int LumaroAdManager::ComputeBannerHeight(float dpi, int screenHeight, int longUnit, int shortUnit) {
  // nearbyint rounds halves to the even number in the default rounding mode, so 420 dpi (2.625)
  // gives 3 but 400 dpi (2.5) gives 2. At 80 dpi or below n is 0, and so is the banner height.
  const int n = static_cast<int>(std::nearbyint(static_cast<double>(dpi) / 160.0));
  // The comparison is strict. With n = 3 the limit is 2160: a screen 2400 high gets three long
  // units, while one of exactly 2160 gets three short units.
  return screenHeight > n * 720 ? n * longUnit : n * shortUnit;
}

// A second manager destroys its object and leaves before touching the shared slot or the banner
// height. The height is worked out here once, from the screen as it is at this moment.
void LumaroAdManager::Awake() {
  if (instance_ && instance_.Get() != this) {
    eng::Destroy(gameObject());
    return;
  }
  instance_.Reset(this);
  eng::DontDestroyOnLoad(gameObject());
  BannerHeight = ComputeBannerHeight(eng::Screen::dpi(), eng::Screen::height(), LongPhoneSizeValue, ShortPhoneSizeValue);
  // The desktop's stand-in banner fills exactly the room the interface keeps for it.
  eng::ui::AdPanel::SetBannerHeight(static_cast<float>(BannerHeight));
}

void LumaroAdManager::Start() {
  // A duplicate that Awake has marked for destruction must not subscribe. OnDestroy makes the same
  // test, so a duplicate's end does not remove the live manager's scene listener.
  if (instance_.Get() != this) return;
  SubscribeNotices();
  // Removing by key before adding keeps one listener even if Start runs again. The listener looks
  // the manager up at each scene change and captures nothing, so it holds no pointer that could go
  // stale.
  eng::World::Current().activeSceneChanged().RemoveListeners(&kNoticesKey);
  eng::World::Current().activeSceneChanged().AddListener(&kNoticesKey, [](eng::Scene, eng::Scene next) {
    LumaroAdManager* self = instance();
    if (self && next.name == self->gameSceneName) self->RestartBuildSceneTimer();
  });
  eng::Log::Info("VORN_INTERSTITIAL | Start called !");
  eng::Log::Warning("VORN| lumaro Ad SDK delegated!");
}

void LumaroAdManager::OnDestroy() {
  if (instance_.Get() != this) return;
  // The null check covers a teardown in which no world is current any more.
  if (eng::World* world = eng::World::CurrentOrNull()) world->activeSceneChanged().RemoveListeners(&kNoticesKey);
}

// Clears the key's listeners on all six notices before adding them again, so calling this twice
// does not make a notice run twice. For the reward notice a double run would mean a second payout
// attempt.
void LumaroAdManager::SubscribeNotices() {
  const void* key = &kNoticesKey;
  auto& loadFailed = LumaroCallbacks::Interstitial::OnAdLoadFailedEvent;
  auto& displayFailed = LumaroCallbacks::Interstitial::OnAdDisplayFailedEvent;
  auto& displayed = LumaroCallbacks::Interstitial::OnAdDisplayedEvent;
  auto& failed = LumaroCallbacks::Rewarded::OnAdDisplayFailedEvent;
  auto& hidden = LumaroCallbacks::Rewarded::OnAdHiddenEvent;
  auto& paid = LumaroCallbacks::Rewarded::OnAdReceivedRewardEvent;
  loadFailed.RemoveListeners(key);
  displayFailed.RemoveListeners(key);
  displayed.RemoveListeners(key);
  failed.RemoveListeners(key);
  hidden.RemoveListeners(key);
  paid.RemoveListeners(key);
  loadFailed.AddListener(key, &LumaroAdManager::OnInterstitialAdLoadFailedEvent);
  displayFailed.AddListener(key, &LumaroAdManager::OnInterstitialAdDisplayFailedEvent);
  displayed.AddListener(key, &LumaroAdManager::OnInterstitialAdDisplayedEvent);
  failed.AddListener(key, &LumaroAdManager::OnRewardedAdDisplayFailedEvent);
  hidden.AddListener(key, &LumaroAdManager::OnRewardedAdHiddenEvent);
  paid.AddListener(key, &LumaroAdManager::OnRewardedAdReceivedRewardEvent);
}

// Drops the open request and its receiver. The timers, the cooldown and the request serial stay as
// they are.
void LumaroAdManager::ResetForTests() { EndRequest(); }

// ---------------------------------------------------------------- interstitials

void LumaroAdManager::StartInterstitialCoolDown() {
  InterstitialCoolDownEnded = false;
  // An older countdown left running would raise the flag too early. With a 30-second cooldown
  // restarted at second 20, the gate must open at second 50 and not at second 30.
  if (CurrCoolDownCoroutine.IsRunning()) StopCoroutine(CurrCoolDownCoroutine);
  CurrCoolDownCoroutine = StartCoroutine(CoolDownRoutine());
}

eng::Routine LumaroAdManager::CoolDownRoutine() {
  eng::Log::Info("VORN| Cool Down started.");
  // Counts real seconds, unlike the builder and map timers below, which use WaitForSeconds.
  co_await eng::WaitForSecondsRealtime(InterstitialCoolDown);
  InterstitialCoolDownEnded = true;
  eng::Log::Info("VORN| Cool Down ended.");
}

// Checks the conditions in order and logs the first that fails. A true result also guarantees that
// instance() is not null, which TryShowPresetRandomInterstitial relies on. Passing does not start
// the cooldown; the displayed notice does, so a request that never reaches the screen costs
// nothing.
bool LumaroAdManager::InterstitialGatesPass() {
  if (NoAds()) {
    eng::Log::Info(kNoAdsLine);
    return false;
  }
  // Level 1 is held back and level 2 is the first to pass.
  if (Vornik::JsonDataSaveLoadManager::CurrentLevelNo() <= 1) {
    eng::Log::Info("VORN| No interstitial on Tutorial level");
    return false;
  }
  LumaroAdManager* self = instance();
  if (!self) {
    eng::Log::Warning("VORN| No ad manager; no interstitial is shown");
    return false;
  }
  if (!self->InterstitialCoolDownEnded) {
    eng::Log::Info(CoolDownLine(self->InterstitialCoolDown));
    return false;
  }
  return true;
}

void LumaroAdManager::TryShowWinScreenInterstitialNow() {
  DebugExtensions::Log("VORN| LumaroAdManager::TryShowWinScreenInterstitialNow");
  if (!InterstitialGatesPass()) return;
  LumaroIntegration::ShowInterstitial(InterstitialTypes::WinScreen);
}

void LumaroAdManager::TryShowPresetRandomInterstitial() {
  DebugExtensions::Log("VORN| LumaroAdManager::TryShowPresetRandomInterstitial");
  if (!InterstitialGatesPass()) return;
  // Starts the builder's wait over, so its own interstitial does not come up shortly after this
  // one.
  instance()->RestartBuildSceneTimer();
  LumaroIntegration::ShowInterstitial(InterstitialTypes::BMRandomButton);
}

// Stops the old loop before starting a new one, so there is a single builder timer and its wait
// begins again from zero.
void LumaroAdManager::RestartBuildSceneTimer() {
  StopBuildSceneTimer();
  buildSceneInterstititalCoroutine = StartCoroutine(BuildSceneInterstitialRoutine());
}

void LumaroAdManager::StopBuildSceneTimer() {
  if (buildSceneInterstititalCoroutine.IsRunning()) StopCoroutine(buildSceneInterstititalCoroutine);
}

// Each round waits one second, checks the level, then waits the builder delay, so a delay of 60
// makes a round of 61 seconds. A level below the minimum ends the loop until something restarts
// it, whereas a fight or a finished game just skips the showing and the loop goes on.
eng::Routine LumaroAdManager::BuildSceneInterstitialRoutine() {
  for (;;) {
    co_await eng::WaitForSeconds(1);
    if (Vornik::JsonDataSaveLoadManager::CurrentLevelNo() < buildSceneInterstitialLevelNo) co_return;
    co_await eng::WaitForSeconds(buildSceneInterstitialCoolDown);
    const Vornik::GameManager* game = Vornik::GameManager::Instance();
    // Only the build screen itself: from the press of Fight on, an advertisement would stand over the fight.
    if (game && !game->IsFightStarting() && !game->IsFightLive() && !game->IsGameOver() && !game->IsGameCompleted()) {
      // A round that meets a running cooldown is given up, not postponed: the next try comes after
      // another full round, even if the cooldown ends a second later.
      if (InterstitialCoolDownEnded)
        LumaroIntegration::ShowInterstitial(InterstitialTypes::BuilderMenu);
      else
        eng::Log::Info(CoolDownLine(InterstitialCoolDown));
      DebugExtensions::Log("Show Builder Interstitial");
    }
  }
}

void LumaroAdManager::PlayMapMenuInterstitialAdCoroutine() {
  DebugExtensions::Log("VORN| LumaroAdManager::PlayMapMenuInterstitialAdCoroutine");
  LumaroAdManager* self = instance();
  if (!self) {
    eng::Log::Warning("VORN| No ad manager; the map's interstitials do not run");
    return;
  }
  // The old loop is stopped before the map is checked, so a call made while the map is not live
  // simply ends the map's interstitials.
  if (self->mapMenuInterstititalCoroutine.IsRunning()) self->StopCoroutine(self->mapMenuInterstititalCoroutine);
  const Vornik::GameManager* game = Vornik::GameManager::Instance();
  if (game && game->IsMapMenuLive())
    self->mapMenuInterstititalCoroutine = self->StartCoroutine(self->MapMenuInterstitialRoutine());
}

// Neither the cooldown nor the level holds the map's placement back.
eng::Routine LumaroAdManager::MapMenuInterstitialRoutine() {
  for (;;) {
    co_await eng::WaitForSeconds(mapMenuInterstitialCoolDown);
    const Vornik::GameManager* game = Vornik::GameManager::Instance();
    // Leaving the map ends the loop at its next wake-up. Coming back does not revive it;
    // PlayMapMenuInterstitialAdCoroutine has to be called again.
    if (!game || !game->IsMapMenuLive()) co_return;
    LumaroIntegration::ShowInterstitial(InterstitialTypes::MapMenu);
  }
}

void LumaroAdManager::OnInterstitialAdLoadFailedEvent(const eng::AdInfo&, const eng::AdError& errorInfo) {
  eng::Log::Info("VORN| Interstitial failed to load with error code: " + ErrorText(errorInfo));
}

// A failed display leaves the cooldown untouched, so it does not hold back the next request.
void LumaroAdManager::OnInterstitialAdDisplayFailedEvent(const eng::AdInfo&, const eng::AdError& errorInfo) {
  eng::Log::Info("VORN| Interstitial failed to display with error code: " + ErrorText(errorInfo));
}

void LumaroAdManager::OnInterstitialAdDisplayedEvent(const eng::AdInfo&) {
  eng::Log::Info("VORN| Interstitial ad was displayed");
  // The notice does not say which placement was shown, so an interstitial from the map starts the
  // cooldown for the others too, although the map's loop does not wait for it.
  if (LumaroAdManager* self = instance()) self->StartInterstitialCoolDown();
}

// ---------------------------------------------------------------- the banner

void LumaroAdManager::TryShowBannerNow() {
  DebugExtensions::Log("VORN| LumaroAdManager::TryShowBannerNow");
  // Hides the banner as well as refusing it, which matters when NoAds is set while a banner is
  // already on screen.
  if (NoAds()) {
    LumaroIntegration::HideBanner();
    return;
  }
  const auto& game = Vornik::JsonDataSaveLoadManager::GameData;
  // With no level data, or a level number of 0 or less, the banner is neither shown nor hidden and
  // keeps its present state.
  if (game && game->CurrentLevelData && game->CurrentLevelData->LevelNO > 0) LumaroIntegration::ShowBanner();
}

void LumaroAdManager::DisableBannerNow() { LumaroIntegration::HideBanner(); }

// ---------------------------------------------------------------- rewarded advertisements

std::optional<AdRewardType> LumaroAdManager::OpenRequestType() {
  if (!request_) return std::nullopt;
  return request_->type;
}

void LumaroAdManager::SetRewardReceiver(eng::Object* receiver, int rewardId) {
  CurrentRewardReceiverGO.Reset(receiver);
  CurrentRewardID = rewardId;
}

// Records whether there was a receiver at all, because later an empty handle could mean either
// that none was given or that it has since been destroyed. The fresh serial lets a waiting grace
// routine recognise that its request has been replaced.
void LumaroAdManager::OpenRequest(eng::Object* receiver, AdRewardType type, int rewardId) {
  SetRewardReceiver(receiver, rewardId);
  request_ = RewardRequest{type, receiver != nullptr, false, ++requestSerial_};
}

void LumaroAdManager::OpenRequestForTests(eng::Object* receiver, AdRewardType type, int rewardId) {
  OpenRequest(receiver, type, rewardId);
}

void LumaroAdManager::TryShowRewardedVideoNow(eng::Object* receiver, AdRewardType type, int rewardId) {
  // The show comes first and the request is opened only when it succeeds, so a failed press leaves
  // an earlier open request and its receiver as they were.
  const bool shown = LumaroIntegration::ShowRewarded(type);
  eng::Log::Warning("Try call rewarded ad with type: " + Name(type));
  if (!shown) {
    // The button saw one ready, but it went before the press (another advertisement took it): no
    // notice will ever answer this press, so it is told as a show that failed.
    if (UIManager* ui = UIManager::Instance()) ui->ShowErrorMenu();
    return;
  }
  if (request_)
    eng::Log::Warning("VORN| The rewarded request for " + Name(request_->type) + " is replaced by one for " + Name(type));
  OpenRequest(receiver, type, rewardId);
}

// Clears the request together with its receiver and id, so that nothing of it reaches the next
// one. The serial is not reset, because a grace routine may still be waiting with an old number.
void LumaroAdManager::EndRequest() {
  request_.reset();
  CurrentRewardReceiverGO.Reset(nullptr);
  CurrentRewardID = -1;
}

// No reward is expected after a failed display, so the request ends at once without the grace
// wait.
void LumaroAdManager::OnRewardedAdDisplayFailedEvent(const eng::AdInfo&, const eng::AdError& errorInfo) {
  eng::Log::Warning("VORN| Rewarded ad failed to display with error code: " + ErrorText(errorInfo));
  if (UIManager* ui = UIManager::Instance()) ui->ShowErrorMenu();
  EndRequest();
}

// The close may come before the reward: the request waits out the grace before it counts as unpaid.
void LumaroAdManager::OnRewardedAdHiddenEvent(const eng::AdInfo&) {
  eng::Log::Info("VORN| Rewarded ad was closed. Load next reward ad");
  // If the reward came first, the request has already ended and the close needs no answer. A
  // repeated close is ignored too, so one request starts one grace wait.
  if (!request_ || request_->closed) return;
  request_->closed = true;
  // Without a manager there is nothing to run the wait on, so the request is settled as unpaid
  // immediately.
  if (LumaroAdManager* self = instance())
    self->StartCoroutine(self->RewardGraceRoutine(request_->serial));
  else
    CloseUnpaid();
}

eng::Routine LumaroAdManager::RewardGraceRoutine(unsigned serial) {
  co_await eng::WaitForSecondsRealtime(kRewardGraceSeconds);
  // A reward during the wait has reset the request, and a new press has changed its serial. If
  // request 4 was closed and request 5 opened meanwhile, the routine for 4 finds 5 and leaves it
  // alone.
  if (request_ && request_->serial == serial && request_->closed) CloseUnpaid();
}

// Needs an open request, since it reads request_ without a check; both callers make sure of it. A
// ClaimMultiplier receiver is told about the missing reward so that its claim can go on, while
// other kinds simply end.
void LumaroAdManager::CloseUnpaid() {
  eng::Log::Info("VORN| The rewarded ad for " + Name(request_->type) + " was closed without its reward");
  if (request_->type == AdRewardType::ClaimMultiplier)
    if (eng::Object* receiver = CurrentRewardReceiverGO.Get())
      if (auto* game = receiver->GetComponent<Vornik::GameManager>()) game->ClaimCoinNowRewardAdContinueMultiplier();
  EndRequest();
}

void LumaroAdManager::OnRewardedAdReceivedRewardEvent(const std::string&, const eng::AdReward&, const eng::AdInfo&,
                                                      AdRewardType type) {
  eng::Log::Info("VORN| Rewarded ad received reward. " + Name(type));
  // Also the path for a reward that arrives after the grace has run out: the request was closed as
  // unpaid and is not reopened.
  if (!request_) {
    eng::Log::Warning("VORN| A reward for " + Name(type) + " arrived with no rewarded request open; nothing is paid");
    return;
  }
  // A copy, so the payout works from fixed values even if request_ changes while the game reacts
  // to the reward.
  const RewardRequest request = *request_;
  if (request.type != type)
    eng::Log::Warning("VORN| The reward names " + Name(type) + " but the open request asked for " +
                      Name(request.type) + "; the request's kind is paid");
  // A watched rewarded advertisement counts towards the pause between interstitials: the cooldown
  // and the builder's wait both start again. This happens before the payout and so does not depend
  // on its success.
  if (LumaroAdManager* self = instance()) {
    self->StopBuildSceneTimer();
    self->StartInterstitialCoolDown();
    self->RestartBuildSceneTimer();
  }
  DispatchReward(request);
  // Has to follow DispatchReward, which still reads the receiver handle that this clears.
  EndRequest();
}

// Tries three routes in turn: the lifetime kinds, the shop kinds, then the switch for the rest.
// The first two return, so a kind they accept never reaches the switch. Transactions are reported
// from inside the branches that found a payee, so a lost reward leaves no transaction.
void LumaroAdManager::DispatchReward(const RewardRequest& request) {
  const AdRewardType type = request.type;
  eng::Object* receiver = CurrentRewardReceiverGO.Get();
  // Whoever asked is gone (a scene load, a closed screen): nobody else takes its reward.
  if (request.hadReceiver && !receiver) {
    eng::Log::Warning("VORN| The receiver of the " + Name(type) + " reward is gone; nothing is paid");
    return;
  }
  if (IsLifetimeReward(type)) {
    // The same kinds can be asked for from an inventory card or from the upgrade screen; a request
    // opened without a receiver belongs to the screen.
    if (receiver) {
      if (auto* card = ReceiverPart<UIGameItem>(receiver, type, "inventory card")) card->LifetimeUpgradeAdCompleted();
    } else {
      if (auto* screen = Manager<UpgradePanelButtonsManager>(type, "upgrade screen")) screen->AdCompleted();
    }
    // The popup keeps an offer state separate from the upgrade menu's. Either reset runs even if
    // no payee was found above, unlike the shop route, which resets its offer only after paying.
    if (type == AdRewardType::lifetime_upgrade_popup)
      AdOfferManager::Reset_UpgradePopUP_AdOffer();
    else
      AdOfferManager::Reset_UpgradeMenu_AdOffer();
    return;
  }
  if (IsShopReward(type)) {
    if (auto* shop = ReceiverPart<ShopManager>(receiver, type, "shop")) {
      shop->RewardedAdCompleted(type);
      AdOfferManager::Reset_ShopMenu_AdOffer();
    }
    return;
  }
  switch (type) {
    case AdRewardType::ClaimMultiplier:
    case AdRewardType::BattleQuestClaimMultiplier:
      if (auto* game = ReceiverPart<Vornik::GameManager>(receiver, type, "game manager"))
        game->ClaimCoinNowRewardAdReceiver();
      break;
    case AdRewardType::ClaimMoneyBag:
      if (auto* game = ReceiverPart<Vornik::GameManager>(receiver, type, "game manager")) {
        game->MoneyBagRewardAdReceiver();
        AnalyticsManager::SendTransaction(TransactionType::game_reward, "money_bag", "ClaimMoneyBag",
                                          kMoneyBagTransactionCoins);
      }
      break;
    case AdRewardType::BuilderGetMore:
      if (auto* card = ReceiverPart<UIGameItem>(receiver, type, "inventory card")) {
        card->MoreItemAdRewardReceiver();
        // Reported with 0 coins because the reward is an item; the item's type goes in as the
        // content.
        AnalyticsManager::SendTransaction(TransactionType::ad_watch, std::string(GameItemTypeName(card->CurrentItemType)),
                                          "BuilderGetMore", 0);
        AdOfferManager::Reset_ItemsMenu_AdOffer();
      }
      break;
    case AdRewardType::TryBattleQuestPremiumItem:
      if (auto* card = ReceiverPart<UIGameItem>(receiver, type, "inventory card")) card->Premium_TryItemAdCompleted();
      break;
    case AdRewardType::Grid_Upgrade:
      if (auto* grid = Manager<GridSizeManager>(type, "grid size manager")) grid->AdCompleted(false);
      break;
    case AdRewardType::Percentage_GetNow:
      if (auto* prizes = Manager<PrizeManager>(type, "prize manager")) {
        prizes->AdCompleted();
        // The detail is read after AdCompleted has run, so the type reported is the one current at
        // that point.
        AnalyticsManager::SendTransaction(TransactionType::game_reward,
                                          std::string(GameItemTypeName(prizes->GetCurrentDetail().ItemType)),
                                          "Percentage_GetNow", 0);
      }
      break;
    case AdRewardType::BattleDetailGetMore:
      if (auto* quest = Manager<BattleQuestManager>(type, "battle quest")) quest->OnGetmoreAdCompleted();
      break;
    case AdRewardType::BattleQuestTryAgain:
      if (auto* quest = Manager<BattleQuestManager>(type, "battle quest")) quest->BattleLost_AdCompleted();
      break;
    // Both kinds give the same upgrade call; the flag tells the quest whether the offer came from
    // the first-fight variant.
    case AdRewardType::BattleQuestPanelUpgrade:
    case AdRewardType::BattleQuestPanelUpgrade_FirstFight:
      if (auto* quest = Manager<BattleQuestManager>(type, "battle quest"))
        quest->Upgrade_AdCompleted(type == AdRewardType::BattleQuestPanelUpgrade_FirstFight);
      break;
    case AdRewardType::AdditionalDetailGetTwoItems:
      if (auto* prizes = Manager<LevelsPrizeManager>(type, "map prize manager"))
        prizes->GiveAdditionalDetail(kAdditionalDetailCount);
      break;
    case AdRewardType::XMas_Event_Offer:
      if (auto* gift = Manager<NewYearGiftManager>(type, "seasonal gift")) gift->XMassAdCompleted();
      break;
    default: break;  // the kinds that grant nothing here
  }
}

void LumaroAdManager::OnRewardedAdLoadedEvent(const eng::AdInfo&) { eng::Log::Info("Rewarded ad loaded"); }

void LumaroAdManager::OnRewardedAdDisplayedEvent(const eng::AdInfo&) { eng::Log::Info("Rewarded ad displayed"); }

void LumaroAdManager::OnRewardedAdClickedEvent(const eng::AdInfo&) { eng::Log::Info("Rewarded ad clicked"); }

// Only logs: a failed load does not touch an open request.
void LumaroAdManager::OnRewardedAdLoadFailedEvent(const eng::AdInfo&, const eng::AdError& errorInfo) {
  eng::Log::Info("Rewarded ad failed to load with error code: " + ErrorText(errorInfo));
}
