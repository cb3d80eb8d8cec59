/*
 * Runs the boss as a loop of attack and idle phases of random length until the fight ends or the
 * boss dies. Play records the starting values and starts the loop; each phase sets CurrentState
 * and lets StateControll switch the truck's input, the joined parts, the colours and the head to
 * match. charging_ links the phases: idle sets it, and the next attack undoes the charging only if
 * it is set. The battery gauge drains in a coroutine of its own beside the loop, and Die stops
 * coroutines and tweens before it kills the joined parts.
 */
#include "opponents/Boss1.hpp"

#include <algorithm>

#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "foundation/DebugExtensions.hpp"
#include "foundation/GameManager.hpp"
#include "opponents/BossParts.hpp"
#include "truck/driving/TruckInput.hpp"

namespace {

// The scene's clock for the developer log, so a run shows when each phase began.
std::string Now() { return DebugExtensions::Number(eng::Time::timeSinceLevelLoad()) + " s"; }

}  // namespace

// The head's angles and the body's health are taken before the loop starts: StopHeadRotation turns
// back to the former, and CheckBodyHealth measures against the latter.
void Boss1::Play() {
  batteryCurrentLevel = batteryMaxLevel;
  if (eng::Object* h = headOfBoss.Get()) headStartEuler = h->transform().localEulerAngles();
  if (GameItem* body = bossBody.Get()) startBossBodyHealth = body->Health;
  StartCoroutine(BossStateSwitchRoutine());
}

// A pass is an attack phase and an idle phase; whether the fight still runs is asked only when a
// pass begins, so a pass under way finishes its waits.
eng::Routine Boss1::BossStateSwitchRoutine() {
  for (;;) {
    if (!Vornik::GameManager::IsFightLiveNow()) {
      CurrentState = BossStateEnumType::None;
      StateControll(0);
      DebugExtensions::Log("Boss1 phase: None (the fight is over) at " + Now());
      co_return;
    }
    CurrentState = BossStateEnumType::AggressiveAttack;
    float d = eng::Random::Range(waitingSecCurrentStateChangeToIDLE.Min, waitingSecCurrentStateChangeToIDLE.Max);
    DebugExtensions::Log("Boss1 phase: AggressiveAttack for " + DebugExtensions::Number(d) + " s at " + Now());
    StateControll(d);
    // BatteryLevelRoutine ends itself when it finds this flag down, so the flag goes up before the
    // start.
    isBatteryLevelRoutineRun = true;
    batteryLevelCoroutine = StartCoroutine(BatteryLevelRoutine());
    co_await eng::WaitForSeconds(d);

    CurrentState = BossStateEnumType::Idle;
    d = eng::Random::Range(waitingSecCurrentStateChangeToAggressiveAttack.Min,
                           waitingSecCurrentStateChangeToAggressiveAttack.Max);
    DebugExtensions::Log("Boss1 phase: Idle for " + DebugExtensions::Number(d) + " s at " + Now());
    StateControll(d);
    if (batteryLevelCoroutine) {
      isBatteryLevelRoutineRun = false;
      StopCoroutine(batteryLevelCoroutine);
      // Zero empties the gauge for the idle phase and makes the next BatteryLevelRoutine begin
      // again from the full level.
      batteryCurrentLevel = 0;
      SetBatteryLevelOnUI();
    }
    co_await eng::WaitForSeconds(d);
  }
}

eng::Routine Boss1::BatteryLevelRoutine() {
  for (;;) {
    if (batteryCurrentLevel <= 0) batteryCurrentLevel = batteryMaxLevel;
    SetBatteryLevelOnUI();
    --batteryCurrentLevel;
    if (!isBatteryLevelRoutineRun) co_return;
    // A gauge without bars drains in one step of the attack phase's shortest length.
    const int bars = std::max(1, BossParts::ChildCount(batteryLevels.Get()));
    // With a shortest attack of 10 s and 5 bars a step takes 2 s, so a full level of 5 lasts those
    // 10 s; in a longer attack the gauge refills and drains again.
    co_await eng::WaitForSeconds(waitingSecCurrentStateChangeToIDLE.Min / static_cast<float>(bars));
  }
}

