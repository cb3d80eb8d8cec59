#pragma once
// What steers a truck: the player's joystick, or the enemy's own driving rules. The controller
// asks it for this frame's throttle.
#include "engine/core/Object.hpp"

namespace Vornik::QV::Truck {

class TruckInput : public eng::Component {
 public:
  TruckInput() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }
  bool IsInputDisable = false;  // while set the input reads 0
  float horizontalInput = 0;    // -1..1, the throttle of the current frame
  float GetHorizontalInputAxis() const { return horizontalInput; }
  void Disable() { IsInputDisable = true; }
  void Enable() { IsInputDisable = false; }
  // The joystick's horizontal value; 0 while disabled or without a joystick.
  virtual void Run();
};

// The enemy's driving: a timed random throttle that depends on where the two bodies stand, on the
// remote aggressiveness and on the level.
class TruckInputAI : public TruckInput {
 public:
  bool useManual = false;    // only measures the distance to the player; the throttle stays
  float inputChangeTime = 0;  // game time until which the current throttle is held
  float bodyDistanceBetweenOpponent = 0;

  static constexpr float kDefaultAggressiveness = 0.2f;
  // The remote aggressiveness held to [0, 1], so the ranges it bounds stay ordered and within
  // the throttle's span; the default without a remote record.
  static float Aggressiveness();

  void Run() override;
};

}  // namespace Vornik::QV::Truck
