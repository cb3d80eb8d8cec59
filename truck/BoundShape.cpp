#include "truck/BoundShape.hpp"

#include "engine/core/Log.hpp"

namespace Vornik::QV::BoundSystem {

namespace {
constexpr float kSamePositionSqr = 1e-10f;
constexpr float kSameRotationDot = 0.999999f;
}  // namespace

void BoundShape::Update() {
  const eng::Transform& t = gameObject()->transform();
  const eng::Vector3 position = t.position();
  const eng::Quaternion rotation = t.rotation();
  if ((position - lastPosition).sqrMagnitude() < kSamePositionSqr &&
      eng::Quaternion::Dot(rotation, lastRotation) > kSameRotationDot)
    return;
  lastPosition = position;
  lastRotation = rotation;
  Recalculate();
}

void BoundShape::Recalculate() {
  const eng::Object* origin = boundsOrigin.Get();
  if (!origin && !warnedNoOrigin_) {
    warnedNoOrigin_ = true;
    eng::Log::Warning("VORN| The part " + gameObject()->name + " has no bounds origin; its box is its own cell");
  }
  const eng::Transform& from = origin ? origin->transform() : gameObject()->transform();
  // The turned scale, not its absolute value: a quarter turn swaps the axes and may flip a sign,
  // which the corners then make good.
  objectBounds = eng::Bounds(from.position(), from.rotation() * from.localScale());
  for (const auto& corner : corners)
    if (const eng::Object* c = corner.Get()) objectBounds.Encapsulate(c->transform().position());
}

}  // namespace Vornik::QV::BoundSystem
