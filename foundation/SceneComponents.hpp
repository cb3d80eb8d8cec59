#pragma once
// Three small components that scenes wire to buttons, animations and events; no game code calls
// them.
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"

namespace Vornik {

class VornEvent : public eng::Component {
 public:
  VornEvent() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  eng::Event<> OnEvent;
  std::vector<eng::Event<>> MultiEvents;

  // Raises OnEvent while this object itself is active (its parents do not matter).
  void CallEvent();
  // Raises MultiEvents[index]; an index outside the list does nothing.
  void CallMultiEvent(int index);
  void DefineEventIndex(int _index) { index_ = _index; }
  void CallDefinedEvent() { CallMultiEvent(index_); }

 private:
  int index_ = 0;
};

class DisableOrRemove : public eng::Component {
 public:
  DisableOrRemove() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }
  void DisableThisGO();
  void RemoveThisGO();
};

// On its first frame waits a random number of scaled seconds in [DelayMin, DelayMax], then raises
// OnEvent.
class DoActionRandomDelay : public eng::Component {
 public:
  DoActionRandomDelay() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  float DelayMin = 0;
  float DelayMax = 0;
  eng::Event<> OnEvent;

  void Start() override;
};

}  // namespace Vornik
