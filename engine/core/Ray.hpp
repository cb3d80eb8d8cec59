#pragma once
// A half-line from an origin along a direction: camera picking rays and physics ray casts.
#include "engine/core/Math.hpp"

namespace eng {

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length, or zero for "no ray"
  constexpr Ray() = default;
  Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace eng
