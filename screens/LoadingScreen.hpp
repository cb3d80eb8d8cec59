#pragma once
// The loading scene's screen and the fade overlay of both scenes, drawn with the engine's widgets.
#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"

namespace eng::ui {
class CanvasGroup;
class Image;
}  // namespace eng::ui

namespace Vornik::QV::Screens {

// Shows the terms panel until the terms are accepted; the bar itself is fed by LoadingManager.
class LoadingScreenView : public eng::Component {
 public:
  eng::Handle<eng::Object> termsPanel;
  void Update() override;
};

// Mirrors SceneTransition's fade onto a full-screen image above everything else.
class FadeOverlay : public eng::Component {
 public:
  eng::Handle<eng::ui::Image> image;
  void LateUpdate() override;
};

void BuildLoadingScreen(eng::World& world);
void BuildFadeOverlay(eng::World& world);

}  // namespace Vornik::QV::Screens
