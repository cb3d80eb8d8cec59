#pragma once
// A scene of the game is the composition of one builder per subsystem: each subsystem adds its
// own objects, so a later subsystem never edits another's builder. Builders of one scene run in
// ascending order (foundation 100, trucks 200, weapons 300, opponents 400, progression 500,
// screens 600, services 700), all inside one engine build, so every Awake sees the whole scene.
#include <functional>
#include <string>

namespace eng {
class World;
}

namespace Vornik {

class SceneComposer {
 public:
  using Builder = std::function<void(eng::World&)>;
  // Adding a builder twice under the same name replaces it.
  static void Add(const std::string& scene, int order, const std::string& name, Builder build);
  static void Build(const std::string& scene, eng::World& world);
  static void Clear();
};

}  // namespace Vornik
