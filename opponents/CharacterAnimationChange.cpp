/*
 * Drives the preview's animator by raising flags: idle whenever the component is enabled, and buy
 * followed by idle on a purchase; requests made while the preview is inactive are dropped.
 */
#include "opponents/CharacterAnimationChange.hpp"

#include "engine/ui/Animator.hpp"

void CharacterAnimationChange::OnEnable() {
  if (eng::Animator* a = anim.Get()) a->SetBool(idleStateName, true);
}

void CharacterAnimationChange::SetIdle() {
  if (!gameObject()->activeInHierarchy()) return;
  if (eng::Animator* a = anim.Get()) a->SetBool(idleStateName, true);
}

void CharacterAnimationChange::SetBuy() {
  if (!gameObject()->activeInHierarchy()) return;
  if (eng::Animator* a = anim.Get()) a->SetBool(buyStateName, true);
  SetIdle();
}
