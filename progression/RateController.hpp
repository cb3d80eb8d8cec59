#pragma once
// The rating prompt. For now it only takes the player's answer into the developer log; when the
// prompt shows, what a rating does and the store page come with the rating prompt itself.
#include "foundation/Singleton.hpp"

class RateController : public Vornik::Singleton<RateController> {
 public:
  RateController() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  // The player pressed the star of this number (1 to 5) on the rating popup.
  void Rated(int stars);
};
