#pragma once
// The idle and buy poses of a pilot's preview in the shop, through two boolean parameters of its
// animator.
#include <string>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/Animator.hpp"

class CharacterAnimationChange : public eng::Component {
 public:
  CharacterAnimationChange() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  eng::Handle<eng::Animator> anim;
  std::string idleStateName = "IsIdle";
  std::string buyStateName = "IsBuy";

  void OnEnable() override { Set(idleStateName); }
  void SetIdle() {
    if (gameObject()->activeInHierarchy()) Set(idleStateName);
  }
  void SetBuy() {
    if (!gameObject()->activeInHierarchy()) return;
    Set(buyStateName);
    SetIdle();
  }

 private:
  void Set(const std::string& parameter) {
    eng::Animator* animator = anim.Get();
    if (animator && animator->HasParameter(parameter)) animator->SetBool(parameter, true);
  }
};
