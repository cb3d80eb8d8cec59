// The tween timeline and the runner that advances every tween once a frame (the OnUpdate slot).
#include "engine/ui/Tween.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/World.hpp"

namespace eng {

namespace detail {

enum class TweenPhase { Active, Completed, Killed };

struct TweenState {
  Handle<Tracked> target;
  const void* targetKey = nullptr;
  bool hasTarget = false;
  World* world = nullptr;
  std::weak_ptr<const void> worldLife;
  long long madeInFrame = 0;

  float duration = 0;
  float delay = 0;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::Unset;
  float timeScale = 1;
  bool unscaled = false;

  TweenPhase phase = TweenPhase::Active;
  bool paused = false;
  bool started = false;
  float delayDone = 0;
  float position = 0;  // seconds into the current loop
  int completedLoops = 0;

  std::function<void()> start;
  std::function<void(float)> apply;
  std::function<bool()> alive;
  std::function<void(float)> onUpdate;
  std::function<void()> onComplete;

  bool active() const {
    return phase == TweenPhase::Active && (!hasTarget || target) && !worldLife.expired() && (!alive || alive());
  }
  bool endless() const { return loops < 0; }
  // The eased share of loop `loop` at `seconds` into it; Yoyo plays odd loops backwards.
  float ShareAt(int loop, float seconds) const {
    const float raw = duration > 0 ? std::clamp(seconds / duration, 0.0f, 1.0f) : 1.0f;
    const bool backwards = loopType == LoopType::Yoyo && (loop % 2) == 1;
    return EaseValue(ease, backwards ? 1 - raw : raw);
  }
  float ElapsedShare(bool includeLoops) const {
    if (duration <= 0) return phase == TweenPhase::Completed || started ? 1.0f : 0.0f;
    const float inLoop = std::clamp(position / duration, 0.0f, 1.0f);
    if (!includeLoops || endless()) return inLoop;
    if (phase == TweenPhase::Completed) return 1.0f;
    return std::clamp((completedLoops + inLoop) / static_cast<float>(std::max(1, loops)), 0.0f, 1.0f);
  }
};

}  // namespace detail

using detail::TweenPhase;
using detail::TweenState;

namespace {

// Callbacks are the game's code: one that throws ends its own tween, not the frame.
template <class F>
bool Guarded(TweenState& s, F&& f) {
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    Log::Error(std::string("A tween callback failed and its tween was killed: ") + e.what());
  } catch (...) {
    Log::Error("A tween callback failed and its tween was killed");
  }
  s.phase = TweenPhase::Killed;
  return false;
}

void EnsureStarted(TweenState& s) {
  if (s.started) return;
  s.started = true;
  if (s.start) Guarded(s, s.start);
}

void ApplyNow(TweenState& s, float share) {
  if (s.apply && s.active()) Guarded(s, [&] { s.apply(share); });
}

void Finish(TweenState& s, bool withCallbacks) {
  s.phase = TweenPhase::Completed;
  if (withCallbacks && s.onComplete) {
    auto fn = s.onComplete;  // the callback may replace it
    Guarded(s, fn);
    if (s.phase == TweenPhase::Killed) return;
    s.phase = TweenPhase::Completed;
  }
}

void Advance(TweenState& s, float dt) {
  dt *= s.timeScale;
  if (!(dt >= 0)) return;  // negative or NaN time scale: hold still
  if (s.delayDone < s.delay) {
    s.delayDone += dt;
    if (s.delayDone < s.delay) return;
    dt = s.delayDone - s.delay;
    s.delayDone = s.delay;
  }
  EnsureStarted(s);
  if (!s.active()) return;
  s.position += dt;
  bool done = false;
  if (s.duration <= 0) {
    s.position = 0;
    s.completedLoops = s.endless() ? s.completedLoops + 1 : s.loops;
    done = !s.endless();
  } else {
    while (s.position >= s.duration) {
      s.completedLoops += 1;
      if (!s.endless() && s.completedLoops >= s.loops) {
        s.position = s.duration;
        done = true;
        break;
      }
      s.position -= s.duration;
    }
  }
  const int loop = done ? s.completedLoops - 1 : s.completedLoops;
  ApplyNow(s, s.ShareAt(loop, done ? s.duration : s.position));
  if (!s.active()) return;
  if (s.onUpdate) {
    auto fn = s.onUpdate;
    const float share = done ? 1.0f : s.ElapsedShare(true);
    Guarded(s, [&] { fn(share); });
    if (!s.active()) return;
  }
  if (done) Finish(s, true);
}

// Runs every tween of the current World once a frame.
class TweenRunner : public FrameModule {
 public:
  void OnUpdate() override {
    World* world = World::CurrentOrNull();
    if (!world) return;
    const TimeState& t = world->time();
    const size_t count = tweens.size();  // tweens made during the pass wait for the next frame
    for (size_t i = 0; i < count; ++i) {
      std::shared_ptr<TweenState> s = tweens[i];
      if (s->world != world || !s->active() || s->paused) continue;
      if (s->madeInFrame == t.frameCount) continue;
      Advance(*s, s->unscaled ? t.unscaledDeltaTime : t.deltaTime);
    }
    std::erase_if(tweens, [](const std::shared_ptr<TweenState>& s) { return !s->active(); });
  }

