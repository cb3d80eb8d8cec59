#pragma once
// One thorn wall at an end of the stage. For now it only keeps whether its run has been started
// and whether it is closing in; the opening, the closing in and the screen indicators come with the
// hazards.
#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "engine/physics/Rigidbody.hpp"

class ThornController : public eng::Component {
 public:
  ThornController() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  eng::Handle<eng::Rigidbody> RB;
  bool IsMove = false;              // the wall is closing in
  bool isThornsActiveTimer = false;  // its run (open, wait, close in) has started

  void Play() { isThornsActiveTimer = true; }
  // The screen indicators switch to their disabled look; the run is off.
  void DisableOnUI() {
    isThornsActiveTimer = false;
    IsMove = false;
  }
};
