/*
 * Plays controllers: one shared runner calls Advance on each enabled animator of the current
 * world, and Advance picks the state, takes at most one transition, moves the clock, fires the
 * events passed and then writes the pose. Parameter setters only store values, which the next
 * Advance reads. Event handlers may run any code, including entering a state, swapping the
 * controller or destroying the object, so the entry counter, the handles and IsAlive are checked
 * after them. ScriptedAnimationEvents keeps a clock of its own and fires through the same
 * handlers.
 */
#include "engine/ui/Animator.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"

namespace eng {

namespace {

// Advances every enabled animator of the current World once a frame, after Update.
class AnimatorRunner : public FrameModule {
 public:
  void OnUpdate() override {
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    // Handlers run inside Advance and may enable other animators, which appends to the list.
    // Walking a copy keeps the iteration valid, and an animator added this way is first advanced
    // in the next frame.
    auto snapshot = animators;
    for (auto& h : snapshot) {
      Animator* a = h.Get();
      if (!a || !a->isActiveAndEnabled() || &a->gameObject()->world() != World::CurrentOrNull()) continue;
      a->Advance(a->updateMode == AnimatorUpdateMode::Unscaled ? unscaled : scaled);
    }
    // Disabled animators are dropped here as well as dead ones; OnEnable puts them back.
    std::erase_if(animators, [](const Handle<Animator>& h) { return !h || !h->isActiveAndEnabled(); });
  }
  std::vector<Handle<Animator>> animators;
};

AnimatorRunner& Runner() {
  static AnimatorRunner runner;
  return runner;
}

}  // namespace

// The per-component callbacks are off because the runner does the advancing.
Animator::Animator() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

Animator::Animator(std::shared_ptr<const AnimatorController> controller) : Animator() {
  SetController(std::move(controller));
}

void Animator::OnEnable() {
  World& world = gameObject()->world();
  world.AddModule(&Runner());
  auto& list = Runner().animators;
  // An animator switched off and on again before the runner has cleaned up is still listed; a
  // second entry would advance it twice a frame.
  if (std::none_of(list.begin(), list.end(), [this](const Handle<Animator>& h) { return h.Get() == this; }))
    list.emplace_back(this);
}

// Drops all playback state and copies the parameter defaults, so values set under the previous
// controller are lost. No state is entered here; the next Advance enters the default one.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  floats_.clear();
  bools_.clear();
  state_.clear();
  current_ = nullptr;
  time_ = 0;
  entered_ = false;
  ++entries_;  // a walk of the old controller's events stops here
  if (!controller_) return;
  for (const auto& p : controller_->parameters()) {
    if (p.type == AnimatorParameterType::Float) floats_[p.name] = p.defaultFloat;
    else bools_[p.name] = p.type == AnimatorParameterType::Bool && p.defaultBool;
  }
}

// Checks name and type for the accessors and warns on a mismatch. Only reading lets a trigger pass
// as a bool: GetBool works on a trigger, while SetBool on one is refused.
const AnimatorParameter* Animator::Param(const std::string& name, AnimatorParameterType type, bool reading) const {
  const AnimatorParameter* p = controller_ ? controller_->FindParameter(name) : nullptr;
  // A trigger reads like a bool.
  const bool fits = p && (p->type == type || (reading && type == AnimatorParameterType::Bool &&
                                              p->type == AnimatorParameterType::Trigger));
  if (!fits) {
    Log::Warning("Animator on \"" + (gameObject() ? gameObject()->name : std::string("?")) + "\": parameter \"" + name +
                 "\" does not exist as a " +
                 (type == AnimatorParameterType::Float ? "float" : type == AnimatorParameterType::Bool ? "bool" : "trigger"));
    return nullptr;
  }
  return p;
}

