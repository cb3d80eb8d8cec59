#pragma once
// The components on a truck object: the controller (the truck's clock in a fight), its input
// (the joystick for the player, the enemy's own driving), its movement and its bounds. Their
// per-frame and per-step work comes with driving; here they are wired by the truck record.
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "truck/Truck.hpp"
#include "truck/TruckShape.hpp"

namespace Vornik::QV::Truck {

class TruckInput : public eng::Component {
 public:
  TruckInput() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }
  bool IsInputDisable = false;  // while set the input reads 0
  float horizontalInput = 0;    // -1..1
  float GetHorizontalInputAxis() const { return IsInputDisable ? 0 : horizontalInput; }
  void Disable() { IsInputDisable = true; }
  void Enable() { IsInputDisable = false; }
  virtual void Run() {}
};

class TruckInputAI : public TruckInput {
 public:
  bool useManual = false;
  float inputChangeTime = 0;
  float bodyDistanceBetweenOpponent = 0;
};

class TruckMovement : public Truck {
 public:
  TruckMovement() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }
  eng::Handle<TruckShape> truckShape;
};

class TruckBounds : public Truck {
 public:
  TruckBounds() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }
  eng::Bounds bounds;
};

class TruckController : public Truck {
 public:
  TruckController() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }
  eng::Handle<TruckInput> input;
  eng::Handle<TruckMovement> movement;
  eng::Handle<TruckBounds> boundsShape;
  bool isInverseMovement = false;

  bool IsInverseMovement() const { return isInverseMovement; }
  TruckInput* GetInput() const { return input.Get(); }
  TruckMovement* GetMovement() const { return movement.Get(); }
  TruckBounds* GetBounds() const { return boundsShape.Get(); }
  void SetInverseMovement(bool inverse) { isInverseMovement = inverse; }
};

}  // namespace Vornik::QV::Truck