void Boss1::StateControll(float /*randomDelayInSec*/) {
  switch (CurrentState) {
    case BossStateEnumType::AggressiveAttack: {
      // The first attack after Play comes from no charging, so it leaves everything as it is.
      if (BodyHasDied() || !charging_) return;
      // The head's return may outlast the boss, so the callback holds a handle and gives up when
      // it finds none.
      const eng::Handle<Boss1> self(this);
      // Everything that ends the charging waits in this callback until the head is back, or runs
      // at once when no head was spinning.
      StopHeadRotation(
          [self] {
            Boss1* boss = self.Get();
            if (!boss) return;
            boss->charging_ = false;
            boss->SetChargeIcon(false);
            boss->StopRandomTexts();
            BossParts::SetPartsActive(*boss->allConnectedItems, true);
            boss->SwitchMeshColorsTo(false);
            if (auto* controller = boss->truckController.Get())
              if (auto* input = controller->GetInput()) input->Enable();
            boss->OnRobotPlay.Invoke();
          },
          -1);
      break;
    }
    case BossStateEnumType::Idle: {
      if (BodyHasDied()) return;
      charging_ = true;
      OnRobotChargeMode.Invoke();
      SetChargeIcon(true);
      if (auto* controller = truckController.Get())
        if (auto* input = controller->GetInput()) input->Disable();
      BossParts::SetPartsActive(*allConnectedItems, false);
      PlayHeadRotation();
      StopRandomTexts();
      SwitchMeshColorsTo(true);
      break;
    }
    case BossStateEnumType::None: break;
  }
}

void Boss1::SetBatteryLevelOnUI() { BossParts::ShowFirstChildren(batteryLevels.Get(), batteryCurrentLevel); }

void Boss1::SetChargeIcon(bool enable) {
  BossParts::SetChildActive(panelBody.Get(), 1, enable);
  BossParts::SetChildActive(panelBody.Get(), 2, !enable);
}

// Orange goes with charging, red with attack and death; taking all three shades from one set keeps
// the lights matched.
void Boss1::SwitchMeshColorsTo(bool isOrange) {
  const auto& main = isOrange ? orange : red;
  const auto& transparent = isOrange ? orange_Transparent : red_Transparent;
  const auto& cone = isOrange ? orange_Cone_Light : red_Cone_Light;
  BossParts::SetInstanceColor(eyes.Get(), 0, main);
  BossParts::SetInstanceColor(head.Get(), 1, main);
  BossParts::SetInstanceColor(headLight_In.Get(), 0, main);
  BossParts::SetInstanceColor(headLight_Out.Get(), 0, transparent);
  for (const auto& light : lgiht_cones) BossParts::SetInstanceColor(light.Get(), 0, cone);
}

void Boss1::PlayHeadRotation() {
  eng::Object* h = headOfBoss.Get();
  if (!h) return;
  eng::Transform& t = h->transform();
  const eng::Handle<Boss1> self(this);
  // One turn ends at the orientation it began with, 30 degrees going to 390, so the mode must
  // allow more than 360. Completion starts the next turn, which keeps the head spinning until the
  // tween is killed, and the linear ease hides the joins.
  headTweenAnimation = eng::Tweens::LocalRotate(&t, t.localEulerAngles() + eng::Vector3(0, 360, 0), headRotateDuration,
                                               eng::RotateMode::FastBeyond360)
                           .SetEase(eng::Ease::Linear)
                           .OnComplete([self] {
                             if (Boss1* boss = self.Get()) boss->PlayHeadRotation();
                           });
}

