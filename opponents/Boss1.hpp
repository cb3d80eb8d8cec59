#pragma once
// The robot boss that drives like a truck. For now it carries what the enemy side wires up when
// it builds the boss and takes its joined parts down with its body; its attack and charge phases
// come with the boss itself.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "opponents/IBoss.hpp"
#include "truck/TruckController.hpp"
#include "truck/WheelController.hpp"

class Boss1 : public eng::Component, public IBoss {
 public:
  Boss1() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  eng::Handle<Vornik::QV::Truck::TruckController> truckController;
  eng::Handle<GameItem> bossBody;
  SharedGameItemList allConnectedItems = std::make_shared<GameItemList>();
  std::vector<eng::Handle<Vornik::QV::Truck::WheelController>> wheelControllers;

  GameItem* GetBody() const override { return bossBody.Get(); }
  Vornik::QV::Truck::TruckController* GetTruckController() const override { return truckController.Get(); }
  const SharedGameItemList& GetallConnectedItems() const override { return allConnectedItems; }
  const std::vector<eng::Handle<Vornik::QV::Truck::WheelController>>& GetWheelControllers() const override {
    return wheelControllers;
  }
  void Die() override;

  // The fight has started: the boss begins its phases.
  void Play();
};
