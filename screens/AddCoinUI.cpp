#include "screens/AddCoinUI.hpp"

#include "engine/core/World.hpp"
#include "screens/UIManager.hpp"

namespace {
constexpr const char* kPlayOut = "PlayOut";
}

void AddCoinUI::Awake() { HookAnimationEvent(); }

// Also on first use: a label put together at run time gets its animator after its creation step.
void AddCoinUI::HookAnimationEvent() {
  eng::Animator* animator = anim.Get();
  if (!animator || hooked_ == animator) return;
  animator->AddEventHandler(this, "AnimationEND", [this] { AnimationEND(); });
  hooked_ = animator;
}

void AddCoinUI::SetCoinText(int coin) {
  currentCoin += coin;
  if (eng::ui::Text* text = coinTMP.Get()) text->text = std::string("+").append(std::to_string(currentCoin));
  CancelInvoke(kPlayOut);
  Invoke(kPlayOut, [this] { PlayOut(); }, kQuietSeconds);
}

void AddCoinUI::PlayOut() {
  // From here on a gain makes a new label: this one has stopped counting.
  if (UIManager* ui = UIManager::Instance())
    if (ui->AddCoinUIInstance.Get() == this) ui->AddCoinUIInstance.Reset();
  HookAnimationEvent();
  if (eng::Animator* animator = anim.Get())
    animator->SetTrigger(addCoinAnimTriggerName);
  else
    AnimationEND();  // a label without an animation ends at once
}

void AddCoinUI::AnimationEND() {
  if (UIManager* ui = UIManager::Instance()) {
    ui->PlayCoinAddedAnim();
    ui->SetCoinText();
  }
  eng::Destroy(gameObject());
}
