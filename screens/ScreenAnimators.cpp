/*
 * Builds the animator controllers of the game's screens in code, from keyed clips, states and
 * transitions. Most triggers, bools and event names come from UIManager's constants, which ties
 * the controllers to the code that drives them. Clips reach their targets by child path, such as
 * kBarBody or kPopBody, so the scene builders must name their objects by the same constants. The
 * Make functions assemble the controllers, and the public functions at the end hand out one
 * shared, read-only copy of each.
 */
#include "screens/ScreenAnimators.hpp"

#include <string>
#include <utility>
#include <vector>

#include "screens/UIManager.hpp"

namespace Vornik::QV::Screens::Animators {

namespace {

using eng::AnimatedProperty;
using eng::AnimationClip;
using eng::AnimatorController;
using eng::Vector3;
using Keys = std::vector<std::pair<float, Vector3>>;
using Mode = eng::AnimatorCondition::Mode;

constexpr float kBarBelow = -460;  // the bar body's drop below its place while it waits
constexpr float kBarSlideSeconds = 0.35f;
constexpr float kBarSettleSeconds = 0.45f;  // the slide and a breath, before the bar callbacks
constexpr float kSwapSeconds = 0.25f;

// Scales in the plane of the screen only; z stays 1.
Vector3 Uniform(float s) { return Vector3(s, s, 1); }

std::shared_ptr<AnimationClip> Clip(const char* name, float length, bool loop = false) {
  return std::make_shared<AnimationClip>(name, length, loop);
}

// A slide of the bar body from below into place, with the upgrade button showing.
std::shared_ptr<AnimationClip> BarIdle(const char* name) {
  auto clip = Clip(name, kBarSettleSeconds);
  // The bar rises past its place to 14 above it at 0.35 * 0.8 = 0.28 s and drops back to rest at
  // 0.35 s.
  clip->AddTrack(kBarBody, AnimatedProperty::LocalPosition,
                 Keys{{0, Vector3(0, kBarBelow, 0)}, {kBarSlideSeconds * 0.8f, Vector3(0, 14, 0)},
                      {kBarSlideSeconds, Vector3(0, 0, 0)}});
  // The single keys reset the two buttons: after an open upgrade panel the open button is at scale
  // 0, and a return to idle has to bring it back and put the close button away.
  clip->AddTrack(kUpgradeOpenPath, AnimatedProperty::LocalScale, Keys{{0, Uniform(1)}});
  clip->AddTrack(kUpgradeClosePath, AnimatedProperty::LocalScale, Keys{{0, Uniform(0)}});
  clip->AddEvent(kBarSettleSeconds, UIManager::kIdleAnimationEvent);
  return clip;
}

// One button shrinks away as the other grows in its place; the bar stands in place meanwhile,
// even when the swap came before the bar had settled.
std::shared_ptr<AnimationClip> Swap(const char* name, const char* shrinking, const char* growing) {
  auto clip = Clip(name, kSwapSeconds);
  clip->AddTrack(kBarBody, AnimatedProperty::LocalPosition, Keys{{0, Vector3(0, 0, 0)}});
  clip->AddTrack(shrinking, AnimatedProperty::LocalScale, Keys{{0, Uniform(1)}, {kSwapSeconds * 0.5f, Uniform(0)}});
  // The extra key at the half holds the growing button at 0 until the other has gone: one shrinks
  // from 0 to 0.125 s, the other grows from 0.125 to 0.25 s.
  clip->AddTrack(growing, AnimatedProperty::LocalScale,
                 Keys{{0, Uniform(0)}, {kSwapSeconds * 0.5f, Uniform(0)}, {kSwapSeconds, Uniform(1)}});
  return clip;
}

// The body of a panel grows in with a small overshoot.
std::shared_ptr<AnimationClip> PopIn(const char* name, const std::string& path) {
  auto clip = Clip(name, 0.35f);
  clip->AddTrack(path, AnimatedProperty::LocalScale,
                 Keys{{0, Uniform(0.4f)}, {0.22f, Uniform(1.08f)}, {0.35f, Uniform(1)}});
  return clip;
}

std::shared_ptr<AnimationClip> ShrinkAway(const char* name, const std::string& path) {
  auto clip = Clip(name, 0.25f);
  // Swells by 6% for 0.08 s before it shrinks. The last key leaves the body at scale 0, so it
  // stays unseen until another clip, such as PopIn, scales it up again.
  clip->AddTrack(path, AnimatedProperty::LocalScale, Keys{{0, Uniform(1)}, {0.08f, Uniform(1.06f)}, {0.25f, Uniform(0)}});
  return clip;
}

// Adds a transition that can be taken from any state, the target itself included, so a repeated
// trigger restarts the clip.
void Trigger(AnimatorController& c, const char* trigger, const char* to) {
  c.AddAnyStateTransition(to).When(trigger).canTransitionToSelf = true;
}

std::shared_ptr<const AnimatorController> MakeBottomBar() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "Bottom Bar";
  c->AddTrigger(UIManager::kIdlePanelTrigger);
  c->AddTrigger(UIManager::kIdleUpgradeTrigger);
  c->AddBool(UIManager::kShowUpgradeBool);
  c->AddBool(UIManager::kDisableUpgradeBool);

