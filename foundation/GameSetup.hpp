#pragma once
// The game's one entry: registers the two scenes, each composed of one builder per subsystem, and
// the object templates, then loads the loading scene.
namespace eng {
class World;
}

namespace Vornik {

inline constexpr const char* kLoadingSceneName = "Game Loading Scene";  // build index 0
inline constexpr const char* kGameSceneName = "Game";                   // build index 1
inline constexpr int kLoadingSceneIndex = 0;
inline constexpr int kGameSceneIndex = 1;

// Registers the scenes and every subsystem's builders; safe to call again (tests do).
void RegisterGameScenes();

struct GameStartOptions {
  bool acceptTerms = false;  // press the loading screen's accept button at start (headless runs)
};

// RegisterGameScenes, then loads "Game Loading Scene" into world now.
void RegisterGame(eng::World& world, const GameStartOptions& options = {});

}  // namespace Vornik
