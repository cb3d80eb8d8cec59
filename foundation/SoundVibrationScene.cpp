// The sound and vibration managers of the "Game" scene, each on an object of its own: the sound
// manager hangs one audio source per sound row on its object.
#include "engine/core/World.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/SceneComposer.hpp"
#include "foundation/SoundManager.hpp"
#include "foundation/VornVibrationManager.hpp"

namespace Vornik {

namespace {

void BuildGameScene(eng::World& world) {
  world.CreateObject("Sound Manager")->AddComponent<SoundManager>()->soundDatabase = SoundScriptable::Shipped();
  world.CreateObject("Vibration Manager")->AddComponent<VornVibrationManager>();
}

}  // namespace

void AddSoundAndVibrationBuilders() { SceneComposer::Add(kGameSceneName, 100, "sound and vibration", BuildGameScene); }

}  // namespace Vornik