  // Parks the bar below its place. Only the two idle triggers lead out of this state; the upgrade
  // bools have no effect in it.
  auto waiting = Clip("Bottom Bar Waiting", 0.01f);
  waiting->AddTrack(kBarBody, AnimatedProperty::LocalPosition, Keys{{0, Vector3(0, kBarBelow, 0)}});
  c->AddState("Waiting", waiting);
  // Both idle states call the idle callback once the bar has settled (it sets the bar up while
  // the upgrade panel is off); with the upgrade panel on, the panel-open callback follows, which
  // sets it up in any case.
  c->AddState("Idle", BarIdle("Bottom Bar Idle"));
  auto withPanel = BarIdle("Bottom Bar Idle Upgrade");
  // Added after the event BarIdle has already placed at the same 0.45 s, which is the order the
  // two callbacks are meant to have.
  withPanel->AddEvent(kBarSettleSeconds, UIManager::kPanelOpenIdleAnimationEvent);
  c->AddState("Idle Upgrade", withPanel);
  // The paths swap roles between the two states: opening shrinks the open button and grows the
  // close button, and closing does the reverse.
  c->AddState("Upgrade Open", Swap("Bottom Bar Upgrade Open", kUpgradeOpenPath, kUpgradeClosePath));
  auto close = Swap("Bottom Bar Upgrade Close", kUpgradeClosePath, kUpgradeOpenPath);
  // Raised at the end of the swap, when the open button is back at full size.
  close->AddEvent(kSwapSeconds, UIManager::kPopupUpgradePanelCloseEvent);
  c->AddState("Upgrade Closed", close);

  // Taken from the same state too, so a second idle trigger never waits to fire later.
  Trigger(*c, UIManager::kIdlePanelTrigger, "Idle");
  Trigger(*c, UIManager::kIdleUpgradeTrigger, "Idle Upgrade");
  // Opening needs the show bool on and the disable bool off, and closing the exact opposite. The
  // two can't hold at once, so the bar does not flip back and forth; with both bools equal it
  // stays where it is. Whoever drives it must therefore set both.
  for (const char* from : {"Idle", "Idle Upgrade", "Upgrade Closed"})
    c->AddTransition(from, "Upgrade Open")
        .When(UIManager::kShowUpgradeBool)
        .When(UIManager::kDisableUpgradeBool, Mode::IfNot);
  c->AddTransition("Upgrade Open", "Upgrade Closed")
      .When(UIManager::kDisableUpgradeBool)
      .When(UIManager::kShowUpgradeBool, Mode::IfNot);
  return c;
}

std::shared_ptr<const AnimatorController> MakeCoinCounter() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "Coin Counter";
  c->AddTrigger(UIManager::kAddTrigger);
  c->AddState("Still");
  auto pop = Clip("Coin Counter Add", 0.3f);
  // The empty path means the animator's own object, so the counter itself swells to 1.25 and
  // returns.
  pop->AddTrack("", AnimatedProperty::LocalScale, Keys{{0, Uniform(1)}, {0.12f, Uniform(1.25f)}, {0.3f, Uniform(1)}});
  c->AddState("Add", pop);
  Trigger(*c, UIManager::kAddTrigger, "Add");
  // Goes back by itself once the clip has played through, after 0.3 s.
  c->AddTransition("Add", "Still").ExitTime(1);
  return c;
}

std::shared_ptr<const AnimatorController> MakePlusLabel() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "Plus Label";
  c->AddTrigger("Add Coin");
  auto counting = Clip("Plus Label Counting", 0.2f);
  counting->AddTrack(kPopBody, AnimatedProperty::LocalScale, Keys{{0, Uniform(0.6f)}, {0.2f, Uniform(1)}});
  c->AddState("Counting", counting);
  auto rise = Clip("Plus Label Rise", 0.8f);
  rise->AddTrack(kPopBody, AnimatedProperty::LocalPosition, Keys{{0, Vector3(0, 0, 0)}, {0.8f, Vector3(0, 110, 0)}});
  // The label is at scale 0 just as it reaches its full height of 110, so the end event comes when
  // there is nothing left to see.
  rise->AddTrack(kPopBody, AnimatedProperty::LocalScale,
                 Keys{{0, Uniform(1)}, {0.25f, Uniform(1.2f)}, {0.55f, Uniform(1)}, {0.8f, Uniform(0)}});
  rise->AddEvent(0.8f, "AnimationEND");
  c->AddState("Rise", rise);
  c->AddAnyStateTransition("Rise").When("Add Coin");
  return c;
}

std::shared_ptr<const AnimatorController> MakeLoseCard() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "Lose Screen";
  c->AddTrigger(UIManager::kGameOverTrigger);
  c->AddState("Shown");
  c->AddState("Game Over", PopIn("Lose Screen Game Over", kPopBody));
  Trigger(*c, UIManager::kGameOverTrigger, "Game Over");
  return c;
}