void Animator::SetBool(const std::string& name, bool value) {
  if (Param(name, AnimatorParameterType::Bool, false)) bools_[name] = value;
}
bool Animator::GetBool(const std::string& name) const {
  if (!Param(name, AnimatorParameterType::Bool, true)) return false;
  auto it = bools_.find(name);
  // The entry is missing when the parameter joined the controller after SetController copied the
  // defaults; it then reads as false.
  return it != bools_.end() && it->second;
}
void Animator::SetFloat(const std::string& name, float value) {
  if (Param(name, AnimatorParameterType::Float, false)) floats_[name] = value;
}
float Animator::GetFloat(const std::string& name) const {
  if (!Param(name, AnimatorParameterType::Float, true)) return 0;
  auto it = floats_.find(name);
  return it != floats_.end() ? it->second : 0.0f;
}
void Animator::SetTrigger(const std::string& name) {
  if (Param(name, AnimatorParameterType::Trigger, false)) bools_[name] = true;
}
void Animator::ResetTrigger(const std::string& name) {
  if (Param(name, AnimatorParameterType::Trigger, false)) bools_[name] = false;
}
bool Animator::HasParameter(const std::string& name) const {
  return controller_ && controller_->FindParameter(name) != nullptr;
}

void Animator::Play(const std::string& state, float normalizedTime) {
  const AnimatorState* s = controller_ ? controller_->FindState(state) : nullptr;
  if (!s) {
    Log::Warning("Animator on \"" + gameObject()->name + "\": no state \"" + state + "\" to play");
    return;
  }
  const float length = s->clip ? s->clip->length() : 0.0f;
  // The start is a share of the clip: 0.5 of a 2 second clip starts at 1 second. Without a clip it
  // is 0. The pose is not written until the next Advance.
  Enter(s, std::max(0.0f, normalizedTime) * length);
}

// Time is not wrapped for looping clips, so 5 seconds into a 2 second clip gives 2.5. Exit times
// are compared with this value, which is how they can count loops. Without a clip, or with one of
// length 0, it is 0.
float Animator::normalizedTime() const {
  const float length = current_ && current_->clip ? current_->clip->length() : 0.0f;
  return length > 0 ? time_ / length : 0.0f;
}

void Animator::Enter(const AnimatorState* state, float time) {
  current_ = state;
  state_ = state ? state->name : std::string();
  time_ = time;
  entered_ = true;
  // Counting entries reveals a re-entry of the same state, which comparing state pointers would
  // miss.
  ++entries_;
  fireFromStart_ = true;  // events at the state's start time fire on its first advance
}

// All conditions must hold, so an empty list passes. A missing float counts as 0 and a missing
// bool as false, and Greater and Less are strict: a value equal to the threshold satisfies
// neither.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const auto& c : t.conditions) {
    using M = AnimatorCondition::Mode;
    if (c.mode == M::Greater || c.mode == M::Less) {
      auto it = floats_.find(c.parameter);
      const float v = it != floats_.end() ? it->second : 0.0f;
      if (c.mode == M::Greater ? !(v > c.threshold) : !(v < c.threshold)) return false;
    } else {
      auto it = bools_.find(c.parameter);
      const bool v = it != bools_.end() && it->second;
      if (v != (c.mode == M::If)) return false;
    }
  }
  return true;
}

bool Animator::TakeTransition() {
  for (int pass = 0; pass < 2; ++pass) {  // any-state transitions first, then the current state's
    for (const auto& t : controller_->transitions()) {
      const bool any = t.from.empty();
      if (any != (pass == 0)) continue;
      if (!any && t.from != state_) continue;
      // Without this, a lasting bool condition would restart the state on every advance.
      if (any && t.to == state_ && !t.canTransitionToSelf) continue;
      if (t.hasExitTime && normalizedTime() < t.exitTime) continue;
      if (t.conditions.empty() && !t.hasExitTime) continue;  // would fire every frame
      if (!ConditionsHold(t)) continue;
      const AnimatorState* to = controller_->FindState(t.to);
      // An unknown target is passed over before any trigger is reset, so a later transition can
      // still use the trigger.
      if (!to) continue;
      // Only the transition actually taken uses up its triggers; those of rejected ones stay set
      // until a transition takes them or ResetTrigger clears them.
      for (const auto& c : t.conditions) {
        const AnimatorParameter* p = controller_->FindParameter(c.parameter);
        if (p && p->type == AnimatorParameterType::Trigger) bools_[c.parameter] = false;
      }
      Enter(to, 0);
      return true;
    }
  }
  return false;
}

