#pragma once
// Routines: C++20 coroutines that wait across frames, run by the World's scheduler on the main
// thread. A routine is lazy: StartCoroutine runs it at once up to its first wait.
//
// g++ 12 destroys a lambda twice when it is written inside a co_await operand. Build the
// awaitable in an earlier statement:
//     auto ready = WaitUntil([this] { return done_; });
//     co_await ready;
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace eng {

enum class WaitKind { None, NextFrame, Seconds, Realtime, EndOfFrame, FixedUpdate, Until, While, Routine };

struct WaitState {
  WaitKind kind = WaitKind::None;
  double until = 0;               // Seconds / Realtime: the time to resume at
  std::function<bool()> predicate;
  long long frame = 0;            // frame count when the wait began
  unsigned long long stamp = 0;   // order of waits, so a phase never resumes a wait it just made
  std::shared_ptr<bool> awaitedDone;  // Routine: set when the awaited started routine ends
};

class Routine {
 public:
  struct promise_type {
    WaitState wait;
    std::coroutine_handle<promise_type> child;   // nested routine being awaited
    std::coroutine_handle<promise_type> parent;
    std::exception_ptr error;
    std::exception_ptr childError;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto& p = h.promise();
        if (p.parent) {
          p.parent.promise().childError = p.error;
          p.parent.promise().child = nullptr;
          return p.parent;  // the awaiting routine goes on in the same frame
        }
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = nullptr;
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle Release() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }
  Handle handle() const { return h_; }
  bool valid() const { return static_cast<bool>(h_); }

  // co_await a nested routine: it starts at once and the caller goes on when it ends.
  struct NestedAwaiter {
    Handle child;
    Handle parent;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle p) noexcept {
      parent = p;
      parent.promise().child = child;
      parent.promise().wait = {};
      parent.promise().wait.kind = WaitKind::Routine;
      child.promise().parent = parent;
      return child;
    }
    void await_resume() {
      if (parent && parent.promise().childError) {
        auto e = parent.promise().childError;
        parent.promise().childError = nullptr;
        std::rethrow_exception(e);
      }
    }
    ~NestedAwaiter() {
      if (child) child.destroy();
    }
  };
  NestedAwaiter operator co_await() && { return NestedAwaiter{Release(), nullptr}; }

 private:
  Handle h_;
};

// Fills in the wait of a suspended routine; the scheduler decides when it is due.
void BeginWait(Routine::promise_type& p, WaitState w);

template <WaitKind K>
struct BasicWait {
  double value = 0;
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    WaitState w;
    w.kind = K;
    w.until = value;
    w.predicate = predicate;
    BeginWait(h.promise(), std::move(w));
  }
  void await_resume() {}
};

// Waits for this many seconds of scaled time (never resumes while the time scale is 0).
inline BasicWait<WaitKind::Seconds> WaitForSeconds(double seconds) { return {seconds, {}}; }
inline BasicWait<WaitKind::Realtime> WaitForSecondsRealtime(double seconds) { return {seconds, {}}; }
inline BasicWait<WaitKind::NextFrame> NextFrame() { return {}; }
inline BasicWait<WaitKind::EndOfFrame> WaitForEndOfFrame() { return {}; }
inline BasicWait<WaitKind::FixedUpdate> WaitForFixedUpdate() { return {}; }
inline BasicWait<WaitKind::Until> WaitUntil(std::function<bool()> pred) { return {0, std::move(pred)}; }
inline BasicWait<WaitKind::While> WaitWhile(std::function<bool()> pred) { return {0, std::move(pred)}; }

// Identifies one started routine, to stop it or to wait for it from another routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  RoutineHandle(unsigned long long id, std::shared_ptr<bool> done) : id_(id), done_(std::move(done)) {}
  unsigned long long id() const { return id_; }
  bool IsRunning() const { return done_ && !*done_; }
  explicit operator bool() const { return id_ != 0; }

  // co_await a started routine (from another routine): resumes the frame after it ended.
  auto operator co_await() const {
    struct A {
      std::shared_ptr<bool> done;
      bool await_ready() const noexcept { return !done || *done; }
      void await_suspend(Routine::Handle h) {
        WaitState w;
        w.kind = WaitKind::Routine;
        w.awaitedDone = done;
        BeginWait(h.promise(), std::move(w));
      }
      void await_resume() {}
    };
    return A{done_};
  }

 private:
  unsigned long long id_ = 0;
  std::shared_ptr<bool> done_;
};

}  // namespace eng
