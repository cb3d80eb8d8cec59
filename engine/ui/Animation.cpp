/*
 * Builds the data that an Animator plays: clips made of curves and timed events, and controllers
 * made of states, parameters and transitions. The adding methods keep what playback relies on,
 * such as events in time order, a clip at least as long as a track just added, and unique state
 * and parameter names. States and transitions refer to each other by name, and those names are not
 * checked here. References returned by the adding methods point into vectors, so finish with one
 * before adding another element of the same kind.
 */
#include "engine/ui/Animation.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"

namespace eng {

namespace {

// Straight lines between keys: each key's tangents point at its neighbours.
AnimationCurve LinearCurve(const std::vector<std::pair<float, Vector3>>& keys, int axis) {
  std::vector<Keyframe> out;
  out.reserve(keys.size());
  for (const auto& [time, value] : keys) out.push_back({time, value[axis], 0, 0});
  // Slopes are taken between neighbours in the list, so the keys must be in time order first;
  // callers may pass them in any order.
  std::sort(out.begin(), out.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  for (size_t i = 0; i + 1 < out.size(); ++i) {
    const float dt = out[i + 1].time - out[i].time;
    // Keys (0, 0) and (0.5, 10) give a slope of 20 on both facing tangents. Two keys at the same
    // time get 0 instead of a division by zero.
    const float slope = dt > 0 ? (out[i + 1].value - out[i].value) / dt : 0.0f;
    out[i].outTangent = slope;
    out[i + 1].inTangent = slope;
  }
  return AnimationCurve(std::move(out));
}

}  // namespace

AnimationClip::AnimationClip(std::string n, float length, bool l) : name(std::move(n)), loop(l), length_(0) {
  SetLength(length);
}

void AnimationClip::SetLength(float seconds) {
  // Negative, infinite and NaN lengths all become 0.
  length_ = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
}

AnimationTrack& AnimationClip::AddTrack(std::string path, AnimatedProperty property,
                                        const std::vector<std::pair<float, Vector3>>& keys) {
  AnimationTrack t;
  t.path = std::move(path);
  t.property = property;
  t.x = LinearCurve(keys, 0);
  t.y = LinearCurve(keys, 1);
  t.z = LinearCurve(keys, 2);
  return AddTrack(std::move(t));
}

AnimationTrack& AnimationClip::AddTrack(AnimationTrack track) {
  // A track can only lengthen the clip: a last key at 2.5 stretches a clip of length 1 to 2.5,
  // while one at 0.5 leaves it at 1. Empty curves are passed over because they have no last key to
  // read.
  for (const AnimationCurve* c : {&track.x, &track.y, &track.z})
    if (c->length() > 0) length_ = std::max(length_, c->keys().back().time);
  tracks_.push_back(std::move(track));
  return tracks_.back();
}

void AnimationClip::AddEvent(float time, std::string function, float floatParameter) {
  AnimationEvent e{std::max(0.0f, time), std::move(function), floatParameter};
  // Inserting after events of equal time keeps those in the order they were added, which is also
  // the order they fire in.
  auto at = std::upper_bound(events_.begin(), events_.end(), e.time,
                             [](float t, const AnimationEvent& x) { return t < x.time; });
  events_.insert(at, std::move(e));
}

AnimatorTransition& AnimatorTransition::When(std::string parameter, AnimatorCondition::Mode mode, float threshold) {
  conditions.push_back({mode, std::move(parameter), threshold});
  return *this;
}

AnimatorTransition& AnimatorTransition::ExitTime(float share) {
  hasExitTime = true;
  exitTime = std::max(0.0f, share);
  return *this;
}

AnimatorState& AnimatorController::AddState(std::string stateName, std::shared_ptr<const AnimationClip> clip) {
  if (default_.empty()) default_ = stateName;
  for (auto& s : states_)
    if (s.name == stateName) {
      Log::Warning("Animator controller \"" + name + "\" already has a state \"" + stateName + "\"; replaced");
      // Replacing in place keeps the state's position, but resets its speed and speed parameter to
      // their defaults.
      s = AnimatorState{};
      s.name = stateName;
      s.clip = std::move(clip);
      return s;
    }
  AnimatorState state;
  state.name = std::move(stateName);
  state.clip = std::move(clip);
  states_.push_back(std::move(state));
  return states_.back();
}

void AnimatorController::SetDefaultState(std::string stateName) { default_ = std::move(stateName); }

const AnimatorState* AnimatorController::FindState(const std::string& stateName) const {
  for (const auto& s : states_)
    if (s.name == stateName) return &s;
  return nullptr;
}

void AnimatorController::AddParameter(std::string paramName, AnimatorParameterType type) {
  for (auto& p : parameters_)
    if (p.name == paramName) {
      // Adding a known name again changes only its type; the stored default values stay.
      p.type = type;
      return;
    }
  parameters_.push_back({std::move(paramName), type});
}

void AnimatorController::AddFloat(std::string paramName, float defaultValue) {
  AddParameter(paramName, AnimatorParameterType::Float);
  for (auto& p : parameters_)
    if (p.name == paramName) p.defaultFloat = defaultValue;
}

void AnimatorController::AddBool(std::string paramName, bool defaultValue) {
  AddParameter(paramName, AnimatorParameterType::Bool);
  for (auto& p : parameters_)
    if (p.name == paramName) p.defaultBool = defaultValue;
}

const AnimatorParameter* AnimatorController::FindParameter(const std::string& paramName) const {
  for (const auto& p : parameters_)
    if (p.name == paramName) return &p;
  return nullptr;
}

// The order of adding is a priority: among transitions of the same group, any-state or from a
// named state, the animator takes the first that qualifies.
AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
  AnimatorTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  transitions_.push_back(std::move(t));
  return transitions_.back();
}

}  // namespace eng
