// The touch input of the "Game" scene. Its object is made before the grid's, so the engine (which
// updates components in the order they were made) reads the touches before the drag uses them;
// its conversion camera, the scene's main camera, exists only once the truck builder has run, so
// it is wired by a second step after that builder.
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/SceneComposer.hpp"
#include "truck/input/InputSystem.hpp"

namespace Vornik::QV::Truck {

namespace {

void AddInputSystem(eng::World& world) {
  eng::Object* input = world.CreateObject("Input System");
  input->AddComponent<VornInput::InputSystem>();
  input->AddComponent<VornInput::InputAreaProperties>();
}

void WireConversionCamera(eng::World& world) {
  auto* input = world.FindObjectOfType<VornInput::InputSystem>(true);
  eng::Object* cameraObject = world.FindWithTag("MainCamera");
  eng::Camera* camera = cameraObject ? cameraObject->GetComponent<eng::Camera>() : nullptr;
  if (!input || !camera) {
    eng::Log::Error("VORN| the game scene's touch input has no main camera; touches convert to (0, 0)");
    return;
  }
  input->currentCamera.Reset(camera);
}

}  // namespace

void AddInputBuilders() {
  SceneComposer::Add(kGameSceneName, 150, "touch input", AddInputSystem);
  SceneComposer::Add(kGameSceneName, 250, "touch input camera", WireConversionCamera);
}

}  // namespace Vornik::QV::Truck