  std::vector<std::shared_ptr<TweenState>> tweens;
};

TweenRunner& Runner() {
  static TweenRunner runner;
  return runner;
}

template <class Pred>
int EndMatching(Pred pred, bool complete) {
  int n = 0;
  auto snapshot = Runner().tweens;
  for (auto& s : snapshot) {
    if (!s->active() || !pred(*s)) continue;
    Tween(s).Kill(complete);
    ++n;
  }
  return n;
}

const void* KeyOf(const Transform* t) { return t ? static_cast<const void*>(t->gameObject()) : nullptr; }

}  // namespace

// ---------------------------------------------------------------- handle

bool Tween::IsActive() const { return s_ && s_->active(); }
bool Tween::IsPlaying() const { return IsActive() && !s_->paused; }
bool Tween::IsComplete() const { return s_ && s_->phase == TweenPhase::Completed; }

Tween& Tween::SetEase(Ease ease) {
  if (s_) s_->ease = ease;
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  if (s_ && !s_->started) s_->delay = std::max(0.0f, seconds);
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (s_) {
    s_->loops = loops < 0 ? -1 : std::max(1, loops);
    s_->loopType = type;
  }
  return *this;
}
Tween& Tween::SetTimeScale(float scale) {
  if (s_) s_->timeScale = scale;
  return *this;
}
Tween& Tween::SetUpdate(bool unscaledTime) {
  if (s_) s_->unscaled = unscaledTime;
  return *this;
}
Tween& Tween::SetTarget(Tracked* target) {
  if (s_) {
    s_->target.Reset(target);
    s_->targetKey = target;
    s_->hasTarget = target != nullptr;
  }
  return *this;
}
Tween& Tween::OnUpdate(std::function<void(float)> fn) {
  if (s_) s_->onUpdate = std::move(fn);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (s_) s_->onComplete = std::move(fn);
  return *this;
}

void Tween::Pause() {
  if (IsActive()) s_->paused = true;
}
void Tween::Play() {
  if (IsActive()) s_->paused = false;
}

void Tween::Kill(bool complete) {
  if (!IsActive()) return;
  if (complete && !s_->endless()) {
    Complete(true);
    if (s_->phase == TweenPhase::Completed) return;
  }
  s_->phase = TweenPhase::Killed;
}

void Tween::Complete(bool withCallbacks) {
  if (!IsActive() || s_->endless()) return;
  TweenState& s = *s_;
  s.delayDone = s.delay;
  EnsureStarted(s);
  s.completedLoops = s.loops;
  s.position = s.duration;
  ApplyNow(s, s.ShareAt(s.loops - 1, s.duration));
  if (s.active()) Finish(s, withCallbacks);
}

float Tween::timeScale() const { return s_ ? s_->timeScale : 1.0f; }
float Tween::Duration(bool includeLoops) const {
  if (!s_) return 0;
  if (!includeLoops) return s_->duration;
  return s_->endless() ? -1.0f : s_->duration * static_cast<float>(s_->loops);
}
float Tween::Elapsed(bool includeLoops) const {
  if (!s_) return 0;
  return includeLoops ? s_->completedLoops * s_->duration + s_->position : s_->position;
}
float Tween::ElapsedPercentage(bool includeLoops) const { return s_ ? s_->ElapsedShare(includeLoops) : 0.0f; }
int Tween::CompletedLoops() const { return s_ ? s_->completedLoops : 0; }

// ---------------------------------------------------------------- making and ending

Tween Tweens::Make(Tracked* target, float duration, std::function<void()> start,
                   std::function<void(float)> apply, std::function<bool()> alive) {
  World& world = World::Current();
  world.AddModule(&Runner());  // idempotent; the first tween of a World hooks the runner in
  auto s = std::make_shared<TweenState>();
  s->world = &world;
  s->worldLife = world.LifeToken();
  s->madeInFrame = world.time().frameCount;
  s->duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
  s->start = std::move(start);
  s->apply = std::move(apply);
  s->alive = std::move(alive);
  Tween tween(s);
  tween.SetTarget(target);
  Runner().tweens.push_back(std::move(s));
  return tween;
}

int Tweens::Kill(const Tracked* target, bool complete) {
  if (!target) return 0;
  return EndMatching([target](const TweenState& s) { return s.targetKey == target; }, complete);
}
int Tweens::Kill(const Transform* target, bool complete) {
  const void* key = KeyOf(target);
  if (!key) return 0;
  return EndMatching([key](const TweenState& s) { return s.targetKey == key; }, complete);
}

int Tweens::Complete(const Tracked* target, bool withCallbacks) {
  if (!target) return 0;
  int n = 0;
  for (auto& s : std::vector(Runner().tweens))
    if (s->active() && !s->endless() && s->targetKey == target) {
      Tween(s).Complete(withCallbacks);
      ++n;
    }
  return n;
}
int Tweens::Complete(const Transform* target, bool withCallbacks) {
  return target ? Complete(static_cast<const Tracked*>(target->gameObject()), withCallbacks) : 0;
}

int Tweens::KillAll(bool complete) {
  World* world = World::CurrentOrNull();
  return EndMatching([world](const TweenState& s) { return s.world == world; }, complete);
}

int Tweens::ActiveCount() {
  World* world = World::CurrentOrNull();
  return static_cast<int>(std::count_if(Runner().tweens.begin(), Runner().tweens.end(),
                                        [world](const auto& s) { return s->world == world && s->active(); }));
}

}  // namespace eng
