#pragma once
// One thorn wall at an end of the stage. Closed it stands still with its kill thorns drawn in;
// started, it counts to opening, slides the thorns out, counts again and closes in on its
// partner wall until the two nearly meet. One wall of a pair also drives the fight screen's
// countdown images; the screen's thorn indicator follows the wall's steps.
#include <functional>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"

class ThornController : public eng::Component {
 public:
  ThornController() { wantsLateUpdate_ = false; }

  static constexpr const char* kEnableKillThornsTrigger = "Enable Kill Thorns";

  std::vector<eng::Handle<eng::MeshRenderer>> skullRenderers;  // turn red when the thorns open
  eng::Handle<eng::Rigidbody> RB;
  float Force = 0;            // speed factor: velocity = Direction x Force x physics step (units/s)
  eng::Vector3 Direction;     // the way the wall closes in
  bool IsMove = false;        // the wall is closing in
  eng::Handle<eng::Object> KillThornTransform;  // the sliding kill thorns
  eng::Handle<eng::Collider> KillThornCollider;  // their damage collider
  eng::Vector3 OpenPosition, ClosePosition;      // the kill thorns' local positions, out and in
  float WaitingForOpen = 10;      // seconds from the start to the opening
  float OpenDuration = 0.5f;      // seconds the thorns take to slide out
  float WaitingForMovement = 10;  // seconds from the opening to the closing in
  eng::Handle<eng::Object> PartnerThorn;  // the opposite wall; none: this wall never stops
  float StopDistance = 3;                 // units to the partner at which the wall stops
  float thornPerDistance = 20;            // wall travel (units) that the indicator's slide stands for

  // The fight screen's thorn indicator (all optional).
  eng::Handle<eng::Animator> uiThornAnim;
  eng::Handle<eng::ui::RectTransform> activeThornLeft, activeThornRigth;
  float thornLeftTargetXPos = -60, thornRightTargetXPos = 60;
  std::vector<eng::Handle<eng::Object>> idleThornsUI, deactiveThornsUI;
  eng::Handle<eng::ui::Image> LeftThornTimerIcon, RightThornTimerIcon;  // countdown to opening
  eng::Handle<eng::ui::Image> LeftThornTimerPath, RightThornTimerPath;  // countdown to moving
  bool ThisThornIsTimer = false;  // this wall drives the countdown images (one wall of a pair)
  float timerForThornIcons = 0, timerForThornPath = 0;
  bool isThornsActiveTimer = false, isThornsReachedCenter = false;
  bool isTimerEnabled = true;

  static constexpr float kKillThornsMass = 500;

  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnDisable() override;

  // Starts the run: the opening after WaitingForOpen seconds of game time. A wall taken out of the
  // scene does not run, and the end of the fight or the wall's removal drops its pending step.
  void Play();
  // Slides the kill thorns out and arms their collider; onCompleted when they are out.
  void EnableKillThorns(std::function<void()> onCompleted);
  // The screen indicator shows its disabled look.
  void DisableOnUI();

 private:
  void OnThornsOpened();
  void StartMoving();
  void DropPendingStep();

  eng::RoutineHandle pendingStep_;  // the delayed opening or closing in, run on the game manager
};
