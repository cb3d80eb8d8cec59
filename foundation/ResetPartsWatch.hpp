#pragma once
// The stuck-truck watch of a fight, on the game manager's object. Five seconds after it starts
// (at the fight start, on every hit on a part and after a reset) a player truck whose body has
// not crossed more than 1.5 units along the stage gets the reset-parts button over its body; the
// button goes again once the truck drives off. A truck lying on its side or roof is stuck however
// it rocks or crawls there, so it gets the button too and keeps it until it stands again. Thorn
// walls closing in end the watch, and pressing the button puts every part back to its pose at
// the fight start.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"

namespace Vornik {

class GameManager;

class ResetPartsWatch : public eng::Component {
 public:
  static constexpr double kCycleSeconds = 5;      // game time from a start of the watch to its look
  static constexpr double kSampleInterval = 0.5;  // game time between two samples of the body
  static constexpr int kMaxSamplesPerRun = 3600;
  static constexpr float kStillSpread = 1.5f;  // x-extremes at most this far apart: the truck has not moved
  static constexpr float kMovingSpeed = 1.5f;  // body speed (units/s) from which the truck is moving
  // A body turned further than this from upright lies on its side or roof.
  static constexpr float kTippedOverDegrees = 45;

  ResetPartsWatch() { wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  eng::Handle<GameManager> game;  // whose fight is watched

  // The body's positions sampled in the running sampling run.
  const std::vector<eng::Vector3>& PlayerPositions() const { return playerPositions_; }
  // The 5 s look is pending.
  bool IsWatching() const { return resetButtonRoutine_.IsRunning(); }

  // The watch starts over: the 5 s look and the position samples.
  void Restart();
  // The watch ends and the button hides: there is nothing left to reset.
  void Stop();
  // The button's press: in a live fight every part goes back to its begin pose and the watch
  // starts over; in every case the button hides.
  void ResetParts();

  // Keeps the shown button over the player's body.
  void Update() override;

 private:
  eng::Routine ShowResetItemsButtonRoutine();
  eng::Routine PlayerPositionSamplingRoutine();
  eng::Routine PlayerMovedCheckRoutine();
  void RestartPositionSampling();
  bool FightLive() const;
  bool PlayerTruckTippedOver() const;
  // Distance between the samples of largest and smallest x; negative without samples.
  float SampledXSpread() const;
  static void SetButtonActive(bool active);

  std::vector<eng::Vector3> playerPositions_;
  eng::RoutineHandle resetButtonRoutine_;
  eng::RoutineHandle positionSamplingRoutine_;
  eng::RoutineHandle positionCheckRoutine_;
};

}  // namespace Vornik
