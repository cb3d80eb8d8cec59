#pragma once
// The loading scene's screen and the game scene's fade overlay, drawn with the engine's widgets.
#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"

namespace eng::ui {
class CanvasGroup;
class Image;
}  // namespace eng::ui

class SceneTransition;

namespace Vornik::QV::Screens {

// Shows the terms panel until the terms are accepted; the bar itself is fed by LoadingManager.
class LoadingScreenView : public eng::Component {
 public:
  eng::Handle<eng::Object> termsPanel;
  void Update() override;
};

void BuildLoadingScreen(eng::World& world);
// The game scene's fade overlay, handed to its scene transition.
void BuildFadeOverlay(eng::World& world, SceneTransition& transition);

}  // namespace Vornik::QV::Screens
