#pragma once
// An eased rotation player for a turning piece of a part: a list of steps, each turning the
// piece's local rotation by a fixed amount over its own time, with its own ease and rotate mode,
// always from the same start angle (fixed the first time the step plays, from the part's own
// local rotation turned by rotationOffset, plus the step's start angle).
//
// Standing alone (the long saw's arm) it waits until the fight is live and then plays its steps
// one after another without end. Driven by another behaviour (the blazer's cutters,
// dontPlayOnStart), it plays the current step once per request and reports its end. A list
// with no steps plays nothing and says so once.
//
// Its steps can be slowed and put back to normal speed. When its rotation is disabled it can let
// the piece hang on a spring hinge of its own, which a HingeJointRotationCalculator keeps pointing
// down, until the next step plays.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/physics/Joint.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Tween.hpp"
#include "truck/parts/GameItem.hpp"
#include "weapons/saw/HingeJointRotationCalculator.hpp"

class LongSawEasing : public eng::Component {
 public:
  // One step: a tween of the local rotation from a fixed start angle by addValue.
  struct RotateEaseSystem {
    float rotateDuration = 1;  // seconds
    eng::Ease rotateEaseType = eng::Ease::Unset;
    eng::RotateMode rotateMode = eng::RotateMode::Fast;
    eng::Vector3 startEuler{};          // degrees, added to the player's base angle
    eng::Vector3 addValue{0, 0, 360};   // degrees turned by the step
    eng::Vector3 _startEuler{};         // the fixed start angle
    bool isStartEulerSetted = false;
    eng::Tween tween;

    // Jumps the transform to the fixed start angle and tweens it by addValue; then onCompleted.
    void PlayRotation(eng::Transform* transform, std::function<void()> onCompleted);
    // Fixes the start angle as startEuler + direction, unless it is fixed already.
    void AddDirectionToStartEuler(eng::Vector3 direction);
    // Jumps the running tween to its end, without its completion.
    void CompleteRotation();
    // Stops the running tween where it stands.
    void TryDisableRotation();
    void SetTweenTimeScale(float scale);
  };

  eng::Handle<GameItem> gameItem;  // the part that carries the piece
  std::vector<RotateEaseSystem> rotateEaseSystems;
  int currentRotationIndex = 0;
  eng::RoutineHandle rotationPlayCoroutine;
  eng::Vector3 rotationOffset{};  // degrees; turns the part's local rotation for the base angle
  eng::Vector3 resultEulerAngle{};
  float slowDownTimeValue = 0.5f;
  float normalTimeValue = 1;
  float springValue = 20;
  float damperValue = 0;
  eng::Quaternion targetRotation = eng::Quaternion::identity();
  bool dontCreateHangePhysics = false;
  bool dontPlayOnStart = false;
  eng::JointSpring hangeJointSpring;
  eng::Handle<eng::Rigidbody> hangRB;
  eng::Handle<eng::HingeJoint> hangeHingJoint;
  std::unique_ptr<Vornik::Utils::HingeJointRotationCalculator> jointRotationCalculator;

  // The current step, then the next, without end.
  void PlayRotation();
  // The current step once, then onCompleted; the index stays. False when there is no step to
  // play (onCompleted never comes).
  bool PlayRotation(std::function<void()> onCompleted);
  // Every step's tween jumps to its end, without completions.
  void StopRotation();
  // Every step's tween stops where it stands; then the piece hangs, unless dontCreateHangePhysics.
  void DisableRotation();
  void SetTimeToSlow();
  void SetTimeToNormal();

  bool IsHanging() const { return hangRB && hangeHingJoint; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Plays the current step with the given completion; false (logged once) with no steps.
  bool PlayCurrentStep(std::function<void()> onCompleted);
  void CreateHangPhysics();
  void RemoveHangPhysics();
  eng::Routine PlayWhenTheFightIsLive();

  bool saidNoSteps_ = false;
};
