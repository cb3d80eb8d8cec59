#pragma once
// The tutorial level's fight: the walls that keep the first fight on a short stage.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "foundation/Singleton.hpp"

class TutorialController : public Vornik::Singleton<TutorialController> {
 public:
  std::vector<eng::Handle<eng::Object>> Walls;  // hidden until the level-0 fight
};
