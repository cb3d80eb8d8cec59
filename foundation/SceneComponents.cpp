/*
 * Raises events wired in the scene, or switches off or destroys the component's own object, when
 * called; the random delay alone starts by itself.
 */
#include "foundation/SceneComponents.hpp"

#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "foundation/VornExtensions.hpp"

namespace Vornik {

void VornEvent::CallEvent() {
  if (gameObject()->activeSelf()) OnEvent.Invoke();
}

void VornEvent::CallMultiEvent(int index) {
  // Negative values are refused before the cast to size_t, which would make -1 a huge index.
  if (index < 0 || index >= static_cast<int>(MultiEvents.size())) return;
  MultiEvents[static_cast<size_t>(index)].Invoke();
}

void DisableOrRemove::DisableThisGO() { gameObject()->SetActive(false); }

void DisableOrRemove::RemoveThisGO() { eng::Destroy(gameObject()); }

void DoActionRandomDelay::Start() {
  const float delay = eng::Random::Range(DelayMin, DelayMax);
  StartCoroutine(VornExtensions::EventRoutine(eng::WaitForSeconds(delay), [this] { OnEvent.Invoke(); }));
}

}  // namespace Vornik