std::shared_ptr<const AnimatorController> MakeWinPanel() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "Win Panel";
  for (const char* t : {UIManager::kGameCompletedTrigger, UIManager::kShowBonusBoxTrigger, UIManager::kCloseTrigger,
                        UIManager::kUpgradeTrigger})
    c->AddTrigger(t);
  c->AddBool(UIManager::kIsTutorialBool);
  c->AddState("Shown");
  // The game-completed and the bonus-box triggers both lead here, so the panel makes the same
  // entrance for either.
  c->AddState("Enter", PopIn("Win Panel Enter", kPopBody));
  c->AddState("Closed", ShrinkAway("Win Panel Close", kPopBody));
  auto nod = Clip("Win Panel Upgrade", 0.4f);
  // Starts and ends at scale 1, so the nod leaves the panel as it found it.
  nod->AddTrack(kPopBody, AnimatedProperty::LocalScale,
                Keys{{0, Uniform(1)}, {0.15f, Uniform(1.1f)}, {0.3f, Uniform(0.97f)}, {0.4f, Uniform(1)}});
  c->AddState("Upgrade", nod);
  Trigger(*c, UIManager::kGameCompletedTrigger, "Enter");
  Trigger(*c, UIManager::kShowBonusBoxTrigger, "Enter");
  Trigger(*c, UIManager::kCloseTrigger, "Closed");
  Trigger(*c, UIManager::kUpgradeTrigger, "Upgrade");
  return c;
}

std::shared_ptr<const AnimatorController> MakeRewardNeedle() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "Reward Needle";
  // The zones lie side by side centred on 0, so the bar runs from -half to +half.
  const float half = kZoneWidth * kZoneCount * 0.5f;
  const float across = kNeedleSweepSeconds;
  // One loop is a sweep to the right and one back. The first and last keys are the same point, so
  // the needle does not jump when the loop starts over.
  auto sweep = Clip("Reward Needle Sweep", 2 * across, true);
  sweep->AddTrack(kNeedle, AnimatedProperty::LocalPosition,
                  Keys{{0, Vector3(-half, 0, 0)}, {across, Vector3(half, 0, 0)}, {2 * across, Vector3(-half, 0, 0)}});
  // The event times rest on the needle crossing every zone in the same time. Each event carries
  // its zone's multiplier under the name that RewardMultiplier::kZoneEvent listens for, so the two
  // strings must stay equal.
  const float perZone = across / kZoneCount;
  // Rightwards the needle enters zone z at z zone-widths from the left edge; leftwards it enters
  // zone z as it crosses the zone's right edge.
  for (int z = 0; z < kZoneCount; ++z)
    sweep->AddEvent(perZone * static_cast<float>(z), "SetMultiplierValueOnAnimationEvent", kZoneMultipliers[z]);
  // Starts one short of the last zone, because the needle turns round inside that zone and does
  // not enter it anew. With five zones, zone 3 would come one zone-time after the turn and zone 0
  // four after it.
  for (int z = kZoneCount - 2; z >= 0; --z)
    sweep->AddEvent(across + perZone * static_cast<float>(kZoneCount - 1 - z), "SetMultiplierValueOnAnimationEvent",
                    kZoneMultipliers[z]);
  c->AddState("Sweep", sweep);
  return c;
}

std::shared_ptr<const AnimatorController> MakeRatePopup() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "Rate Popup";
  c->AddTrigger(UIManager::kCloseButtonClickedTrigger);
  // The pop-in belongs to the state itself, and no trigger leads to it.
  c->AddState("Shown", PopIn("Rate Popup Shown", kPopBody));
  auto close = ShrinkAway("Rate Popup Close", kPopBody);
  c->AddState("Closed", close);
  // Can be taken from any state, and no transition leads out of Closed again.
  c->AddAnyStateTransition("Closed").When(UIManager::kCloseButtonClickedTrigger);
  return c;
}

}  // namespace

// Each controller is made once per run and shared by every scene load.
std::shared_ptr<const AnimatorController> BottomBar() {
  // A local static is built on the first call and not at program start, so it does not depend on
  // the order in which other statics are set up. The same goes for the functions below.
  static const auto c = MakeBottomBar();
  return c;
}
std::shared_ptr<const AnimatorController> CoinCounter() {
  static const auto c = MakeCoinCounter();
  return c;
}
std::shared_ptr<const AnimatorController> PlusLabel() {
  static const auto c = MakePlusLabel();
  return c;
}
std::shared_ptr<const AnimatorController> LoseCard() {
  static const auto c = MakeLoseCard();
  return c;
}
std::shared_ptr<const AnimatorController> WinPanel() {
  static const auto c = MakeWinPanel();
  return c;
}
std::shared_ptr<const AnimatorController> RewardNeedle() {
  static const auto c = MakeRewardNeedle();
  return c;
}
std::shared_ptr<const AnimatorController> RatePopup() {
  static const auto c = MakeRatePopup();
  return c;
}

}  // namespace Vornik::QV::Screens::Animators