// Transitions are tested before the clock moves, so an exit time is noticed one advance late: a 1
// second clip at 0.98 with a step of 0.05 reaches 1.03 now and leaves on the next call. A newly
// entered state likewise moves by the full step before its first pose is written.
void Animator::Advance(float dt) {
  if (!controller_) return;
  current_ = controller_->FindState(state_);  // the controller may have grown since
  if (!entered_ || !current_) {
    const AnimatorState* s = controller_->FindState(controller_->defaultState());
    if (!s) return;
    Enter(s, 0);
  }
  // At most one transition per advance, as a chain of them would skip states' first frames.
  TakeTransition();

  float rate = speed_ * current_->speed;
  if (!current_->speedParameter.empty()) {
    auto it = floats_.find(current_->speedParameter);
    // A missing speed parameter counts as 1, not 0, so the state keeps playing.
    rate *= it != floats_.end() ? it->second : 1.0f;
  }
  const float from = time_;
  // A step that is not finite is dropped, and playing backwards stops at 0.
  time_ = std::max(0.0f, time_ + (std::isfinite(dt * rate) ? dt * rate : 0.0f));
  const AnimatorState* stateBefore = current_;
  // Cleared before the handlers run: a state one of them enters fires its start on its own first advance.
  const bool fromStart = fireFromStart_;
  fireFromStart_ = false;
  FireEvents(from, time_, fromStart);
  // If a handler switched to another state, this clip's pose would be wrong for it; the new state
  // writes its own on the next advance.
  if (current_ == stateBefore && IsAlive()) Sample();
}

// Fires events after from and up to and including to, so one on the boundary between two advances
// fires once; includeFrom adds the start itself. For a looping 1 second clip going from 0.9 to
// 2.1, an event at 0 fires twice, at 1.0 and 2.0, and one at 0.5 fires once, at 1.5. Backward
// steps fire nothing.
void Animator::FireEvents(float from, float to, bool includeFrom) {
  const AnimationClip* clip = current_ && current_->clip ? current_->clip.get() : nullptr;
  if (!clip || clip->events().empty() || to < from) return;
  const float length = clip->length();
  const bool loops = clip->loop && length > 0;
  // Pass k of a looping clip holds its events at k x length + their time; a handler may enter a
  // state (the same one again included) or destroy the object, which ends the walk.
  const long long firstPass = loops ? static_cast<long long>(std::floor(from / length)) : 0;
  // The cap bounds the work when a huge step crosses very many loops of a short clip.
  const long long lastPass = loops ? std::min(static_cast<long long>(std::floor(to / length)), firstPass + 1000) : 0;
  const unsigned long long entry = entries_;
  for (long long k = firstPass; k <= lastPass; ++k) {
    for (const auto& e : clip->events()) {
      if (entries_ != entry || !IsAlive()) return;
      // A looping clip wraps before such an event; without the check it would fire during a later
      // pass. In a clip that does not loop, it still fires once the time reaches it.
      if (loops && e.time > length) continue;
      const float at = static_cast<float>(k) * length + e.time;
      if ((includeFrom ? at >= from : at > from) && at <= to) FireEvent(e.function, e.floatParameter);
    }
  }
}

// Finds a track's target once and caches it by path. The handle guards the raw pointer: when the
// object is gone, the path is searched again. A failed search leaves an empty handle, so a
// descendant created later is still found.
Transform* Animator::Resolve(const std::string& path) {
  auto it = bound_.find(path);
  if (it != bound_.end() && it->second.object) return it->second.transform;
  Transform* t = path.empty() ? transform() : transform()->Find(path);
  bound_[path] = Bound{t ? Handle<Object>(t->gameObject()) : Handle<Object>(), t};
  return t;
}

