#pragma once
// The shop's pilot preview: idles, and cheers once when the pilot is bought.
#include <string>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"

namespace eng {
class Animator;
}

class CharacterAnimationChange : public eng::Component {
 public:
  CharacterAnimationChange() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  eng::Handle<eng::Animator> anim;
  std::string idleStateName = "IsIdle";  // boolean parameters of the preview's animator
  std::string buyStateName = "IsBuy";

  // While the preview is shown: the idle flag on.
  void SetIdle();
  // While the preview is shown: the buy flag on, then idle.
  void SetBuy();

  void OnEnable() override;
};
