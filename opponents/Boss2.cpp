/*
 * Runs the animated boss's fight from Play until Die. Two things go on side by side: the attack
 * animation, whose events open the charging pauses, and the battery routine, which only drains the
 * gauge and never starts a pause itself. A pause stops the battery, freezes the animation and
 * waits, then the head's return tween calls ResumeAttack and StartBattery on completion. A pause
 * therefore lives first in a coroutine and then in a tween, and both reset and death have to end
 * the two kinds.
 */
#include "opponents/Boss2.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "foundation/DebugExtensions.hpp"
#include "foundation/GameManager.hpp"
#include "opponents/BossParts.hpp"

eng::Handle<Boss2> Boss2::boss2Instance;

void Boss2::Start() {
  boss2Instance.Reset(this);
  HookAnimationEvents();
}

// Called from Start and from Play, so whichever comes first does the hooking. The flag keeps a
// second call from adding the handlers again, which would open two pauses for one event. Without
// an animator the flag stays down and a later call can still hook.
void Boss2::HookAnimationEvents() {
  eng::Animator* animator = anim.Get();
  if (eventsHooked_ || !animator) return;
  eventsHooked_ = true;
  animator->AddEventHandler(this, "On_Animation_ChargingState", [this] { On_Animation_ChargingState(); });
  animator->AddEventHandler(this, "On_Animation_Completed", [this] { On_Animation_Completed(); });
  animator->AddEventHandler(this, "SetForceDirection",
                            [this](float dir) { SetForceDirection(static_cast<int>(dir)); });
}

void Boss2::Play() {
  HookAnimationEvents();
  for (const auto& fire : rocketFires)
    if (eng::ParticleSystem* effect = fire.Get()) {
      effect->gameObject()->SetActive(true);
      effect->Play();
    }
  // The pose must be stored before the first head turn, because it is the target of every later
  // return.
  if (eng::Object* h = headOfBoss.Get()) headStartRotationValue = h->transform().localEulerAngles();
  if (GameItem* body = bossBody.Get()) startBossBodyHealth = body->Health;
  if (eng::Animator* animator = anim.Get()) {
    animator->SetEnabled(true);
    animator->SetBool("Attack", true);
  }
  attackDelayInSec = kAttackDelayAfterPlay;
  StartBattery();
}

// Expects no earlier run to be going, since two loops would drain the same gauge. The flag is
// raised first because the routine reads it before its first wait and would otherwise end after
// drawing one level.
void Boss2::StartBattery() {
  isBatteryLevelRoutineRun = true;
  batteryLevelCoroutine = StartCoroutine(BatteryLevelRoutine());
  DebugExtensions::Log("Boss2 attack: battery " + DebugExtensions::Number(attackDelayInSec) + " s");
}

// Also serves a reset that strikes in the middle of a pause, when the animation still stands at
// speed 0.
void Boss2::ResumeAttack(float batterySeconds) {
  SetChargeFaceIcons(false);
  SetRocketFires(true);
  BossParts::SetPartsActive(*allConnectedItems, true);
  if (auto* text = monitorTMP.Get()) text->color = textNormalColor;
  if (eng::Animator* animator = anim.Get()) animator->SetSpeed(1);
  attackDelayInSec = batterySeconds;
}

// The level is drawn and then lowered, so with four levels the gauge shows 4, 3, 2, 1 and then 4
// again. It is never drawn empty here; that happens only in a pause.
eng::Routine Boss2::BatteryLevelRoutine() {
  for (;;) {
    if (batteryCurrentLevel <= 0) batteryCurrentLevel = batteryMaxLevel;
    SetBatteryLevelOnUI();
    --batteryCurrentLevel;
    if (!isBatteryLevelRoutineRun) co_return;
    // A gauge without bars drains in one step of the whole battery time.
    const int bars = std::max(1, BossParts::ChildCount(batteryLevels.Get()));
    // With four bars, 30 s gives 7.5 s a bar and 18 s gives 4.5 s. The delay is read again at each
    // step, so a change takes effect from the next bar.
    co_await eng::WaitForSeconds(attackDelayInSec / static_cast<float>(bars));
  }
}

void Boss2::On_Animation_ChargingState() { EnterChargingPause(false); }
void Boss2::On_Animation_Completed() { EnterChargingPause(true); }

void Boss2::EnterChargingPause(bool inAnimationEnd) {
  DebugExtensions::Log(std::string("Boss2 charging pause at the ") + (inAnimationEnd ? "end" : "middle") +
                       " of the attack at " + DebugExtensions::Number(eng::Time::timeSinceLevelLoad()) + " s");
  if (batteryLevelCoroutine) {
    isBatteryLevelRoutineRun = false;
    StopCoroutine(batteryLevelCoroutine);
    // Level 0 hides all the bars now and makes the next battery run start from a full gauge.
    batteryCurrentLevel = 0;
    SetBatteryLevelOnUI();
  }
  StartCoroutine(ChargingRoutine(inAnimationEnd));
}

eng::Routine Boss2::ChargingRoutine(bool inAnimationEnd) {
  // A pause after the fight keeps the boss's last look.
  if (!Vornik::GameManager::IsFightLiveNow()) co_return;
  // At speed 0 the animation stays at the event that opened the pause, so no later event is
  // reached until ResumeAttack.
  if (eng::Animator* animator = anim.Get()) animator->SetSpeed(0);
  SetRocketFires(false);
  BossParts::SetPartsActive(*allConnectedItems, false);
  RotateHead(0);
  if (auto* text = monitorTMP.Get()) text->color = textChargingColor;
  SetChargeFaceIcons(true);

  co_await eng::WaitForSeconds(chargingDelayInSec);

  const eng::Handle<Boss2> self(this);
  // The attack resumes only once the head is back, so with a 3 s charge and a 0.5 s return the
  // pause lasts about 3.5 s.
  StopHeadRotation(
      [self, inAnimationEnd] {
        Boss2* boss = self.Get();
        if (!boss) return;
        boss->ResumeAttack(inAnimationEnd ? kAttackDelayAfterPlay : kAttackDelayAfterMidPause);
        boss->StartBattery();
      },
      kHeadReturnDuration);
}

