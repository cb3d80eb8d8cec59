#pragma once
// The "+N" label beside the coin balance: gains that come less than a second apart add up in one
// label; a second after the last one the label plays out, the balance catches up and the label
// goes. A gain after that starts a new label.
#include <string>

#include "engine/core/Handle.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Graphic.hpp"

class AddCoinUI : public eng::Component {
 public:
  static constexpr float kQuietSeconds = 1;  // without a further gain before the label plays out

  std::string addCoinAnimTriggerName = "Add Coin";
  eng::Handle<eng::Animator> anim;
  eng::Handle<eng::ui::Text> coinTMP;
  int currentCoin = 0;

  void SetCoinText(int coin);
  // The end of the label's animation (an event of its clip).
  void AnimationEND();

  void Awake() override;

 private:
  void PlayOut();
  void HookAnimationEvent();
  const eng::Animator* hooked_ = nullptr;
};
