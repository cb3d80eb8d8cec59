#pragma once
// A track's tread: which side it drives for, so its tread runs the right way round.
#include "engine/core/Object.hpp"
#include "truck/parts/GameItemTypes.hpp"

class TrackWheelController : public eng::Component {
 public:
  TrackWheelController() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  PlayerType playerType = PlayerType::Player;

  void Setup(PlayerType side) { playerType = side; }
};
