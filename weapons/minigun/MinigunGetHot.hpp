#pragma once
// The minigun's barrel glow: each material of the barrels' mesh has a colour for cold and one for
// hot, and the gun sets how hot the barrels are, from 0 (cold) to 1 (hot). Every gun colours its
// own copies of the materials, so one gun glowing leaves the others cold.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace eng {
class MeshRenderer;
}

struct MaterialColorController {
  eng::Color startColor = eng::Color::white();
  eng::Color endColor{1, 0, 0, 1};

  // The colour at heat t, t held to 0..1.
  eng::Color LerpColor(float t) const;
};

class MinigunGetHot : public eng::Component {
 public:
  static constexpr const char* _BaseColor = "_Color";

  eng::Handle<eng::MeshRenderer> rotatableMesh;
  // One per material of rotatableMesh, in material order; materials beyond the list keep theirs.
  std::vector<MaterialColorController> materialColorControllers;

  void MakHot(float t);

  MinigunGetHot() {
    wantsUpdate_ = false;
    wantsLateUpdate_ = false;
    wantsFixedUpdate_ = false;
  }
};
