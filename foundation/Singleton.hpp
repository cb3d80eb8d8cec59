#pragma once
// The base of the game's single-instance managers. A manager X derives from Singleton<X> and is
// reached from anywhere as X::Instance(). The first copy whose creation step (Awake) runs becomes
// the instance; when that copy's object is destroyed (a scene load, for one) the instance reads as
// none again, so the next scene's copy registers itself without anyone clearing anything.
//
// IsDontDestroyOnLoad is set by the scene builder on the copies that must live across scene
// loads: the registered copy is then kept, and a flagged copy that comes later destroys its whole
// object. A later copy without the flag lives on, unregistered.
//
// A manager that overrides Awake runs Singleton<X>::Awake() itself, before or after its own work
// as that manager needs.
#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/World.hpp"

namespace Vornik {

template <class T>
class Singleton : public eng::Component {
 public:
  // The registered manager of type T, or none (never registered, or its object destroyed).
  static T* Instance() { return instance_.Get(); }

  // Set by the scene before the creation step runs.
  bool IsDontDestroyOnLoad = false;

 protected:
  // The creation step: registration.
  void Awake() override {
    T* self = static_cast<T*>(this);
    if (!instance_) {
      instance_.Reset(self);
    } else if (instance_.Get() != self) {
      if (IsDontDestroyOnLoad) eng::Destroy(gameObject());
      return;
    }
    if (IsDontDestroyOnLoad) eng::DontDestroyOnLoad(gameObject());
  }

 private:
  static inline eng::Handle<T> instance_;
};

}  // namespace Vornik