void Animator::Sample() {
  const AnimationClip* clip = current_ && current_->clip ? current_->clip.get() : nullptr;
  if (!clip || clip->tracks().empty()) return;
  const float length = clip->length();
  float t = time_;
  // A looping clip of 1 second at 2.5 samples 0.5, while a clip that does not loop holds its last
  // pose.
  if (clip->loop && length > 0) t = std::fmod(t, length);
  else t = std::min(t, length);
  for (const auto& track : clip->tracks()) {
    Transform* target = Resolve(track.path);
    if (!target) continue;
    const Vector3 v = track.Evaluate(t);
    switch (track.property) {
      case AnimatedProperty::LocalPosition: target->SetLocalPosition(v); break;
      case AnimatedProperty::LocalEulerAngles: target->SetLocalEulerAngles(v); break;
      case AnimatedProperty::LocalScale: target->SetLocalScale(v); break;
    }
  }
}

void Animator::AddEventHandler(Component* owner, const std::string& function, std::function<void()> handler) {
  if (handler) handlers_.emplace(function, Handler{Handle<Component>(owner), std::move(handler), {}});
}

void Animator::AddEventHandler(Component* owner, const std::string& function, std::function<void(float)> handler) {
  if (handler) handlers_.emplace(function, Handler{Handle<Component>(owner), {}, std::move(handler)});
}

void Animator::RemoveEventHandlers(const Component* owner) {
  std::erase_if(handlers_, [owner](const auto& kv) { return kv.second.owner.Address() == owner; });
}

// The handlers are copied before any runs, because one of them may add or remove handlers. One
// removed during the walk therefore still runs this time if its owner is alive.
void Animator::FireEvent(const std::string& function, float floatParameter) {
  auto [first, last] = handlers_.equal_range(function);
  std::vector<Handler> live;
  for (auto it = first; it != last; ++it)
    if (it->second.owner) live.push_back(it->second);
  if (live.empty()) {
    // The warning appears once per function name, or a looping clip would repeat it on every pass.
    if (std::find(unhandledLogged_.begin(), unhandledLogged_.end(), function) == unhandledLogged_.end()) {
      unhandledLogged_.push_back(function);
      Log::Warning("Animation event \"" + function + "\" on \"" + gameObject()->name + "\" has no receiver");
    }
    return;
  }
  for (auto& h : live) {
    // An earlier handler may have destroyed this owner.
    if (!h.owner) continue;
    try {
      if (h.plain) h.plain();
      else h.withNumber(floatParameter);
    } catch (const std::exception& e) {
      // A standard exception is logged, and the remaining handlers still run.
      Log::Error("Animation event \"" + function + "\" failed: " + e.what());
    }
  }
}

void ScriptedAnimationEvents::Add(float time, std::string function, float floatParameter) {
  Entry e{std::max(0.0f, time), std::move(function), floatParameter};
  auto at = std::upper_bound(entries_.begin(), entries_.end(), e.time,
                             [](float t, const Entry& x) { return t < x.time; });
  const size_t index = static_cast<size_t>(at - entries_.begin());
  entries_.insert(at, std::move(e));
  // Keeps next_ on the same pending entry. With times 1, 2 and 3 and only 3 pending, adding 1.5
  // moves next_ from 2 to 3; the new entry then waits for a Restart.
  if (index < next_) ++next_;
}

void ScriptedAnimationEvents::Restart() {
  next_ = 0;
  elapsed_ = 0;
}

void ScriptedAnimationEvents::Update() {
  Animator* animator = GetComponent<Animator>();
  if (!animator || finished()) return;
  // Only the animator's own speed counts here, not that of its current state.
  elapsed_ += (animator->updateMode == AnimatorUpdateMode::Unscaled ? Time::unscaledDeltaTime() : Time::deltaTime()) *
              animator->speed();
  // The small tolerance absorbs rounding in the summed frame times.
  while (next_ < entries_.size() && entries_[next_].time <= elapsed_ + 1e-6f) {
    // The entry is copied and next_ moved on before the call, because a handler may add entries,
    // which can move the vector's storage, or call Restart.
    const Entry e = entries_[next_++];
    animator->FireEvent(e.function, e.floatParameter);
    if (!IsAlive()) return;
  }
}

}  // namespace eng
