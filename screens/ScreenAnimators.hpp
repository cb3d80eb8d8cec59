#pragma once
// The animator controllers of the game scene's screens, built in code. Each is a shared, read-only
// asset made once per run; the objects they move are named by the paths below, which the scene
// builders use for the children they make.
#include <memory>

#include "engine/ui/Animation.hpp"

namespace Vornik::QV::Screens::Animators {

// Children moved by the clips, from the animator's object.
inline constexpr const char* kBarBody = "Bar Body";  // the bottom bar's content, slid up into place
inline constexpr const char* kUpgradeOpenPath = "Bar Body/Buttons/Panel_Upgrade1/Upgrade Open Button";
inline constexpr const char* kUpgradeClosePath = "Bar Body/Buttons/Panel_Upgrade1/Upgrade Close Button";
inline constexpr const char* kPopBody = "Body";     // a panel's content, popped in and out
inline constexpr const char* kNeedle = "Needle";    // the reward bar's needle
inline constexpr const char* kNeedleTrack = "Zones";  // the bar the needle runs along

// The reward bar: zone centres from left to right and their multipliers, and the half-width the
// needle sweeps (canvas units).
inline constexpr int kZoneCount = 5;
inline constexpr float kZoneMultipliers[kZoneCount] = {2, 3, 5, 3, 2};
inline constexpr float kZoneWidth = 176;
inline constexpr float kNeedleSweepSeconds = 1.2f;  // one way across the bar

// The build screen's bottom bar: it waits below the screen until "Idle Panel" (upgrade panel off,
// tutorials) or "IdleUPGRADEVAR2" (upgrade panel on) slides it in; "Show Upgrade" swaps the
// upgrade button for its close button, "Disable Upgrade" swaps them back. The settle of each idle
// state calls the idle callback (the upgrade-panel idle then the panel-open one too), and the end
// of the close calls the close callback.
std::shared_ptr<const eng::AnimatorController> BottomBar();
// The top bar's coin counter: "Add" pops it.
std::shared_ptr<const eng::AnimatorController> CoinCounter();
// The "+N" label: "Add Coin" lifts it, swells it and shrinks it away, then "AnimationEND".
std::shared_ptr<const eng::AnimatorController> PlusLabel();
// The lose screen's card: "Game Over" pops it in.
std::shared_ptr<const eng::AnimatorController> LoseCard();
// A win sub-panel: "Game Completed" or "Show Bonus Box" pop its body in, "Close" shrinks it away,
// "Upgrade" gives it a nod; "Is Tutorial" is kept for the panel's buttons to read.
std::shared_ptr<const eng::AnimatorController> WinPanel();
// The reward bar's needle: a looping sweep across the zones that names each zone's multiplier
// ("SetMultiplierValueOnAnimationEvent") as the needle enters it.
std::shared_ptr<const eng::AnimatorController> RewardNeedle();
// The rating popup: "Close Button Clicked" shrinks it away.
std::shared_ptr<const eng::AnimatorController> RatePopup();

}  // namespace Vornik::QV::Screens::Animators
