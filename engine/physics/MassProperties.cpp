/*
 * Works out how a body's mass is spread, assuming one uniform density over all its solids. The
 * shape functions give a volume, a centroid and the inertia of one kilogram about that centroid;
 * Place turns and shifts such a result into another frame. CombineSolids then splits the body's
 * mass by volume and yields the centre of mass, principal moments and their axes. The solids
 * handed to it must already share one frame, and where they overlap the volume counts twice.
 */
#include "engine/physics/MassProperties.hpp"

#include <cmath>

#include <LinearMath/btConvexHullComputer.h>

namespace eng::phys {

namespace {

constexpr float kPi = 3.14159265358979f;

btMatrix3x3 Diagonal(float a, float b, float c) { return btMatrix3x3(a, 0, 0, 0, b, 0, 0, 0, c); }

btMatrix3x3 Outer(const btVector3& a, const btVector3& b) {
  return btMatrix3x3(a.x() * b.x(), a.x() * b.y(), a.x() * b.z(), a.y() * b.x(), a.y() * b.y(),
                     a.y() * b.z(), a.z() * b.x(), a.z() * b.y(), a.z() * b.z());
}

btMatrix3x3 Scaled(const btMatrix3x3& m, float s) {
  return btMatrix3x3(m[0][0] * s, m[0][1] * s, m[0][2] * s, m[1][0] * s, m[1][1] * s, m[1][2] * s,
                     m[2][0] * s, m[2][1] * s, m[2][2] * s);
}

btMatrix3x3 Add(const btMatrix3x3& a, const btMatrix3x3& b) {
  btMatrix3x3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[i][j] = a[i][j] + b[i][j];
  return r;
}

// Inertia of a unit point mass at offset d from the axis origin: |d|²·E − d·dᵀ.
btMatrix3x3 ParallelAxis(const btVector3& d) {
  const float d2 = d.length2();
  return Add(Diagonal(d2, d2, d2), Scaled(Outer(d, d), -1));
}

}  // namespace

SolidMass BoxSolid(const btVector3& size) {
  // Absolute values let a mirrored, negative size give the same solid. Size (2, 1, 1) yields
  // volume 2 and moments 2/12, 5/12 and 5/12.
  const float x = std::fabs(size.x()), y = std::fabs(size.y()), z = std::fabs(size.z());
  SolidMass s;
  s.volume = x * y * z;
  s.unitInertia = Diagonal((y * y + z * z) / 12, (x * x + z * z) / 12, (x * x + y * y) / 12);
  return s;
}

SolidMass SphereSolid(float radius) {
  const float r = std::fabs(radius);
  SolidMass s;
  s.volume = 4.0f / 3.0f * kPi * r * r * r;
  const float i = 0.4f * r * r;
  s.unitInertia = Diagonal(i, i, i);
  return s;
}

SolidMass CapsuleSolid(float radius, float height) {
  const float r = std::fabs(radius);
  // The height includes both caps: radius 0.5 and height 2 leave a straight part of 1. A height
  // below the diameter gives 0, which makes the capsule a sphere.
  const float h = std::fmax(0.0f, std::fabs(height) - 2 * r);  // the straight part
  const float vCyl = kPi * r * r * h;
  const float vSph = 4.0f / 3.0f * kPi * r * r * r;
  SolidMass s;
  s.volume = vCyl + vSph;
  // Zero radius gives no volume, and the shares below would divide by zero.
  if (s.volume <= 0) return s;
  const float mCyl = vCyl / s.volume, mSph = vSph / s.volume;  // shares of one kilogram
  const float axial = mCyl * r * r / 2 + mSph * 0.4f * r * r;
  // Each cap is half a sphere whose centroid sits 3r/8 beyond the end of the straight part.
  const float capOffset = h / 2 + 3 * r / 8;
  // A half ball has 2/5 r² about the centre of its flat face; moving to its centroid takes off
  // (3r/8)², so 128/320 - 45/320 = 83/320. With h = 0 the sum below comes back to the sphere's 2/5
  // r².
  const float capOwn = 83.0f / 320.0f * r * r;
  const float perp = mCyl * (3 * r * r + h * h) / 12 + mSph * (capOwn + capOffset * capOffset);
  // The capsule's long axis is y.
  s.unitInertia = Diagonal(perp, axial, perp);
  return s;
}

SolidMass HullSolid(const std::vector<btVector3>& points) {
  SolidMass s;
  if (points.size() < 4) return s;
  btConvexHullComputer hull;
  // The stride is a whole btVector3, so the unused fourth component is skipped.
  hull.compute(&points[0].x(), sizeof(btVector3), static_cast<int>(points.size()), 0, 0);
  // Points that all lie on a line or a plane enclose nothing.
  if (hull.vertices.size() < 4 || hull.faces.size() < 4) return s;
  // Tetrahedra from a point inside to every face triangle; the covariance of each follows from
  // the canonical tetrahedron's, C = det/120 · (aaᵀ + bbᵀ + ccᵀ + (a+b+c)(a+b+c)ᵀ).
  btVector3 ref(0, 0, 0);
  // The mean of the vertices lies inside a convex hull, and measuring from it keeps the terms
  // small when the hull is far from the origin.
  for (int i = 0; i < hull.vertices.size(); ++i) ref += hull.vertices[i];
  ref /= static_cast<float>(hull.vertices.size());
  double volume = 0;
  btVector3 firstMoment(0, 0, 0);
  btMatrix3x3 cov = Diagonal(0, 0, 0);
  for (int f = 0; f < hull.faces.size(); ++f) {
    const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
    const btVector3 p0 = hull.vertices[first->getSourceVertex()] - ref;
    const btConvexHullComputer::Edge* e = first->getNextEdgeOfFace();
    // Cuts the face into a fan around p0, ending at the edge that returns to it. A face p0 p1 p2
    // p3 gives (p0, p1, p2) and then (p0, p2, p3).
    while (e->getTargetVertex() != first->getSourceVertex()) {
      const btVector3 a = p0;
      const btVector3 b = hull.vertices[e->getSourceVertex()] - ref;
      const btVector3 c = hull.vertices[e->getTargetVertex()] - ref;
      // Six times the tetrahedron's signed volume. Its centroid is (a + b + c) / 4 because the
      // fourth corner is ref, the origin here, hence the 24 in the first moment.
      const float det = a.dot(b.cross(c));
      volume += det / 6.0;
      firstMoment += (a + b + c) * (det / 24.0f);
      const btVector3 sum = a + b + c;
      cov = Add(cov, Scaled(Add(Add(Outer(a, a), Outer(b, b)), Add(Outer(c, c), Outer(sum, sum))), det / 120.0f));
      e = e->getNextEdgeOfFace();
    }
  }
  if (volume < 0) {  // faces wound the other way round: every term changes sign together
    volume = -volume;
    firstMoment = -firstMoment;
    cov = Scaled(cov, -1);
  }
  if (volume <= 1e-12) return s;
  const float v = static_cast<float>(volume);
  const btVector3 centroid = firstMoment / v;
  // Covariance about the centroid, per unit volume, then inertia = trace(C)·E − C.
  btMatrix3x3 c = Add(Scaled(cov, 1 / v), Scaled(Outer(centroid, centroid), -1));
  const float tr = c[0][0] + c[1][1] + c[2][2];
  s.volume = v;
  // The sums were taken relative to ref, so it is added back.
  s.centroid = centroid + ref;
  s.unitInertia = Add(Diagonal(tr, tr, tr), Scaled(c, -1));
  return s;
}

// The rotation must be free of scale: the volume is copied unchanged, and the transpose serves as
// the inverse.
SolidMass Place(const SolidMass& s, const btMatrix3x3& rotation, const btVector3& offset) {
  SolidMass out = s;
  out.centroid = rotation * s.centroid + offset;
  out.unitInertia = rotation * s.unitInertia * rotation.transpose();
  return out;
}

BodyMass CombineSolids(const std::vector<SolidMass>& solids, float mass) {
  BodyMass out;
  double total = 0;
  for (const auto& s : solids) total += s.volume;
  // Without volume or mass there is nothing to share out, so each axis gets a nonzero moment: mass
  // 5 gives (5, 5, 5), mass 0 gives (1, 1, 1).
  if (total <= 1e-12 || mass <= 0) {
    out.principal = btVector3(1, 1, 1) * (mass > 0 ? mass : 1);
    return out;
  }
  btVector3 com(0, 0, 0);
  for (const auto& s : solids) com += s.centroid * static_cast<float>(s.volume / total);
  btMatrix3x3 inertia = Diagonal(0, 0, 0);
  for (const auto& s : solids) {
    // Volumes 1 and 3 with mass 8 give parts of 2 and 6. Each part's inertia is moved to the
    // common centre before it is added, as tensors about different points cannot be summed.
    const float m = static_cast<float>(mass * s.volume / total);
    inertia = Add(inertia, Scaled(Add(s.unitInertia, ParallelAxis(s.centroid - com)), m));
  }
  out.centerOfMass = com;
  // Symmetric, so Jacobi rotations make it diagonal: inertia = rot · diag · rotᵀ.
  btMatrix3x3 diag = inertia;
  btMatrix3x3 rot = btMatrix3x3::getIdentity();
  const float scale = std::fabs(inertia[0][0]) + std::fabs(inertia[1][1]) + std::fabs(inertia[2][2]);
  diag.diagonalize(rot, scale * 1e-7f, 32);
  // The columns of rot are the principal axes in the solids' frame, in the same order as the
  // moments below.
  out.rotation = rot;
  out.principal = btVector3(diag[0][0], diag[1][1], diag[2][2]);
  return out;
}

}  // namespace eng::phys
