#pragma once
// A launch pad of the stage. Charged (green), it throws the body part of a truck that touches it
// in a fight straight up at the touching point, plays its launch clip and turns grey; it charges
// again coolDown seconds after the clip's end event. A truck is touched through its parts and its
// wheels, solid on the pad or inside the trigger over it; the push always goes to that side's
// body, each body at most once per charge.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "opponents/TrapBase.hpp"

namespace eng {
class Animator;
class Collider;
class MeshRenderer;
class Rigidbody;
struct Collision;
}  // namespace eng

class Spring final : public TrapBase {
 public:
  static constexpr const char* kLaunchTrigger = "Spring";
  static constexpr const char* kLaunchEndEvent = "OnSpringAnimation_Completed";
  // How long after a launch the spring stays charged, so both trucks on it can still be thrown.
  static constexpr float kDischargeDelay = 0.1f;

  float springPower = 300;  // upward force per unit of the body's mass, for one physics step
  float coolDown = 3;       // s from the clip's end to charged
  bool isSpringActive = false;
  bool isSpringDeactivateRun = false;
  eng::Handle<eng::Animator> anim;                    // its trigger "Spring" plays the launch
  eng::Handle<eng::MeshRenderer> animGraphM_Renderer;  // the pad, its own material showing the state
  eng::Color activeColor{0, 1, 0, 1};
  eng::Color passiveColor{0.5f, 0.5f, 0.5f, 1};
  std::vector<eng::Handle<eng::Rigidbody>> throwedBodies;  // pushed since the last charge

  // The launch clip's end event: the charge begins.
  void OnSpringAnimation_Completed();

  void Start() override;
  void OnCollisionStay(const eng::Collision& collision) override;
  void OnTriggerStay(eng::Collider* other) override;

 private:
  void UpdateAnimGraphRendererMatColor();
  eng::Routine ActivateSpringRoutine();
  eng::Routine DeactivateSpringRoutine();
  void TryApplyForceToBody(const eng::Object& touching, eng::Vector3 point);
  // False when the body was already thrown since the last charge.
  bool ForceToTargetBody(eng::Rigidbody& body, eng::Vector3 point);
  void DeactivateSpring();

  bool eventHooked_ = false;
  eng::RoutineHandle charge_;
};
