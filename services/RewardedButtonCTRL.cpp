/*
 * Keeps a button in step with whether a rewarded advertisement is ready and passes its press to
 * the ad manager. Enabling sets the look at once, then either registers a shop button with the
 * shop or lists the button and schedules its offer report; Update afterwards follows changes only.
 * The static list lets TrySendAnalytics repeat the enabling step for buttons on screen.
 */
#include "services/RewardedButtonCTRL.hpp"

#include <algorithm>

#include "engine/ui/Animator.hpp"
#include "engine/ui/Selectable.hpp"
#include "progression/BattleQuestManager.hpp"
#include "progression/ShopManager.hpp"
#include "services/AdOfferManager.hpp"
#include "services/LumaroAdManager.hpp"

namespace {

constexpr const char* kSendAnalyticsName = "SendAnalyticsCoroutine";

template <class T>
bool Holds(const std::vector<eng::Handle<T>>& list, const T* item) {
  return std::any_of(list.begin(), list.end(), [item](const eng::Handle<T>& h) { return h.Get() == item; });
}

}  // namespace

void RewardedButtonCTRL::Awake() {
  CurrentButton.Reset(GetComponent<eng::ui::Button>());
  // A button waiting for its advertisement looks like itself, not greyed out.
  if (eng::ui::Button* button = CurrentButton.Get()) button->colors.disabledColor = eng::Color(1, 1, 1, 1);
  // An animator assigned beforehand is kept.
  if (!CurrentAnimator) CurrentAnimator.Reset(GetComponent<eng::Animator>());
}

void RewardedButtonCTRL::OnEnable() { WhenEnabled(); }

void RewardedButtonCTRL::Update() {
  const bool ready = LumaroAdManager::IsRewardedReady();
  if (ready != rewardedIsAvailable) ShowReady(ready);
}

void RewardedButtonCTRL::ShowReady(bool ready) {
  rewardedIsAvailable = ready;
  if (eng::ui::Button* button = CurrentButton.Get()) button->interactable = ready;
  if (eng::Animator* animator = CurrentAnimator.Get(); animator && animator->HasParameter(kAdIsReadyBool))
    animator->SetBool(kAdIsReadyBool, ready);
}

void RewardedButtonCTRL::WhenEnabled() {
  // Applied without comparing: the flag starts false, so Update would see no change and leave a
  // button clickable while nothing is ready.
  ShowReady(LumaroAdManager::IsRewardedReady());
  if (!isShopButton) {
    AdOffer();
    return;
  }
  ShopManager* shop = ShopManager::Instance();
  // Without a shop, or with a kind that is neither pilot nor skin, the button is not registered.
  if (!shop) return;
  auto* list = AdOfferManager::IsShopMenuPilots(rewardedType)  ? &shop->PilotsRewardButtonCTRLS
               : AdOfferManager::IsShopMenuSkins(rewardedType) ? &shop->SkinsRewardButtonCTRLS
                                                               : nullptr;
  if (list && !Holds(*list, this)) list->emplace_back(this);
}

RewardedButtonCTRL* RewardedButtonCTRL::AddTo(eng::ui::Button& button, AdRewardType type, eng::Object* receiver) {
  auto* rewarded = button.gameObject()->AddComponent<RewardedButtonCTRL>();
  rewarded->rewardedType = type;
  rewarded->RewardReceiverGO.Reset(receiver);
  // Holds a handle, so a press after the component is destroyed does nothing.
  button.onClick.AddPersistentListener([h = eng::Handle<RewardedButtonCTRL>(rewarded)] {
    if (h) h->TryShowRewardedVideoNow();
  });
  return rewarded;
}

void RewardedButtonCTRL::TryShowRewardedVideoNow() {
  // Uses the state from the last look; the ad manager handles an advertisement that has become
  // unavailable since.
  if (!rewardedIsAvailable) return;
  LumaroAdManager::TryShowRewardedVideoNow(RewardReceiverGO.Get(), rewardedType, CurrentRewardID);
}

void RewardedButtonCTRL::AdOffer() {
  // The list outlives the scene: the buttons of earlier loads leave it here, so it holds no more
  // than the live ones however often the scene is loaded.
  RefreshRewardedButtonsList();
  if (!Holds(rewardedButtons, this)) rewardedButtons.emplace_back(this);
  // The change is kept in the field, so both the report and a later press use the quest kind.
  if (BattleQuestManager::IsQuestEnable && rewardedType == AdRewardType::ClaimMultiplier)
    rewardedType = AdRewardType::BattleQuestClaimMultiplier;
  SendAnalytics();
}

void RewardedButtonCTRL::SendAnalytics() {
  Invoke(kSendAnalyticsName, [this] { SendAnalyticsCoroutine(); }, kSendAnalyticsDelay);
}

void RewardedButtonCTRL::SendAnalyticsCoroutine() {
  // The kind is read when the delay ends, not when the report was scheduled.
  if (gameObject()->activeInHierarchy()) AdOfferManager::SendAnalytic(rewardedType);
}

void RewardedButtonCTRL::RefreshRewardedButtonsList() {
  std::erase_if(rewardedButtons, [](const eng::Handle<RewardedButtonCTRL>& h) { return !h; });
}

// Shop buttons are not reached from here, since their enabling step returns before AdOffer lists
// them.
void RewardedButtonCTRL::TrySendAnalytics() {
  RefreshRewardedButtonsList();
  // The enabling step may add to the list; walk a copy.
  const std::vector<eng::Handle<RewardedButtonCTRL>> buttons = rewardedButtons;
  for (const eng::Handle<RewardedButtonCTRL>& h : buttons)
    if (RewardedButtonCTRL* button = h.Get(); button && button->gameObject()->activeInHierarchy()) button->WhenEnabled();
}
