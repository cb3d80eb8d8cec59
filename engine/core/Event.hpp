#pragma once
// One multicast event type for editor-bindable events, actions and typed notices.
// Listeners added by a scene builder are persistent: RemoveAllListeners keeps them, as the game's
// run-time clean-ups expect. Removing a listener while the event is being raised is safe: it is
// not called afterwards, and the others still are.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

using ListenerId = unsigned long long;

template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  ListenerId AddListener(Fn fn) { return Add(nullptr, std::move(fn), false); }
  // Keyed by an owner, so "remove mine, then add" leaves exactly one listener per owner key.
  ListenerId AddListener(const void* owner, Fn fn) { return Add(owner, std::move(fn), false); }
  ListenerId AddPersistentListener(Fn fn) { return Add(nullptr, std::move(fn), true); }

  void RemoveListener(ListenerId id) {
    EraseIf([id](const Entry& e) { return e.id == id; });
  }
  void RemoveListeners(const void* owner) {
    if (!owner) return;
    EraseIf([owner](const Entry& e) { return e.owner == owner; });
  }
  void RemoveAllListeners() {
    EraseIf([](const Entry& e) { return !e.persistent; });
  }
  void Clear() {
    EraseIf([](const Entry&) { return true; });
  }
  int ListenerCount() const { return static_cast<int>(entries_.size()); }
  bool HasListeners() const { return !entries_.empty(); }

  void Invoke(Args... args) const {
    if (entries_.empty()) return;
    auto snapshot = entries_;  // listeners may add or remove listeners while we raise
    for (auto& e : snapshot)
      if (!e->removed) e->fn(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  struct Entry {
    ListenerId id;
    const void* owner;
    Fn fn;
    bool persistent;
    bool removed = false;
  };
  ListenerId Add(const void* owner, Fn fn, bool persistent) {
    if (!fn) return 0;
    auto e = std::make_shared<Entry>(Entry{++nextId_, owner, std::move(fn), persistent});
    entries_.push_back(e);
    return e->id;
  }
  template <class P>
  void EraseIf(P pred) {
    auto it = std::remove_if(entries_.begin(), entries_.end(), [&](const std::shared_ptr<Entry>& e) {
      if (pred(*e)) {
        e->removed = true;
        return true;
      }
      return false;
    });
    entries_.erase(it, entries_.end());
  }

  std::vector<std::shared_ptr<Entry>> entries_;
  ListenerId nextId_ = 0;
};

}  // namespace eng
