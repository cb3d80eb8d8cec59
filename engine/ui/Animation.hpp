#pragma once
// Animation clips and the state-machine controller that plays them. Both are shared, read-only
// assets once built (hold them through std::shared_ptr); the Animator component (Animator.hpp)
// plays a controller on one object.
//
// A clip moves, turns and scales the animator's object or its descendants (found by a path of
// names, "" for the object itself) with one curve per axis, and carries events: at a set time
// a named handler of the animator is called, with the event's number.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/Curves.hpp"

namespace eng {

enum class AnimatedProperty { LocalPosition, LocalEulerAngles, LocalScale };

struct AnimationTrack {
  std::string path;  // "" for the animator's own object, "a/b" for a descendant
  AnimatedProperty property = AnimatedProperty::LocalPosition;
  AnimationCurve x, y, z;
  Vector3 Evaluate(float time) const { return {x.Evaluate(time), y.Evaluate(time), z.Evaluate(time)}; }
};

struct AnimationEvent {
  float time = 0;
  std::string function;
  float floatParameter = 0;  // passed to handlers that take a number
};

class AnimationClip {
 public:
  explicit AnimationClip(std::string name = "New Animation", float length = 1, bool loop = false);

  std::string name;
  bool loop;

  float length() const { return length_; }
  void SetLength(float seconds);

  // Keys at (time, value) with straight lines between them, for one property of one object.
  AnimationTrack& AddTrack(std::string path, AnimatedProperty property,
                           const std::vector<std::pair<float, Vector3>>& keys);
  AnimationTrack& AddTrack(AnimationTrack track);
  const std::vector<AnimationTrack>& tracks() const { return tracks_; }

  void AddEvent(float time, std::string function, float floatParameter = 0);
  const std::vector<AnimationEvent>& events() const { return events_; }  // sorted by time

 private:
  float length_;
  std::vector<AnimationTrack> tracks_;
  std::vector<AnimationEvent> events_;
};

enum class AnimatorParameterType { Float, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultFloat = 0;
  bool defaultBool = false;
};

struct AnimatorCondition {
  // If / IfNot test a bool (If also a trigger); Greater / Less compare a float with threshold.
  enum class Mode { If, IfNot, Greater, Less };
  Mode mode = Mode::If;
  std::string parameter;
  float threshold = 0;
};

struct AnimatorTransition {
  std::string from;  // "" for any state
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold; triggers used are reset
  bool hasExitTime = false;
  float exitTime = 1;  // share of the source state's clip (loops counted) before it may leave
  bool canTransitionToSelf = false;  // any-state transitions only

  AnimatorTransition& When(std::string parameter, AnimatorCondition::Mode mode = AnimatorCondition::Mode::If,
                           float threshold = 0);
  AnimatorTransition& ExitTime(float share);
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // none: the state only waits
  float speed = 1;
  std::string speedParameter;  // a float parameter multiplying speed, when set
};

// States switch at once (no blending between clips).
class AnimatorController {
 public:
  std::string name;

  // The first state added is the default one until SetDefaultState.
  AnimatorState& AddState(std::string name, std::shared_ptr<const AnimationClip> clip = nullptr);
  void SetDefaultState(std::string name);
  const std::string& defaultState() const { return default_; }
  const AnimatorState* FindState(const std::string& name) const;
  const std::vector<AnimatorState>& states() const { return states_; }

  void AddParameter(std::string name, AnimatorParameterType type);
  void AddFloat(std::string name, float defaultValue = 0);
  void AddBool(std::string name, bool defaultValue = false);
  void AddTrigger(std::string name) { AddParameter(std::move(name), AnimatorParameterType::Trigger); }
  const AnimatorParameter* FindParameter(const std::string& name) const;
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }

  AnimatorTransition& AddTransition(std::string from, std::string to);
  AnimatorTransition& AddAnyStateTransition(std::string to) { return AddTransition("", std::move(to)); }
  const std::vector<AnimatorTransition>& transitions() const { return transitions_; }

 private:
  std::vector<AnimatorState> states_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorTransition> transitions_;
  std::string default_;
};

}  // namespace eng
