#pragma once
// Keeps an interface panel inside the screen's safe area; the build screen asks for a new fit
// after the build camera has been framed anew.
#include "engine/core/Handle.hpp"
#include "foundation/Singleton.hpp"

namespace eng::ui {
class RectTransform;
}

namespace Vornik::UISystem {

class AdaptiveCanvas : public Vornik::Singleton<AdaptiveCanvas> {
 public:
  AdaptiveCanvas() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  // The panel held inside the safe area; none leaves the interface as it stands.
  eng::Handle<eng::ui::RectTransform> panelSafeArea;

  // Re-fits after a change of the build camera's framing.
  void UpdateCamera();

 private:
  void ApplySafeArea();
};

}  // namespace Vornik::UISystem