void Boss1::StopHeadRotation(std::function<void()> onCompleted, float duration) {
  // -1 keeps the stored duration; another value replaces it for later calls as well.
  if (duration != -1) headReturnStartRotationDuration = duration;
  eng::Object* h = headOfBoss.Get();
  // No head, or none that spun: nothing to turn back, and what waits for the head goes on now.
  if (headTweenAnimation == eng::Tween() || !h) {
    headTweenAnimation.Kill();
    if (onCompleted) onCompleted();
    return;
  }
  // The spin has to end first, or two tweens would drive the same rotation.
  headTweenAnimation.Kill();
  eng::Transform* t = &h->transform();
  const eng::Handle<eng::Object> headObject(h);
  headReturnTween_ = eng::Tweens::LocalRotate(t, headStartEuler, headReturnStartRotationDuration,
                                              eng::RotateMode::FastBeyond360)
                         .OnComplete([headObject, onCompleted = std::move(onCompleted)] {
                           if (eng::Object* o = headObject.Get()) o->transform().SetLocalRotation(eng::Quaternion::identity());
                           if (onCompleted) onCompleted();
                         });
}

bool Boss1::BodyHasDied() const {
  const GameItem* body = bossBody.Get();
  return !body || body->IsDie;
}

void Boss1::StopRandomTexts() {
  if (bossRandomReplicsCoroutine) StopCoroutine(bossRandomReplicsCoroutine);
}

void Boss1::Die() {
  StopAllCoroutines();
  SetChargeIcon(false);
  SwitchMeshColorsTo(false);
  if (auto* text = monitorTMP.Get()) text->color = textNormalColor;
  CurrentState = BossStateEnumType::None;
  headTweenAnimation.Kill();
  // The component lives on for a while after this, so a return tween left running would still find
  // it and switch the truck's input on again.
  headReturnTween_.Kill();
  DebugExtensions::Log("Boss1 phase: None (the boss died) at " + Now());

  // Every part still joined dies once: one that died before has left the list, and the body's
  // own call finds it dead already.
  const GameItemList joined = *allConnectedItems;
  // The loop walks a copy because parts leave the shared list as they die.
  for (const auto& part : joined)
    if (GameItem* item = part.Get()) item->DecreaseHealth("", item->Health, false);

  BossParts::BurstHead(headOfBoss.Get(), destructHead.Get());
  eng::Destroy(this, BossParts::kComponentLifetimeAfterDeath);
}

// ---- the monitor

void Boss1::ChangeMonitorText(const std::string& message, int /*invisibleCharactersLength*/,
                              float randomTextBlockInSec) {
  eng::ui::Text* text = monitorTMP.Get();
  if (!text) return;
  // An empty message asks for a random line and gives way while the monitor is blocked; a given
  // message is shown regardless.
  if (message.empty()) {
    if (isRandomTextBlocked) return;
    // The integer range excludes its upper end, so the index stays inside the list, which must
    // hold at least one line.
    text->text = bossReplics[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(bossReplics.size())))];
  } else {
    text->text = message;
  }
  StartCoroutine(RandomTextBlockerRoutine(randomTextBlockInSec));
}

eng::Routine Boss1::RandomTextBlockerRoutine(float seconds) {
  isRandomTextBlocked = true;
  co_await eng::WaitForSeconds(seconds);
  isRandomTextBlocked = false;
}

eng::Routine Boss1::ShowBossRandomReplicsRoutine() {
  co_await eng::WaitForSeconds(bossReplicsChangeDelay);
  ChangeMonitorText("", 0, 0);
}

void Boss1::CheckBodyHealth() {
  const GameItem* body = bossBody.Get();
  if (!body || startBossBodyHealth <= 0) return;
  const float share = body->Health / startBossBodyHealth;
  // Each flag lets its message through once. Of 200 starting health, 150 left is a share of 0.75,
  // so only the 0.8 test passes; the last argument is the seconds for which random lines are then
  // blocked.
  if (share <= 0.2f && !isReplic20Health) {
    isReplic20Health = true;
    ChangeMonitorText("I am Dying :'(", 14, 2);
  } else if (share <= 0.5f && !isReplic50Health) {
    isReplic50Health = true;
    ChangeMonitorText("Error!\nHP < 50", 14, 2);
  } else if (share <= 0.8f && !isReplic80Health) {
    isReplic80Health = true;
    ChangeMonitorText("I can feel it!", 14, 2);
  }
}
