#pragma once
// The null backend's in-memory pictures, taking every pass and overlay whole as a backend with a
// device does: for tests of what the render system collects and paints.
#include "engine/render/NullBackend.hpp"

namespace eng::test {

class DrawingNullBackend : public NullBackend {
 public:
  bool DrawsGeometry() const override { return true; }
};

}  // namespace eng::test
