#pragma once
// The animated robot boss: it does not drive, its parts stay where its animation holds them. For
// now it carries what the enemy side wires up when it builds the boss and takes its joined parts
// down with its body; its animation and charging pauses come with the boss itself.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "opponents/IBoss.hpp"
#include "truck/TruckController.hpp"
#include "truck/WheelController.hpp"

class Boss2 : public eng::Component, public IBoss {
 public:
  Boss2() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  eng::Handle<Vornik::QV::Truck::TruckController> truckController;
  eng::Handle<GameItem> bossBody;
  SharedGameItemList allConnectedItems = std::make_shared<GameItemList>();

  GameItem* GetBody() const override { return bossBody.Get(); }
  Vornik::QV::Truck::TruckController* GetTruckController() const override { return truckController.Get(); }
  const SharedGameItemList& GetallConnectedItems() const override { return allConnectedItems; }
  // It has no wheels.
  const std::vector<eng::Handle<Vornik::QV::Truck::WheelController>>& GetWheelControllers() const override {
    return noWheels_;
  }
  void Die() override;

  // The fight has started: the boss's animation begins.
  void Play();
  // The reset-parts button: the animation goes back to its first pose (nothing to put back until
  // the boss animates).
  void ResetAnimation() {}

 private:
  std::vector<eng::Handle<Vornik::QV::Truck::WheelController>> noWheels_;
};
