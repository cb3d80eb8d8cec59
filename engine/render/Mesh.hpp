#pragma once
// Triangle meshes built in code: a vertex list with normals, texture coordinates and colours,
// one index list per sub-mesh (sub-mesh i is drawn with material i), and blend shapes.
//
// Winding: a triangle's front face is the side from which its corners run clockwise; with the
// left-handed axes that is the side cross(b - a, c - a) points to. Back faces are not drawn.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/GpuResource.hpp"

namespace eng {

enum class PrimitiveType { Box, BevelledBox, Cylinder, Wedge, Sphere, Quad };

class Mesh : public GpuResource {
 public:
  std::string name;

  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<Vector3>& normals() const { return normals_; }
  const std::vector<Vector2>& uv() const { return uv_; }
  const std::vector<Color>& colors() const { return colors_; }
  // Normals, texture coordinates and colours are optional; when given they match the vertex
  // count (a mismatched list is logged and dropped at draw time).
  void SetVertices(std::vector<Vector3> v);
  void SetNormals(std::vector<Vector3> n);
  void SetUV(std::vector<Vector2> uv);
  void SetColors(std::vector<Color> c);

  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  void SetSubMeshCount(int count);
  const std::vector<int>& GetTriangles(int subMesh = 0) const;
  // Index triples; a list with an index outside the vertices is refused (logged).
  bool SetTriangles(std::vector<int> indices, int subMesh = 0);
  int triangleCount() const;  // over all sub-meshes

  void Clear();
  void RecalculateNormals();
  void RecalculateBounds();
  const Bounds& bounds() const { return bounds_; }

  // Blend shapes: per-vertex offsets reached at a frame weight (usually 100). A shape's weight
  // between its frames blends them linearly; below the first frame it scales from zero.
  int blendShapeCount() const { return static_cast<int>(shapes_.size()); }
  int GetBlendShapeIndex(std::string_view shapeName) const;  // -1 when absent
  std::string GetBlendShapeName(int index) const;
  bool AddBlendShapeFrame(std::string shapeName, float frameWeight, std::vector<Vector3> deltaVertices,
                          std::vector<Vector3> deltaNormals = {});
  // Writes this mesh with the given weights (one per shape, missing ones 0) applied into `out`.
  void ApplyBlendShapes(std::span<const float> weights, Mesh& out) const;

  // Fresh meshes of the built-in shapes, centred on the origin. The cylinder stands along y;
  // the wedge is a right triangle in the x-y plane (corners at -x-y, +x-y and -x+y) drawn out
  // along z; the quad lies in the x-y plane facing -z (towards a default camera).
  static std::shared_ptr<Mesh> Box(Vector3 size = Vector3::one());
  static std::shared_ptr<Mesh> BevelledBox(Vector3 size = Vector3::one(), float bevel = 0.1f);
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2, int segments = 24);
  static std::shared_ptr<Mesh> Wedge(Vector3 size = Vector3::one());
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  static std::shared_ptr<Mesh> Quad(Vector2 size = Vector2::one());
  // One shared mesh per shape with the default sizes; do not edit it.
  static const std::shared_ptr<Mesh>& Primitive(PrimitiveType type);

 private:
  struct Frame {
    float weight;
    std::vector<Vector3> dv, dn;
  };
  struct Shape {
    std::string name;
    std::vector<Frame> frames;  // rising weights
  };

  std::vector<Vector3> vertices_, normals_;
  std::vector<Vector2> uv_;
  std::vector<Color> colors_;
  std::vector<std::vector<int>> subMeshes_ = std::vector<std::vector<int>>(1);
  std::vector<Shape> shapes_;
  Bounds bounds_;
};

}  // namespace eng
