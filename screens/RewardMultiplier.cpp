/*
 * Turns the needle's zone events into coin amounts on the claim buttons. Awake subscribes to the
 * event, each event starts a short count from the amount shown to the new one, and play and stop
 * cut that count off and write their amount at once.
 */
#include "screens/RewardMultiplier.hpp"

#include <cmath>
#include <string>

#include "foundation/GameManager.hpp"

void RewardMultiplier::Awake() {
  Singleton<RewardMultiplier>::Awake();
  if (eng::Animator* needle = anim.Get())
    needle->AddEventHandler(this, kZoneEvent, [this](float value) { SetMultiplierValueOnAnimationEvent(value); });
}

int RewardMultiplier::Reward() {
  const Vornik::GameManager* gm = Vornik::GameManager::Instance();
  // Without a game manager the reward counts as 0.
  return gm ? gm->rewardCoin : 0;
}

void RewardMultiplier::WriteTexts() {
  for (const auto& label : buttonCoinTMPs)
    if (eng::ui::Text* text = label.Get()) text->text = std::to_string(currentCoin);
}

void RewardMultiplier::PlayAnimation() {
  if (eng::Animator* needle = anim.Get()) needle->SetEnabled(true);
  count_.Kill();
  currentCoin = Reward();
  WriteTexts();
}

void RewardMultiplier::StopAnimation() {
  if (eng::Animator* needle = anim.Get()) needle->SetEnabled(false);
  count_.Kill();
  // A reward of 50 in zone 3 shows 150; a fraction in the multiplier would be dropped.
  currentCoin = Reward() * static_cast<int>(std::trunc(MultiplierValue));
  WriteTexts();
}

void RewardMultiplier::SetMultiplierValueOnAnimationEvent(float value) {
  MultiplierValue = value;
  // The old count ends first, or two tweens would write currentCoin against each other.
  count_.Kill();
  const int to = Reward() * static_cast<int>(std::trunc(value));
  count_ = eng::Tweens::To([this] { return currentCoin; },
                           [this](int coin) {
                             currentCoin = coin;
                             WriteTexts();
                           },
                           to, coinValuChangeDuration)
               .SetTarget(this);
}
