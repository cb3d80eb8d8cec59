#pragma once
// Fitting the game scene's interface roots to the screen (see ScreenFitScene.cpp).
namespace eng::ui {
class Canvas;
}
namespace Vornik::UISystem {
class AdaptiveCanvas;
}

namespace Vornik::QV::Screens {

// Moves the root's content (all but its full-screen children) into a "Safe Area" panel fitted to
// the safe area, and with a banner room into a "Banner Room" under it that keeps the banner's band
// free. Returns the panel's fitter.
UISystem::AdaptiveCanvas* FitInterfaceRoot(eng::ui::Canvas& canvas, bool withBannerRoom);

// Adds the game scene's fitting builder; called once by the game setup.
void AddScreenFitBuilders();

}  // namespace Vornik::QV::Screens
