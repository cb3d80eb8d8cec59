#pragma once
// Lines the build screen's camera up with the interface: the camera slides up or down so that the
// bottom of the build grid (world height 0) stands just above the build panel, whatever the
// screen's height, the banner band or the safe area make of the panel's place. One is kept across
// scene loads; it holds no scene object of its own, and finds the camera, the anchors and the
// main camera again on every call.
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"

namespace eng::ui {
class Canvas;
}

class CameraAdaptiveOffset : public eng::Component {
 public:
  CameraAdaptiveOffset() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  static constexpr float kTallOffset = 20;
  // The wait before the anchor is read, so the real camera has taken the reset position.
  static constexpr double kSettleSeconds = 0.01;

  // Screen pixels between the build panel's top edge and the grid's bottom.
  eng::Vector3 offsetToBuildPanel{0, 50, 0};
  eng::Vector3 cameraPositionOnStart;
  // The canvas whose height tells a tall screen; the screen's pixels without one.
  eng::Handle<eng::ui::Canvas> canvas;

  static CameraAdaptiveOffset* Instance() { return instance_.Get(); }

  // Realigns the build camera, with the tutorial's anchor or the build panel's: a routine that puts
  // the camera back at its start height, lets it settle, then lowers it by the world height found
  // under the anchor. Nothing happens without a game manager (the loading scene) or an instance.
  static void SetCameraOffsetByUI(bool isTutorial);

  void Awake() override;

 private:
  eng::Routine OffsetRoutine(bool isTutorial);
  eng::RoutineHandle routine_;
  static inline eng::Handle<CameraAdaptiveOffset> instance_;
};
