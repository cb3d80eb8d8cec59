#pragma once
// The Animator component plays an AnimatorController on its object: it keeps the parameter
// values, switches states by the controller's transitions, samples the current state's clip onto
// the object and its descendants, and calls the handlers of the clip's events as their times pass.
//
// Animators advance once a frame after the components' Update (the OnUpdate slot), on scaled
// time unless their update mode is Unscaled, by the frame time x speed x the state's speed.
//
// Events: the game's components say which of their methods an event name calls, in Awake:
//     GetComponent<Animator>()->AddEventHandler(this, "On_Animation_Completed", [this] { Done(); });
//     animator->AddEventHandler(this, "SetMultiplier", [this](float v) { multiplier_ = v; });
// Handlers end with their owner. An event nobody handles is logged once per name.
// ScriptedAnimationEvents fires events on a timetable, for tests and for states without clips.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/Animation.hpp"

namespace eng {

enum class AnimatorUpdateMode { Normal, Unscaled };

class Animator : public Component {
 public:
  Animator();
  explicit Animator(std::shared_ptr<const AnimatorController> controller);

  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
  // Parameters go back to their defaults and the default state starts on the next advance.
  void SetController(std::shared_ptr<const AnimatorController> controller);

  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  // Parameters: an unknown name, or a name of another type, is logged and ignored (reads 0/false).
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetTrigger(const std::string& name);  // stays set until a transition uses it
  void ResetTrigger(const std::string& name);
  bool HasParameter(const std::string& name) const;

  // Starts a state at once, at a share of its clip.
  void Play(const std::string& state, float normalizedTime = 0);
  const std::string& currentState() const { return state_; }
  bool IsInState(const std::string& state) const { return state_ == state; }
  // Seconds into the current state, and its share of the clip (loops counted: 2.5 is half-way
  // through the third pass).
  float stateTime() const { return time_; }
  float normalizedTime() const;

  void AddEventHandler(Component* owner, const std::string& function, std::function<void()> handler);
  void AddEventHandler(Component* owner, const std::string& function, std::function<void(float)> handler);
  void RemoveEventHandlers(const Component* owner);
  // Calls the handlers of `function` now, as an event of a clip would.
  void FireEvent(const std::string& function, float floatParameter = 0);

  // One advance by `dt` seconds of the animator's time (before speed). The frame calls it.
  void Advance(float dt);

  void OnEnable() override;

 private:
  struct Handler {
    Handle<Component> owner;
    std::function<void()> plain;
    std::function<void(float)> withNumber;
  };
  struct Bound {
    Handle<Object> object;
    Transform* transform = nullptr;
  };
  const AnimatorParameter* Param(const std::string& name, AnimatorParameterType type, bool reading) const;
  void Enter(const AnimatorState* state, float time);
  bool TakeTransition();
  bool ConditionsHold(const AnimatorTransition& t) const;
  void FireEvents(float from, float to, bool includeFrom);
  void Sample();
  Transform* Resolve(const std::string& path);

  std::shared_ptr<const AnimatorController> controller_;
  float speed_ = 1;
  std::map<std::string, float> floats_;
  std::map<std::string, bool> bools_;  // bools and triggers
  std::string state_;
  const AnimatorState* current_ = nullptr;
  float time_ = 0;
  bool entered_ = false;
  bool fireFromStart_ = false;
  unsigned long long entries_ = 0;  // states entered so far, so a walk of events sees a re-entry
  std::multimap<std::string, Handler> handlers_;
  std::map<std::string, Bound> bound_;
  std::vector<std::string> unhandledLogged_;
};

// Fires animation events on the Animator of its object at set seconds after it is enabled (or
// restarted), on the Animator's time scale. For tests, and for screens whose clips are not there.
class ScriptedAnimationEvents : public Component {
 public:
  struct Entry {
    float time = 0;
    std::string function;
    float floatParameter = 0;
  };
  void Add(float time, std::string function, float floatParameter = 0);
  void Restart();
  bool finished() const { return next_ >= entries_.size(); }

  void OnEnable() override { Restart(); }
  void Update() override;

 private:
  std::vector<Entry> entries_;  // sorted by time
  size_t next_ = 0;
  float elapsed_ = 0;
};

}  // namespace eng
