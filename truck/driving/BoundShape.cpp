/*
 * Compares the part's world pose with the last one used and recomputes the box when either
 * position or rotation differs. Recalculate takes a short way through corner positions cached by
 * ReadLocal, or falls back to RecalculateFromObjects when the origin or a corner hangs elsewhere.
 * Both ways read lastPosition and lastRotation, so Update must store the new pose before calling
 * them.
 */
#include "truck/driving/BoundShape.hpp"

#include "engine/core/Log.hpp"

namespace Vornik::QV::BoundSystem {

namespace {
// A squared distance: 1e-10 stands for a move of 0.00001 units.
constexpr float kSamePositionSqr = 1e-10f;
constexpr float kSameRotationDot = 0.999999f;
}  // namespace

void BoundShape::Update() {
  const eng::Transform& t = gameObject()->transform();
  const eng::Vector3 position = t.position();
  const eng::Quaternion rotation = t.rotation();
  // Slow drift is not lost: the stored pose changes only on a recompute, so tiny moves add up
  // until they pass the threshold.
  if ((position - lastPosition).sqrMagnitude() < kSamePositionSqr &&
      eng::Quaternion::Dot(rotation, lastRotation) > kSameRotationDot)
    return;
  lastPosition = position;
  lastRotation = rotation;
  Recalculate();
}

void BoundShape::Recalculate() {
  if (!local_.read) ReadLocal();
  const eng::Transform& own = gameObject()->transform();
  const eng::Object* origin = boundsOrigin.Get();
  // The short way reads the origin's local pose, which is relative to this part only if the origin
  // is the part itself or its direct child.
  if (!local_.usable || !origin || (&origin->transform() != &own && origin->transform().parent() != &own)) {
    RecalculateFromObjects();
    return;
  }
  const eng::Matrix4x4 toWorld = own.localToWorldMatrix();
  const eng::Transform& from = origin->transform();
  if (&from == &own)
    objectBounds = eng::Bounds(lastPosition, lastRotation * own.localScale());
  else
    objectBounds = eng::Bounds(toWorld.MultiplyPoint3x4(from.localPosition()),
                               lastRotation * from.localRotation() * from.localScale());
  // With the part unturned, unscaled and at (10, 0, 0), a cached corner (1, 2, 0) stretches the
  // box to (11, 2, 0).
  for (const eng::Vector3& corner : local_.corners) objectBounds.Encapsulate(toWorld.MultiplyPoint3x4(corner));
}

void BoundShape::ReadLocal() {
  local_.read = true;
  const eng::Transform& own = gameObject()->transform();
  local_.corners.clear();
  for (const auto& corner : corners) {
    const eng::Object* c = corner.Get();
    if (!c) continue;
    // One corner under another parent spoils the whole cache: read stays true and usable false, so
    // later recomputes go through the objects. Empty handles are merely skipped.
    if (c->transform().parent() != &own) {
      local_.corners.clear();
      return;
    }
    local_.corners.push_back(c->transform().localPosition());
  }
  local_.usable = true;
}

void BoundShape::RecalculateFromObjects() {
  const eng::Object* origin = boundsOrigin.Get();
  if (!origin && !warnedNoOrigin_) {
    warnedNoOrigin_ = true;
    eng::Log::Warning("VORN| The part " + gameObject()->name + " has no bounds origin; its box is its own cell");
  }
  const eng::Transform& own = gameObject()->transform();
  const eng::Transform& from = origin ? origin->transform() : own;
  // The origin and the corners hang under the part: one walk up the part's parents places them
  // all, where asking each for its world pose would walk it again every time.
  const eng::Matrix4x4 toWorld = own.localToWorldMatrix();
  // Direct children go through the matrix already at hand; an object hung elsewhere has to give
  // its own world position.
  const auto worldPosition = [&](const eng::Transform& t) {
    return t.parent() == &own ? toWorld.MultiplyPoint3x4(t.localPosition()) : t.position();
  };
  const eng::Quaternion turn = &from == &own ? lastRotation
                               : from.parent() == &own ? lastRotation * from.localRotation()
                                                       : from.rotation();
  // The turned scale, not its absolute value: a quarter turn swaps the axes and may flip a sign,
  // which the corners then make good.
  objectBounds = eng::Bounds(&from == &own ? lastPosition : worldPosition(from), turn * from.localScale());
  for (const auto& corner : corners)
    if (const eng::Object* c = corner.Get()) objectBounds.Encapsulate(worldPosition(c->transform()));
}

}  // namespace Vornik::QV::BoundSystem
