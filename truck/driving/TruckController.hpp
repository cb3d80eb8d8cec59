#pragma once
// A truck's clock in a fight: every frame it asks the truck's input for the throttle and
// refreshes the truck's box, every physics step it hands the throttle to the movement.
#include "engine/core/Handle.hpp"
#include "truck/driving/Truck.hpp"
#include "truck/driving/TruckBounds.hpp"
#include "truck/driving/TruckInput.hpp"
#include "truck/driving/TruckMovement.hpp"

namespace Vornik::QV::Truck {

class TruckController : public Truck {
 public:
  TruckController() { wantsLateUpdate_ = false; }
  eng::Handle<TruckInput> input;
  eng::Handle<TruckMovement> movement;
  eng::Handle<TruckBounds> boundsShape;
  bool isInverseMovement = false;  // the body push and the direction test use the negated throttle

  bool IsInverseMovement() const { return isInverseMovement; }
  TruckInput* GetInput() const { return input.Get(); }
  TruckMovement* GetMovement() const { return movement.Get(); }
  TruckBounds* GetBounds() const { return boundsShape.Get(); }
  TruckController& SetReference(TruckInput* _input);
  TruckController& SetReference(TruckMovement* _movement);
  TruckController& SetReference(TruckBounds* _bounds);
  TruckController& SetInverseMovement(bool inverse) {
    isInverseMovement = inverse;
    return *this;
  }
  void CalculateBounds();

  void Update() override;
  void FixedUpdate() override;
};

}  // namespace Vornik::QV::Truck
