#pragma once
// What the screen manager's files share: showing and hiding widgets held through handles that may
// be unset or gone, animator calls on animators that may be missing, and the level its moves
// report.
#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/Animator.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"

namespace ui_manager {

inline bool ActiveSelf(const eng::Handle<eng::Object>& object) { return object && object->activeSelf(); }

inline void SetShown(const eng::Handle<eng::Object>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// A widget is shown and hidden with its object.
template <class Widget>
void SetShown(const eng::Handle<Widget>& widget, bool shown) {
  if (widget) widget->gameObject()->SetActive(shown);
}

inline void Trigger(const eng::Handle<eng::Animator>& animator, const char* trigger) {
  if (animator) animator->SetTrigger(trigger);
}

// The saved current level (0 without one).
inline int LevelNo() { return Vornik::JsonDataSaveLoadManager::CurrentLevelNo(); }

}  // namespace ui_manager
