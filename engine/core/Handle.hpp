#pragma once
// Every reference the game keeps to an object or component goes through a Handle. A handle reads
// as none once its target has been destroyed, so "does it still exist" is always a handle test.
#include <memory>
#include <type_traits>

namespace eng {

// Base of everything the engine destroys on the game's behalf (objects, components, materials...).
class Tracked {
 public:
  Tracked() : alive_(std::make_shared<bool>(true)) {}
  Tracked(const Tracked&) : alive_(std::make_shared<bool>(true)) {}
  Tracked& operator=(const Tracked&) { return *this; }
  virtual ~Tracked() { *alive_ = false; }

  bool IsAlive() const { return *alive_; }
  const std::shared_ptr<bool>& LifeFlag() const { return alive_; }

 protected:
  // Called by the owner when the target is gone for the game, even if its memory lives a little longer.
  void MarkDead() { *alive_ = false; }

 private:
  std::shared_ptr<bool> alive_;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* p) { Reset(p); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& o) {
    Reset(o.Get());
  }

  T* Get() const { return (ptr_ && alive_ && *alive_) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator!=(std::nullptr_t) const { return Get() != nullptr; }
  template <class U>
  bool operator==(const Handle<U>& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset(T* p = nullptr) {
    ptr_ = p;
    alive_ = p ? static_cast<const Tracked*>(p)->LifeFlag() : nullptr;
  }
  // Raw address even after death, for keys and identity (never dereference it).
  const void* Address() const { return ptr_; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<bool> alive_;
};

template <class T, class U>
Handle<T> HandleCast(const Handle<U>& h) {
  return Handle<T>(dynamic_cast<T*>(h.Get()));
}

}  // namespace eng
