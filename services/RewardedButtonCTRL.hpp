#pragma once
// A button that pays its reward through a rewarded advertisement. It mirrors whether an
// advertisement is ready (interactable, and the animator's "AdIsReady" when it has one), asks the
// ad manager for one of its kind for its receiver when pressed, and reports that its offer was
// seen ("ad_offer", limited per menu by the AdOfferManager) 0.2 s after it shows, unless it is
// hidden again by then. The scene binds the press to TryShowRewardedVideoNow.
//
// Shop buttons (pilots and skins) make no offer of their own: the shop registers them and makes
// their offer when its scroll reaches them.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "services/AdTypes.hpp"

namespace eng {
class Animator;
namespace ui {
class Button;
}
}  // namespace eng

class RewardedButtonCTRL : public eng::Component {
 public:
  RewardedButtonCTRL() { wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  static constexpr const char* kAdIsReadyBool = "AdIsReady";
  static constexpr float kSendAnalyticsDelay = 0.2f;  // seconds from the offer to its report

  bool isShopButton = false;
  eng::Handle<eng::ui::Button> CurrentButton;  // the own button, found on creation
  eng::Handle<eng::Object> RewardReceiverGO;   // whose component receives the reward
  AdRewardType rewardedType = AdRewardType::BuilderGetMore;
  int CurrentRewardID = -1;
  bool rewardedIsAvailable = false;  // an advertisement was ready at the last look
  eng::Handle<eng::Animator> CurrentAnimator;  // optional; the own animator when none is set
  // The buttons that have made an offer, in order, each once; destroyed ones leave it at the next
  // TrySendAnalytics. Kept across scene loads.
  static inline std::vector<eng::Handle<RewardedButtonCTRL>> rewardedButtons;

  // A rewarded button of the kind on the button, paying receiver, its press bound (persistently,
  // after the listeners already there) to TryShowRewardedVideoNow.
  static RewardedButtonCTRL* AddTo(eng::ui::Button& button, AdRewardType type, eng::Object* receiver);

  // Asks for the advertisement when one is ready.
  void TryShowRewardedVideoNow();
  // Registers the button and reports its offer shortly.
  void AdOffer();
  // Schedules the report (SendAnalyticsCoroutine by name) 0.2 s later.
  void SendAnalytics();
  // Reports the offer when the button is still shown.
  void SendAnalyticsCoroutine();

  // Drops destroyed buttons, then every listed button on screen runs its enabling step again.
  static void TrySendAnalytics();
  static void RefreshRewardedButtonsList();

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void ShowReady(bool ready);
  void WhenEnabled();
};