// Each finished move starts the next, round and round, until the tween is killed. Moves add to the
// current angles, so a list should sum to zero: 25, -50 and 25 degrees end where they began.
void Boss2::RotateHead(int rotationIndex) {
  eng::Object* h = headOfBoss.Get();
  if (!h || headRotationDataList.empty()) return;
  const int count = static_cast<int>(headRotationDataList.size());
  // Wraps negative indices too: with three moves, -1 becomes 2 and 3 becomes 0.
  const int index = ((rotationIndex % count) + count) % count;
  const TweenRotationData& move = headRotationDataList[static_cast<size_t>(index)];
  eng::Transform& t = h->transform();
  const eng::Handle<Boss2> self(this);
  headTweenAnimation = eng::Tweens::LocalRotate(&t, t.localEulerAngles() + move.RotateBy, move.RotateDuration, move.RotateMode)
                           .SetEase(move.RotateEaseType)
                           .OnComplete([self, index, count] {
                             if (Boss2* boss = self.Get()) boss->RotateHead((index + 1) % count);
                           });
}

void Boss2::StopHeadRotation(std::function<void()> onCompleted, float duration) {
  eng::Object* h = headOfBoss.Get();
  if (headTweenAnimation == eng::Tween() || !h) {
    if (onCompleted) onCompleted();
    return;
  }
  // The turn has to end first, or two tweens would drive the same rotation.
  headTweenAnimation.Kill();
  headReturnTween_ = eng::Tweens::LocalRotate(&h->transform(), headStartRotationValue, duration,
                                              eng::RotateMode::FastBeyond360)
                         .OnComplete(std::move(onCompleted));
}

void Boss2::SetBatteryLevelOnUI() { BossParts::ShowFirstChildren(batteryLevels.Get(), batteryCurrentLevel); }

void Boss2::SetChargeFaceIcons(bool enable) {
  if (eng::MeshRenderer* dot = dotOnChest.Get()) {
    const auto& source = enable ? yellowMat : redMat;
    if (source) dot->SetSharedMaterial(source);
  }
  BossParts::SetChildActive(panelEyes.Get(), 0, !enable);
  BossParts::SetChildActive(panelMouth.Get(), 2, !enable);
  BossParts::SetChildActive(panelEyes.Get(), 1, enable);
  BossParts::SetChildActive(panelMouth.Get(), 1, enable);
}

void Boss2::SetRocketFires(bool play) {
  for (const auto& fire : rocketFires)
    if (eng::ParticleSystem* effect = fire.Get()) {
      if (play)
        effect->Play(true);
      else
        effect->Stop();
    }
}

void Boss2::SetForceDirection(int dir) {
  if (UnderTruckForceCollider* push = forceToTruck.Get()) push->SetForceDirection(dir);
}

void Boss2::ResetAnimation() {
  if (Boss2* boss = boss2Instance.Get()) boss->ResetAnimationNow();
}

// "Attack" drops now and rises again at the end of the frame, which lets the animator leave the
// attack state and enter it afresh.
void Boss2::ResetAnimationNow() {
  if (eng::Animator* animator = anim.Get()) animator->SetBool("Attack", false);
  StopAllCoroutines();
  const eng::Handle<Boss2> self(this);
  Vornik::GameManager::StartCallEventCoroutine(eng::WaitForEndOfFrame(), [self] {
    Boss2* boss = self.Get();
    if (!boss) return;
    // Catches routines begun since the first stop, such as a pause opened by an animation event in
    // the same frame.
    boss->StopAllCoroutines();
    boss->batteryCurrentLevel = boss->batteryMaxLevel;
    if (eng::Animator* animator = boss->anim.Get()) {
      animator->SetEnabled(true);
      animator->SetBool("Attack", true);
    }
    boss->headTweenAnimation.Kill();
    boss->headReturnTween_.Kill();
    boss->StopHeadRotation(
        [self] {
          if (Boss2* b = self.Get()) b->ResumeAttack(kAttackDelayAfterPlay);
        },
        0);
    if (boss->batteryLevelCoroutine) boss->StartBattery();
  });
}

void Boss2::Die() {
  StopAllCoroutines();
  // Stopping coroutines does not end tweens, and a finished head return would switch the weapons
  // back on.
  headTweenAnimation.Kill();
  headReturnTween_.Kill();
  if (eng::Animator* animator = anim.Get()) animator->SetEnabled(false);
  SetChargeFaceIcons(false);
  DebugExtensions::Log("Boss2 died");

  // Every part still joined dies once: one that died before has left the list, and the body's
  // own call finds it dead already.
  const GameItemList joined = *allConnectedItems;
  // Walks a copy, because parts leave the shared list as they die. Each takes damage equal to its
  // remaining health.
  for (const auto& part : joined)
    if (GameItem* item = part.Get()) item->DecreaseHealth("", item->Health, false);

  BossParts::BurstHead(headOfBoss.Get(), destructHead.Get());
  eng::Destroy(this, BossParts::kComponentLifetimeAfterDeath);
}
