/*
 * Advances coroutine routines and timed callbacks, each kept as an entry in a list. Start runs a
 * routine up to its first wait, BeginWait records that wait in the routine's promise, and each
 * later Resume tests it with IsDue and passes due routines to Step. Ended entries are at first
 * only flagged; Compact erases them once depth_ is back to zero, so a routine may start or stop
 * others while the list is being walked. Invoker follows the same mark-then-erase pattern for
 * delayed calls, with its own stamps.
 */
#include "engine/core/Scheduler.hpp"

#include <algorithm>
#include <exception>

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/World.hpp"

namespace eng {

namespace {
unsigned long long g_waitStamp = 0;
}

unsigned long long NextWaitStamp() { return ++g_waitStamp; }
unsigned long long CurrentWaitStamp() { return g_waitStamp; }

void BeginWait(Routine::promise_type& p, WaitState w) {
  World& world = World::Current();
  const TimeState& t = world.time();
  w.frame = t.frameCount;
  w.stamp = NextWaitStamp();
  if (w.kind == WaitKind::Seconds) w.until = t.time + w.until;
  if (w.kind == WaitKind::Realtime) w.until = t.realtimeSinceStartup + w.until;
  p.wait = std::move(w);
}

Scheduler::~Scheduler() { Clear(); }

RoutineHandle Scheduler::Start(Component* host, Routine routine) {
  if (!routine.valid()) return {};
  if (!host || host->IsDestroying() || !host->gameObject()->activeInHierarchy()) {
    Log::Warning("Routine not started: its host object is inactive or destroyed");
    return {};  // the routine's frame is destroyed with `routine`
  }
  auto e = std::make_unique<Entry>();
  e->id = ++nextId_;
  e->host = host;
  e->hostKey = host;
  e->root = routine.Release();
  e->done = std::make_shared<bool>(false);
  // Built before Step, because a routine that ends without waiting has its entry erased by Compact
  // below. The shared done flag outlives the entry, so the handle still reports the end.
  RoutineHandle handle(e->id, e->done);
  Entry* raw = e.get();
  entries_.push_back(std::move(e));
  // Holds off Compact in nested Start and Stop calls, which could otherwise free the entry that
  // raw points to while it is still running.
  ++depth_;
  Step(*raw);
  --depth_;
  Compact();
  return handle;
}

// Resumes the innermost routine of the chain once; a stop asked for while it ran is carried out
// once it has suspended again.
void Scheduler::Step(Entry& e) {
  Routine::Handle leaf = e.root;
  while (leaf.promise().child) leaf = leaf.promise().child;
  // Drops the old wait and its predicate; the next co_await of a wait fills in a new one.
  leaf.promise().wait = {};
  // A coroutine frame must not be destroyed while it executes, so Stop sees this flag and only
  // leaves a request, which is honoured after resume returns.
  e.running = true;
  leaf.resume();
  e.running = false;
  if (e.root.done()) {
    // An error in a nested routine is rethrown at its parent's co_await, so only one that no
    // routine in the chain caught arrives here.
    if (auto err = e.root.promise().error) {
      try {
        std::rethrow_exception(err);
      } catch (const std::exception& ex) {
        Log::Error(std::string("Routine failed: ") + ex.what());
      } catch (...) {
        Log::Error("Routine failed with an unknown error");
      }
    }
    Finish(e);
  } else if (e.stopRequested) {
    Finish(e);
  }
}

void Scheduler::Finish(Entry& e) {
  if (e.finished) return;
  // Flagged, and root cleared, before the frame is destroyed, so a destructor in it that stops
  // this same routine finds nothing left to do.
  e.finished = true;
  *e.done = true;
  if (e.root) {
    auto root = e.root;
    e.root = nullptr;
    root.destroy();  // runs the destructors of the locals of every routine in the chain
  }
}

void Scheduler::Stop(unsigned long long id) {
  for (auto& e : entries_) {
    if (e->id != id || e->finished) continue;
    if (e->running)
      e->stopRequested = true;
    else
      Finish(*e);
  }
  Compact();
}

// hostKey is a plain address that is compared and never dereferenced, so the match does not depend
// on the host handle still resolving.
void Scheduler::StopAllHostedBy(const Component* host) {
  for (auto& e : entries_) {
    if (e->hostKey != host || e->finished) continue;
    if (e->running)
      e->stopRequested = true;
    else
      Finish(*e);
  }
  Compact();
}

bool Scheduler::IsDue(const WaitState& w, RoutinePhase phase, unsigned long long limit) const {
  const TimeState& t = World::Current().time();
  // Update waits need a later frame: one begun in frame 10 is due in frame 11 at the earliest,
  // even if its time or predicate is already satisfied.
  const bool laterFrame = t.frameCount > w.frame;
  switch (w.kind) {
    case WaitKind::None:
    case WaitKind::NextFrame:
      return phase == RoutinePhase::Update && laterFrame;
    case WaitKind::Seconds:
      return phase == RoutinePhase::Update && laterFrame && t.time >= w.until;
    case WaitKind::Realtime:
      return phase == RoutinePhase::Update && laterFrame && t.realtimeSinceStartup >= w.until;
    case WaitKind::EndOfFrame:
      return phase == RoutinePhase::EndOfFrame && w.stamp <= limit;
    case WaitKind::FixedUpdate:
      return phase == RoutinePhase::FixedUpdate && w.stamp <= limit;
    case WaitKind::Until:
      // An empty predicate counts as satisfied here and for While, so the routine goes on instead
      // of calling an empty function.
      return phase == RoutinePhase::Update && laterFrame && (!w.predicate || w.predicate());
    case WaitKind::While:
      return phase == RoutinePhase::Update && laterFrame && (!w.predicate || !w.predicate());
    // Reached for waits on a RoutineHandle, in whichever phase is running. A parent awaiting a
    // nested routine also has this kind, but Resume tests the innermost routine instead.
    case WaitKind::Routine:
      return w.stamp <= limit && (!w.awaitedDone || *w.awaitedDone);
  }
  return false;
}

void Scheduler::Resume(RoutinePhase phase) {
  // Taken before the first routine runs. With a limit of 40, a WaitForEndOfFrame made during this
  // pass gets stamp 41 or higher and is left for the next one.
  const unsigned long long limit = CurrentWaitStamp();
  ++depth_;
  // Indexed, with the size read again each time, because a resumed routine may start others and
  // grow the vector. The Entry reference survives that growth since entries are held by pointer.
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = *entries_[i];
    if (e.finished) continue;
    Component* host = e.host.Get();
    // An inactive host ends its routines for good; they are not paused until it becomes active
    // again.
    if (!host || host->IsDestroying() || !host->gameObject()->activeInHierarchy()) {
      Finish(e);
      continue;
    }
    Routine::Handle leaf = e.root;
    while (leaf.promise().child) leaf = leaf.promise().child;
    if (!IsDue(leaf.promise().wait, phase, limit)) continue;
    Step(e);
  }
  --depth_;
  Compact();
}

