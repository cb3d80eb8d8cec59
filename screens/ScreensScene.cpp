// The game scene's screen manager, fades, tutorial registry and effects.
#include "engine/core/World.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/SceneComposer.hpp"
#include "screens/LoadingScreen.hpp"
#include "screens/SceneTransition.hpp"
#include "screens/ScreenFit.hpp"
#include "screens/UIManager.hpp"
#include "screens/VornTutorialManager.hpp"
#include "screens/effects/EffectsScene.hpp"

namespace Vornik::QV::Screens {

namespace {
void BuildGameScene(eng::World& world) {
  world.CreateObject("UI Manager")->AddComponent<UIManager>();
  // Kept in a variable because the fade overlay, built last, takes the transition by reference.
  auto* transition = world.CreateObject("Scene Transition")->AddComponent<SceneTransition>();
  world.CreateObject("Tutorial Manager")->AddComponent<Tutorial::VornTutorialManager>();
  BuildFadeOverlay(world, *transition);
}
}  // namespace

void AddScreensBuilders() {
  SceneComposer::Add(kLoadingSceneName, 600, "screens", BuildLoadingScreen);
  // The number sets the builder's place in the order: at 600 the UIManager is there before the
  // shop screen looks it up at 632, and screen fitting at 690 finds the finished roots.
  SceneComposer::Add(kGameSceneName, 600, "screens", BuildGameScene);
  AddScreenFitBuilders();
  AddEffectsBuilders();
}

}  // namespace Vornik::QV::Screens
