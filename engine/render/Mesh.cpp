/*
 * Edits triangle meshes and works out what follows from their lists: bounds, smooth normals and
 * blended poses. Vertices come first, because SetTriangles checks its indices and
 * AddBlendShapeFrame its offset lists against the current vertex count. Setters replace a whole
 * list and then call MarkChanged. ApplyBlendShapes works on copies and writes the posed result
 * into a mesh given by the caller.
 */
#include "engine/render/Mesh.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"

namespace eng {

// Bounds follow the new vertices at once. Index lists, normals and blend shapes stay as they were,
// so after a shorter list the triangles must be set again before RecalculateNormals indexes with
// them.
void Mesh::SetVertices(std::vector<Vector3> v) {
  vertices_ = std::move(v);
  RecalculateBounds();
  MarkChanged();
}

void Mesh::SetNormals(std::vector<Vector3> n) {
  normals_ = std::move(n);
  MarkChanged();
}

void Mesh::SetUV(std::vector<Vector2> uv) {
  uv_ = std::move(uv);
  MarkChanged();
}

void Mesh::SetColors(std::vector<Color> c) {
  colors_ = std::move(c);
  MarkChanged();
}

// Keeps at least one sub-mesh: a count of 0 gives 1. Shrinking drops the index lists past the end.
void Mesh::SetSubMeshCount(int count) {
  subMeshes_.resize(static_cast<size_t>(std::max(1, count)));
  MarkChanged();
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
  // Static, so the reference returned for a sub-mesh out of range stays valid after the call.
  static const std::vector<int> none;
  if (subMesh < 0 || subMesh >= subMeshCount()) return none;
  return subMeshes_[static_cast<size_t>(subMesh)];
}

bool Mesh::SetTriangles(std::vector<int> indices, int subMesh) {
  if (subMesh < 0) return false;
  if (indices.size() % 3 != 0) {
    Log::Error("Mesh '" + name + "': triangle list of " + std::to_string(indices.size()) +
               " indices is not a multiple of 3");
    return false;
  }
  // Checked in full before anything is stored, so a refused list leaves the old triangles in
  // place.
  for (int i : indices)
    if (i < 0 || i >= vertexCount()) {
      Log::Error("Mesh '" + name + "': index " + std::to_string(i) + " outside " +
                 std::to_string(vertexCount()) + " vertices");
      return false;
    }
  // Setting sub-mesh 2 on a mesh that has one makes three, with sub-mesh 1 left empty.
  if (subMesh >= subMeshCount()) subMeshes_.resize(static_cast<size_t>(subMesh) + 1);
  subMeshes_[static_cast<size_t>(subMesh)] = std::move(indices);
  MarkChanged();
  return true;
}

int Mesh::triangleCount() const {
  size_t n = 0;
  for (const auto& s : subMeshes_) n += s.size() / 3;
  return static_cast<int>(n);
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  colors_.clear();
  subMeshes_.assign(1, {});
  shapes_.clear();
  bounds_ = Bounds();
  MarkChanged();
}

// Sums the face vectors at each vertex: triangles that share an index shade smoothly, while
// duplicated vertices keep a hard edge.
void Mesh::RecalculateNormals() {
  std::vector<Vector3> n(vertices_.size());
  for (const auto& tris : subMeshes_)
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
      const auto a = static_cast<size_t>(tris[i]), b = static_cast<size_t>(tris[i + 1]),
                 c = static_cast<size_t>(tris[i + 2]);
      // Unnormalised: larger triangles weigh more.
      const Vector3 f = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
      n[a] += f;
      n[b] += f;
      n[c] += f;
    }
  for (auto& v : n) v = v.normalized();
  normals_ = std::move(n);
  MarkChanged();
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds();
    return;
  }
  // Starts from a real vertex; starting from zero would pull the origin into the box of a mesh
  // that lies away from it.
  Vector3 mn = vertices_[0], mx = vertices_[0];
  for (const Vector3& v : vertices_) {
    mn = Vector3::Min(mn, v);
    mx = Vector3::Max(mx, v);
  }
  bounds_.SetMinMax(mn, mx);
}

