/*
 * Turns a list of points into a ribbon mesh and adds its draw calls for one view at a time. Lines
 * and trails each gather world-space points with a place from 0 to 1 for each, then call
 * BuildStrip and after it DrawStrip. Every build overwrites the same mesh and bounds, so a draw
 * must directly follow the build for its view. Trails also record and expire points in LateUpdate,
 * and drawing reads what is left.
 */
#include "engine/render/LineRenderer.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"

namespace eng {

// ---------------------------------------------------------------- shared strip

StripRenderer::StripRenderer() {
  SetSharedMaterial(Material::DefaultSprite());
  shadowCastingMode = ShadowCastingMode::Off;
  receiveShadows = false;
  strip_->name = "Strip";
}

void StripRenderer::SetStartWidth(float w) { SetWidth(w, endWidth()); }
void StripRenderer::SetEndWidth(float w) { SetWidth(startWidth(), w); }

void StripRenderer::SetWidth(float start, float end) {
  // startWidth() and endWidth() already include the multiplier, and SetStartWidth and SetEndWidth
  // pass those results back in here. Keeping the old multiplier would apply it twice: a curve end
  // of 0.5 under a multiplier of 2 reads as 1 and is stored as 1.
  widthMultiplier = 1;
  widthCurve = AnimationCurve::Linear(0, start, 1, end);
}

void StripRenderer::SetStartColor(Color c) {
  // Read before the keys are replaced. Any keys between the two ends are lost.
  const Color e = endColor();
  colorGradient.SetKeys({{c, 0}, {e, 1}}, {{c.a, 0}, {e.a, 1}});
}

void StripRenderer::SetEndColor(Color c) {
  const Color s = startColor();
  colorGradient.SetKeys({{s, 0}, {c, 1}}, {{s.a, 0}, {c.a, 1}});
}

void StripRenderer::CopySettingsFrom(const StripRenderer& o) {
  widthCurve = o.widthCurve;
  widthMultiplier = o.widthMultiplier;
  colorGradient = o.colorGradient;
  textureMode = o.textureMode;
  alignment = o.alignment;
  numCornerVertices = o.numCornerVertices;
  numCapVertices = o.numCapVertices;
  SetSharedMaterials(o.sharedMaterials());
  shadowCastingMode = o.shadowCastingMode;
  receiveShadows = o.receiveShadows;
  sortingOrder = o.sortingOrder;
}

// Places two vertices at each point, one on either side, and joins neighbouring pairs with two
// triangles. The list t needs an entry for every point, and a closed strip needs at least one
// point because P divides by the point count.
void StripRenderer::BuildStrip(const std::vector<Vector3>& pts, const std::vector<float>& t, bool closed,
                               const ViewInfo& view) {
  const size_t n = pts.size();
  std::vector<Vector3> verts, normals;
  std::vector<Vector2> uvs;
  std::vector<Color> colors;
  std::vector<int> tris;
  verts.reserve(n * 2 + 2);
  const size_t count = closed ? n + 1 : n;  // a loop repeats its first point at the end
  auto P = [&](size_t i) { return pts[i % n]; };
  const Vector3 objectForward = transform()->forward();
  Vector3 lastSide = Vector3::up();
  float along = 0;
  for (size_t i = 0; i < count; ++i) {
    const Vector3 p = P(i);
    Vector3 prev, next;
    if (closed) {
      // Wraps at both ends. In a loop of 4 points, i = 0 and the repeated i = 4 both get
      // neighbours 3 and 1, so the two ends of the strip get the same direction and meet without a
      // gap.
      prev = P((i + n - 1) % n);
      next = P((i + 1) % n);
    } else {
      prev = i > 0 ? pts[i - 1] : p;
      next = i + 1 < n ? pts[i + 1] : p;
    }
    Vector3 dir = (next - prev).normalized();
    // Neighbours at the same place give no direction, so the x axis stands in.
    if (dir.sqrMagnitude() == 0) dir = Vector3::right();
    // An orthographic view is faced the same way at every point; a perspective one is faced from
    // each point separately.
    const Vector3 facing = alignment == LineAlignment::TransformZ
                               ? -objectForward
                               : (view.orthographic ? -view.forward : (view.position - p).normalized());
    Vector3 side = Vector3::Cross(dir, facing).normalized();
    // A segment pointing straight along the facing direction has no sideways direction of its own.
    // Reusing the previous one keeps the strip from collapsing to zero width there.
    if (side.sqrMagnitude() == 0) side = lastSide;
    lastSide = side;
    if (i > 0) along += Vector3::Distance(P(i - 1), p);
    // The repeated point of a loop has no entry in t, so it takes 1 while the same point at the
    // start keeps its own value.
    const float ti = closed ? (i == n ? 1.0f : t[i]) : t[i];
    const float half = 0.5f * widthMultiplier * widthCurve.Evaluate(ti);
    float u = 0;
    switch (textureMode) {
      case LineTextureMode::Stretch: u = ti; break;
      case LineTextureMode::Tile: u = along; break;
      case LineTextureMode::DistributePerSegment: u = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0; break;
      case LineTextureMode::RepeatPerSegment: u = static_cast<float>(i); break;
    }
    const Color c = colorGradient.Evaluate(ti);
    verts.push_back(p + side * half);
    verts.push_back(p - side * half);
    uvs.push_back(Vector2(u, 1));
    uvs.push_back(Vector2(u, 0));
    colors.push_back(c);
    colors.push_back(c);
    normals.push_back(facing);
    normals.push_back(facing);
    if (i > 0) {
      const int a = static_cast<int>(2 * (i - 1));
      // The two triangles share the edge a + 1 to a + 2. For i = 2, a is 2, giving 2, 3, 4 and 3,
      // 5, 4.
      tris.insert(tris.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
  }
  strip_->Clear();
  strip_->SetVertices(std::move(verts));
  strip_->SetNormals(std::move(normals));
  strip_->SetUV(std::move(uvs));
  strip_->SetColors(std::move(colors));
  strip_->SetTriangles(std::move(tris));
  bounds_ = strip_->bounds();
}

void StripRenderer::DrawStrip(const ViewInfo& view, std::vector<DrawCall>& out) {
  if (strip_->triangleCount() == 0 || !view.Sees(strip_->bounds())) return;
  // The vertices are already in world space, hence the identity matrix.
  AppendMeshDraws(*strip_, Matrix4x4::identity(), view, out, nullptr, true);
}

namespace {
// Place along the points by length; evenly by index when they all coincide.
std::vector<float> ByLength(const std::vector<Vector3>& pts, bool closed) {
  const size_t n = pts.size();
  std::vector<float> t(n, 0);
  float total = 0;
  for (size_t i = 1; i < n; ++i) total += Vector3::Distance(pts[i - 1], pts[i]);
  // A loop also counts the way back. Points at x = 0, 1 and 4 give 0, 0.25 and 1 when open;
  // closed, the total is 8 and they give 0, 0.125 and 0.5.
  if (closed && n > 1) total += Vector3::Distance(pts[n - 1], pts[0]);
  float acc = 0;
  for (size_t i = 0; i < n; ++i) {
    if (i > 0) acc += Vector3::Distance(pts[i - 1], pts[i]);
    t[i] = total > 0 ? acc / total : (n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0);
  }
  return t;
}
}  // namespace

// ---------------------------------------------------------------- lines

void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<size_t>(std::max(0, count))); }

Vector3 LineRenderer::GetPosition(int i) const {
  return i >= 0 && i < positionCount() ? positions_[static_cast<size_t>(i)] : Vector3::zero();
}

void LineRenderer::SetPosition(int i, Vector3 p) {
  if (i < 0 || i >= positionCount()) {
    Log::Error("LineRenderer::SetPosition: index " + std::to_string(i) + " outside " +
               std::to_string(positionCount()) + " points");
    return;
  }
  positions_[static_cast<size_t>(i)] = p;
}

void LineRenderer::SetPositions(std::vector<Vector3> points) { positions_ = std::move(points); }

void LineRenderer::CollectDraws(const ViewInfo& view, std::vector<DrawCall>& out) {
  if (positions_.size() < 2) return;
  // Works on a copy, so the stored points stay in local space for the next view.
  std::vector<Vector3> world = positions_;
  if (!useWorldSpace) {
    const Matrix4x4 m = transform()->localToWorldMatrix();
    for (Vector3& p : world) p = m.MultiplyPoint3x4(p);
  }
  // Two points are drawn open even with loop set, as closing them would only retrace the one
  // segment.
  const bool closed = loop && world.size() > 2;
  BuildStrip(world, ByLength(world, closed), closed, view);
  DrawStrip(view, out);
}

// ---------------------------------------------------------------- trails

TrailRenderer::TrailRenderer() { wantsLateUpdate_ = true; }

void TrailRenderer::Clear() { points_.clear(); }

Vector3 TrailRenderer::GetPosition(int i) const {
  return i >= 0 && i < positionCount() ? points_[static_cast<size_t>(i)].p : Vector3::zero();
}

void TrailRenderer::AddPosition(Vector3 p) { points_.push_back(Point{p, gameObject()->world().time().time}); }

void TrailRenderer::LateUpdate() {
  const double now = gameObject()->world().time().time;
  const bool had = !points_.empty();
  // With a time of 5, a point born at 2 goes at 7. Expiry runs before adding, so a resting object
  // that still emits gets a fresh point in the same update.
  std::erase_if(points_, [&](const Point& pt) { return now - pt.born >= time; });
  if (emitting && time > 0) {
    const Vector3 p = transform()->position();
    // Measured from the last recorded point and not the last frame, so slow movement adds up until
    // it is far enough.
    if (points_.empty() || Vector3::Distance(points_.back().p, p) >= minVertexDistance) {
      points_.push_back(Point{p, now});
    }
  }
  // Needs a trail that had points before this update and has none after it, so one that never
  // started is not destroyed.
  if (autodestruct && had && points_.empty()) gameObject()->world().Destroy(gameObject());
}

void TrailRenderer::CollectDraws(const ViewInfo& view, std::vector<DrawCall>& out) {
  if (points_.empty() || time <= 0) return;
  const double now = gameObject()->world().time().time;
  // Head (the object) first, so the gradient and the width curve start at the object.
  std::vector<Vector3> pts;
  std::vector<float> t;
  const Vector3 head = transform()->position();
  // Joins the strip to the object between recorded points, unless the newest point is already
  // there and would add a segment of no length.
  if (emitting && Vector3::Distance(points_.back().p, head) > 1e-5f) {
    pts.push_back(head);
    t.push_back(0);
  }
  for (auto it = points_.rbegin(); it != points_.rend(); ++it) {
    pts.push_back(it->p);
    // The place along a trail is age, not length: with a time of 5, a point 2 seconds old sits at
    // 0.4. Clamping covers points that are past their time but not yet removed by LateUpdate.
    t.push_back(Mathf::Clamp01(static_cast<float>((now - it->born) / time)));
  }
  if (pts.size() < 2) return;
  BuildStrip(pts, t, false, view);
  DrawStrip(view, out);
}

}  // namespace eng
