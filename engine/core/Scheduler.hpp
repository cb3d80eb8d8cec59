#pragma once
// Runs routines and delayed calls for one World. Internal to the engine; the game starts
// routines through Component::StartCoroutine and delayed calls through Component::Invoke.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Routine.hpp"

namespace eng {

class Component;
class Object;

enum class RoutinePhase { FixedUpdate, Update, EndOfFrame };

class Scheduler {
 public:
  ~Scheduler();
  RoutineHandle Start(Component* host, Routine routine);
  void Stop(unsigned long long id);
  void StopAllHostedBy(const Component* host);
  void Resume(RoutinePhase phase);
  int RunningCount() const;
  void Clear();

 private:
  struct Entry {
    unsigned long long id = 0;
    Handle<Component> host;
    const Component* hostKey = nullptr;
    Routine::Handle root;
    std::shared_ptr<bool> done;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
  };
  bool IsDue(const WaitState& w, RoutinePhase phase, unsigned long long limit) const;
  void Step(Entry& e);
  void Finish(Entry& e);
  void Compact();

  std::vector<std::unique_ptr<Entry>> entries_;
  unsigned long long nextId_ = 0;
  int depth_ = 0;
};

class Invoker {
 public:
  void Add(Component* host, std::string name, std::function<void()> fn, double at, float rate, bool repeating);
  void Cancel(const Component* host);
  void Cancel(const Component* host, const std::string& name);
  bool IsInvoking(const Component* host) const;
  bool IsInvoking(const Component* host, const std::string& name) const;
  void Run(double now);
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    Handle<Component> host;
    const Component* hostKey;
    std::string name;
    std::function<void()> fn;
    double at;
    float rate;
    bool repeating;
    bool cancelled = false;
    unsigned long long stamp;
  };
  std::vector<std::unique_ptr<Entry>> entries_;
  unsigned long long stamp_ = 0;
};

// A process-wide count of waits, so a phase resumes only waits made before it began.
unsigned long long NextWaitStamp();
unsigned long long CurrentWaitStamp();

}  // namespace eng
