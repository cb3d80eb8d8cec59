#pragma once
// A button that pays its reward through a rewarded advertisement: the kind of reward it asks for.
// The advertisement flow itself (readiness, the request, the payment back to the receiver) comes
// with the ad manager.
#include "engine/core/Object.hpp"
#include "services/AdTypes.hpp"

class RewardedButtonCTRL : public eng::Component {
 public:
  RewardedButtonCTRL() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }
  AdRewardType RewardType = AdRewardType::ClaimMultiplier;
};
