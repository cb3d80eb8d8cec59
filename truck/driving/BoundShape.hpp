#pragma once
// A part's box: an axis-aligned box around the part that follows it while it moves. The box
// starts from an origin object's centre and turned scale and grows over a list of corner points;
// a part that has neither moved nor turned since the last frame keeps its box for the cost of one
// comparison.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace Vornik::QV::BoundSystem {

class BoundShape : public eng::Component {
 public:
  BoundShape() { wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  bool dontDestroyBoundsOnDestroy = false;
  eng::Handle<eng::Object> boundsParent;
  eng::Handle<eng::Object> boundsOrigin;  // centre, turn and base size of the box
  std::vector<eng::Handle<eng::Object>> corners;  // points the box must hold
  eng::Bounds objectBounds;
  float boundsTransparency = 0.25f;
  eng::Vector3 lastPosition;
  // All four components 0: never equal to a real rotation, so the first frame always computes.
  eng::Quaternion lastRotation{0, 0, 0, 0};

  const eng::Bounds& GetBounds() const { return objectBounds; }

  void Update() override;

 private:
  void Recalculate();
  void RecalculateFromObjects();
  // The corners are fixed points of the part's own template, hung straight under it: where they
  // sit in the part is read once, the first time the box is computed, so a moving part's box
  // costs one matrix and a few products, not a look at every corner's object. The origin is read
  // every time; corners hung elsewhere are looked up every time.
  struct Local {
    bool read = false;
    bool usable = false;
    std::vector<eng::Vector3> corners;
  };
  void ReadLocal();
  Local local_;
  bool warnedNoOrigin_ = false;
};

}  // namespace Vornik::QV::BoundSystem