int Mesh::GetBlendShapeIndex(std::string_view shapeName) const {
  for (size_t i = 0; i < shapes_.size(); ++i)
    if (shapes_[i].name == shapeName) return static_cast<int>(i);
  return -1;
}

std::string Mesh::GetBlendShapeName(int index) const {
  if (index < 0 || index >= blendShapeCount()) return "";
  return shapes_[static_cast<size_t>(index)].name;
}

bool Mesh::AddBlendShapeFrame(std::string shapeName, float frameWeight, std::vector<Vector3> dv,
                              std::vector<Vector3> dn) {
  if (dv.size() != vertices_.size() || (!dn.empty() && dn.size() != vertices_.size())) {
    Log::Error("Mesh '" + name + "': blend shape '" + shapeName + "' does not match the vertex count");
    return false;
  }
  int idx = GetBlendShapeIndex(shapeName);
  if (idx < 0) {
    shapes_.push_back(Shape{std::move(shapeName), {}});
    idx = blendShapeCount() - 1;
  }
  Shape& s = shapes_[static_cast<size_t>(idx)];
  // ApplyBlendShapes relies on this order to find the frames around a weight. A new shape has no
  // frames yet, so its first one passes this test.
  if (!s.frames.empty() && frameWeight <= s.frames.back().weight) {
    Log::Error("Mesh '" + name + "': blend shape '" + s.name + "' frames must rise in weight");
    return false;
  }
  s.frames.push_back(Frame{frameWeight, std::move(dv), std::move(dn)});
  MarkChanged();
  return true;
}

void Mesh::ApplyBlendShapes(std::span<const float> weights, Mesh& out) const {
  std::vector<Vector3> v = vertices_;
  std::vector<Vector3> n = normals_;
  for (size_t si = 0; si < shapes_.size() && si < weights.size(); ++si) {
    const float w = weights[si];
    const Shape& s = shapes_[si];
    if (w == 0 || s.frames.empty()) continue;
    // Frames made for another vertex list (the vertices were replaced since) no longer apply.
    const bool fits = std::all_of(s.frames.begin(), s.frames.end(), [&](const Frame& f) {
      return f.dv.size() == v.size() && (f.dn.empty() || f.dn.size() == v.size());
    });
    if (!fits) continue;
    // The pair of frames around w, with the rest pose (weight 0, no offset) before the first.
    const Frame* lo = nullptr;
    const Frame* hi = &s.frames.front();
    // With frames at 50 and 100, w = 75 ends with lo = 50, hi = 100 and t = 0.5; w = 25 leaves lo
    // null and takes half of the first frame. At w = 120 both point to the last frame, so the
    // difference is zero and its offset holds.
    for (size_t f = 0; f < s.frames.size() && s.frames[f].weight < w; ++f) {
      lo = &s.frames[f];
      hi = f + 1 < s.frames.size() ? &s.frames[f + 1] : &s.frames[f];
    }
    const float w0 = lo ? lo->weight : 0;
    const float t = hi->weight != w0 ? (w - w0) / (hi->weight - w0) : w / hi->weight;
    for (size_t i = 0; i < v.size(); ++i) {
      const Vector3 a = lo ? lo->dv[i] : Vector3::zero();
      v[i] += a + (hi->dv[i] - a) * t;
      if (!hi->dn.empty() && i < n.size()) {
        const Vector3 an = lo && !lo->dn.empty() ? lo->dn[i] : Vector3::zero();
        n[i] += an + (hi->dn[i] - an) * t;
      }
    }
  }
  // Added offsets change the length of the normals, so they are brought back to unit length.
  if (!n.empty() && shapes_.size() > 0)
    for (auto& x : n) x = x.normalized();
  out.name = name;
  out.vertices_ = std::move(v);
  out.normals_ = std::move(n);
  out.uv_ = uv_;
  out.colors_ = colors_;
  out.subMeshes_ = subMeshes_;
  out.bounds_ = bounds_;
  out.RecalculateBounds();
  out.MarkChanged();
}

}  // namespace eng
