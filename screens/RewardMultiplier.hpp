#pragma once
// The win screen's reward bar: a needle sweeps across zones of the bar and its animation's events
// tell which multiplier the needle points at. The claim buttons count the level reward times that
// multiplier; a stop holds the needle where it is.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Tween.hpp"
#include "foundation/Singleton.hpp"

class RewardMultiplier : public Vornik::Singleton<RewardMultiplier> {
 public:
  static constexpr const char* kZoneEvent = "SetMultiplierValueOnAnimationEvent";

  float MultiplierValue = 1;  // the zone the needle is in; whole numbers by design
  eng::Handle<eng::Animator> anim;  // the needle's
  std::vector<eng::Handle<eng::ui::Text>> buttonCoinTMPs;  // the amounts on the claim buttons
  float coinValuChangeDuration = 0.05f;  // seconds of a count from one zone's amount to the next
  int currentCoin = 0;  // the amount shown

  // The needle moves again and the buttons show the plain reward.
  void PlayAnimation();
  // The needle holds where it is and the buttons show the reward times its zone.
  void StopAnimation();
  // The needle entered a zone.
  void SetMultiplierValueOnAnimationEvent(float value);

  void Awake() override;

 private:
  static int Reward();
  void WriteTexts();
  eng::Tween count_;
};