void Scheduler::Compact() {
  if (depth_ > 0) return;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [](const std::unique_ptr<Entry>& e) { return e->finished; }),
                 entries_.end());
}

int Scheduler::RunningCount() const {
  int n = 0;
  for (auto& e : entries_)
    if (!e->finished) ++n;
  return n;
}

void Scheduler::Clear() {
  // Keeps a Stop called from a routine's destructors from compacting the list under this loop.
  ++depth_;
  for (auto& e : entries_) Finish(*e);
  --depth_;
  entries_.clear();
}

// ---------------------------------------------------------------- delayed calls

void Invoker::Add(Component* host, std::string name, std::function<void()> fn, double at, float rate,
                  bool repeating) {
  if (!host || !fn) return;
  // The stamp marks the order of adding, so that Run can pass over calls added while it is
  // working.
  entries_.push_back(std::make_unique<Entry>(
      Entry{host, host, std::move(name), std::move(fn), at, rate, repeating, false, ++stamp_}));
}

// Only marks the entries, since the caller may itself be a callback inside Run; Run erases them at
// its end.
void Invoker::Cancel(const Component* host) {
  for (auto& e : entries_)
    if (e->hostKey == host) e->cancelled = true;
}

void Invoker::Cancel(const Component* host, const std::string& name) {
  for (auto& e : entries_)
    if (e->hostKey == host && e->name == name) e->cancelled = true;
}

bool Invoker::IsInvoking(const Component* host) const {
  for (auto& e : entries_)
    if (e->hostKey == host && !e->cancelled && e->host) return true;
  return false;
}

bool Invoker::IsInvoking(const Component* host, const std::string& name) const {
  for (auto& e : entries_)
    if (e->hostKey == host && e->name == name && !e->cancelled && e->host) return true;
  return false;
}

void Invoker::Run(double now) {
  const unsigned long long limit = stamp_;
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry* e = entries_[i].get();
    if (e->cancelled || e->stamp > limit) continue;
    if (!e->host) {
      e->cancelled = true;
      continue;
    }
    if (now < e->at) continue;
    if (e->repeating) {
      // Stepping from the planned time keeps the rhythm: due at 10.0 with rate 0.5, a run at 10.1
      // plans 10.5. A run at 12.2 finds 10.5 already past and plans 12.7, so missed repeats are
      // dropped, not made up. With a rate of zero or less the time stays put and the call is made
      // on every run.
      e->at += e->rate > 0 ? e->rate : 0;
      if (e->at <= now && e->rate > 0) e->at = now + e->rate;
    } else {
      // Marked before the call, so IsInvoking no longer counts this entry while its own callback
      // runs.
      e->cancelled = true;
    }
    auto fn = e->fn;  // the call may add entries and so move the vector
    fn();
  }
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [](const std::unique_ptr<Entry>& e) { return e->cancelled; }),
                 entries_.end());
}

}  // namespace eng
