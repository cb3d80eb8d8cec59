// The built-in shapes. Each face is oriented against its outward normal as it is added, so the
// builders only need to name the corners, not their order.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/Mesh.hpp"

namespace eng {
namespace {

// Gathers the vertices and indices of one shape, then moves them into a mesh, so a builder serves
// for a single Build.
struct Builder {
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<int> tris;

  int Vertex(Vector3 p, Vector3 normal, Vector2 t) {
    v.push_back(p);
    n.push_back(normal);
    uv.push_back(t);
    return static_cast<int>(v.size()) - 1;
  }
  // Front face towards `outward`.
  void Tri(int a, int b, int c, Vector3 outward) {
    // For the unit quad facing -z, corners (-0.5, -0.5), (0.5, -0.5), (0.5, 0.5) give the cross
    // product (0, 0, 1). Its dot with the outward normal is -1, so b and c swap and the front
    // turns to -z.
    const Vector3 f = Vector3::Cross(v[static_cast<size_t>(b)] - v[static_cast<size_t>(a)],
                                     v[static_cast<size_t>(c)] - v[static_cast<size_t>(a)]);
    if (Vector3::Dot(f, outward) < 0) std::swap(b, c);
    tris.insert(tris.end(), {a, b, c});
  }
  // A flat face from corners given in order around its edge.
  void Face(std::span<const Vector3> corners, std::span<const Vector2> uvs, Vector3 normal) {
    const int first = static_cast<int>(v.size());
    for (size_t i = 0; i < corners.size(); ++i) Vertex(corners[i], normal, uvs[i]);
    for (size_t i = 1; i + 1 < corners.size(); ++i)
      Tri(first, first + static_cast<int>(i), first + static_cast<int>(i) + 1, normal);
  }
  void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal) {
    const std::array<Vector3, 4> p{a, b, c, d};
    const std::array<Vector2, 4> t{Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)};
    Face(p, t, normal);
  }
  std::shared_ptr<Mesh> Build(std::string name) {
    auto m = std::make_shared<Mesh>();
    m->name = std::move(name);
    // Vertices go in before the triangles, because SetTriangles refuses indices beyond the current
    // vertex count.
    m->SetVertices(std::move(v));
    m->SetNormals(std::move(n));
    m->SetUV(std::move(uv));
    m->SetTriangles(std::move(tris));
    return m;
  }
};

// Relies on a default Vector3 being zero, as one component alone is set.
Vector3 Axis(int a, float s) {
  Vector3 r;
  r[a] = s;
  return r;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Box(Vector3 size) { return BevelledBox(size, 0); }

std::shared_ptr<Mesh> Mesh::BevelledBox(Vector3 size, float bevel) {
  const Vector3 h = size * 0.5f;
  // Limited to the smallest half size, so the inner rectangle cannot turn inside out: a size of
  // (1, 1, 0.1) cuts a bevel of 0.1 down to 0.05.
  bevel = std::max(0.0f, std::min({bevel, h.x, h.y, h.z}));
  const Vector3 in = h - Vector3::one() * bevel;
  Builder b;
  // Faces: the inner rectangle of each side.
  for (int a = 0; a < 3; ++a)
    for (float s : {-1.0f, 1.0f}) {
      // The two axes across the face. With the default size and bevel, the +x face lies at x = 0.5
      // and spans -0.4 to 0.4 in y and z.
      const int u = (a + 1) % 3, w = (a + 2) % 3;
      auto corner = [&](float su, float sw) {
        Vector3 p;
        p[a] = s * h[a];
        p[u] = su * in[u];
        p[w] = sw * in[w];
        return p;
      };
      b.Quad(corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1), Axis(a, s));
    }
  // Without a bevel the inner rectangles are already the full sides, and the strips and corners
  // would have no area.
  if (bevel <= 0) return b.Build("Box");
  // Edges: a slanted strip between each pair of neighbouring faces.
  for (int a = 0; a < 3; ++a)
    for (int c = a + 1; c < 3; ++c) {
      // Axis numbers add up to 3, so this is the remaining one: a = 0 and c = 2 leave 1.
      const int along = 3 - a - c;
      for (float sa : {-1.0f, 1.0f})
        for (float sc : {-1.0f, 1.0f}) {
          // A point on the rim of face a (onA) or of face c, at one end of the strip. For the x
          // and y faces of the default shape these are (0.5, 0.4) and (0.4, 0.5), so the strip
          // faces halfway between both axes.
          auto p = [&](bool onA, float t) {
            Vector3 q;
            q[a] = sa * (onA ? h[a] : in[a]);
            q[c] = sc * (onA ? in[c] : h[c]);
            q[along] = t * in[along];
            return q;
          };
          b.Quad(p(true, -1), p(true, 1), p(false, 1), p(false, -1), (Axis(a, sa) + Axis(c, sc)).normalized());
        }
    }
  // Corners: one triangle where three strips meet.
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f})
      for (float sz : {-1.0f, 1.0f}) {
        const std::array<Vector3, 3> p{Vector3(sx * h.x, sy * in.y, sz * in.z), Vector3(sx * in.x, sy * h.y, sz * in.z),
                                       Vector3(sx * in.x, sy * in.y, sz * h.z)};
        const std::array<Vector2, 3> t{Vector2(0, 0), Vector2(1, 0), Vector2(0, 1)};
        b.Face(p, t, Vector3(sx, sy, sz).normalized());
      }
  return b.Build("Bevelled Box");
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
  segments = std::max(3, segments);
  const float hy = height * 0.5f;
  Builder b;
  // Side: one column of two vertices per step, shared by neighbouring quads for smooth shading.
  for (int i = 0; i <= segments; ++i) {
    const float ang = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
    const Vector3 dir(std::cos(ang), 0, std::sin(ang));
    const float u = static_cast<float>(i) / static_cast<float>(segments);
    b.Vertex(dir * radius + Vector3(0, -hy, 0), dir, Vector2(u, 0));
    b.Vertex(dir * radius + Vector3(0, hy, 0), dir, Vector2(u, 1));
  }
  for (int i = 0; i < segments; ++i) {
    // Column i holds its bottom vertex at 2i and its top one at 2i + 1, so c is the bottom of the
    // next column.
    const int a = 2 * i, c = 2 * i + 2;
    // The direction through the middle of the flat quad, which is its true outward normal.
    const float mid = 2 * Mathf::PI * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
    const Vector3 out(std::cos(mid), 0, std::sin(mid));
    b.Tri(a, c, c + 1, out);
    b.Tri(a, c + 1, a + 1, out);
  }
  // Caps: fans around a centre vertex.
  for (float s : {-1.0f, 1.0f}) {
    const Vector3 normal(0, s, 0);
    // Caps get their own vertices because their normals point along y, unlike those of the side at
    // the same positions.
    const int centre = b.Vertex(Vector3(0, s * hy, 0), normal, Vector2(0.5f, 0.5f));
    const int first = static_cast<int>(b.v.size());
    for (int i = 0; i < segments; ++i) {
      const float ang = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
      b.Vertex(Vector3(std::cos(ang) * radius, s * hy, std::sin(ang) * radius), normal,
               Vector2(0.5f + 0.5f * std::cos(ang), 0.5f + 0.5f * std::sin(ang)));
    }
    // The modulo closes the fan: with 24 segments the last triangle joins rim vertex 23 to 0.
    for (int i = 0; i < segments; ++i) b.Tri(centre, first + i, first + (i + 1) % segments, normal);
  }
  return b.Build("Cylinder");
}

std::shared_ptr<Mesh> Mesh::Wedge(Vector3 size) {
  const Vector3 h = size * 0.5f;
  Builder b;
  const Vector3 p0(-h.x, -h.y, 0), p1(h.x, -h.y, 0), p2(-h.x, h.y, 0);  // the right triangle
  auto at = [&](Vector3 p, float z) { return Vector3(p.x, p.y, z); };
  for (float s : {-1.0f, 1.0f}) {
    const std::array<Vector3, 3> tri{at(p0, s * h.z), at(p1, s * h.z), at(p2, s * h.z)};
    const std::array<Vector2, 3> t{Vector2(0, 0), Vector2(1, 0), Vector2(0, 1)};
    b.Face(tri, t, Vector3(0, 0, s));
  }
  b.Quad(at(p0, -h.z), at(p1, -h.z), at(p1, h.z), at(p0, h.z), Vector3::down());
  b.Quad(at(p0, -h.z), at(p2, -h.z), at(p2, h.z), at(p0, h.z), Vector3::left());
  // The slope runs along (-size.x, size.y), and (size.y, size.x) is perpendicular to it: for a 4
  // by 2 wedge, (-4, 2) and (2, 4) have a dot product of -8 + 8 = 0.
  b.Quad(at(p1, -h.z), at(p2, -h.z), at(p2, h.z), at(p1, h.z), Vector3(size.y, size.x, 0).normalized());
  return b.Build("Wedge");
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
  segments = std::max(3, segments);
  // With a single ring both pole tests below would skip their triangle and leave the sphere empty.
  rings = std::max(2, rings);
  Builder b;
  for (int r = 0; r <= rings; ++r) {
    // Runs from -PI/2 at the bottom pole to PI/2 at the top one. Each pole is a whole row of
    // vertices at one point, differing in u.
    const float lat = Mathf::PI * (static_cast<float>(r) / static_cast<float>(rings) - 0.5f);
    for (int s = 0; s <= segments; ++s) {
      const float lon = 2 * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
      const Vector3 dir(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
      b.Vertex(dir * radius, dir,
               Vector2(static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(r) / static_cast<float>(rings)));
    }
  }
  const int row = segments + 1;
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // c sits one ring above a. Adding two opposite corners gives the outward direction, as the
      // sphere is centred on the origin.
      const int a = r * row + s, c = a + row;
      const Vector3 out = (b.v[static_cast<size_t>(a)] + b.v[static_cast<size_t>(c + 1)]).normalized();
      if (r > 0) b.Tri(a, a + 1, c + 1, out);           // skipped at the pole: zero area
      // The top row of c and c + 1 meets in the pole, so the last ring leaves this one out. The
      // defaults give 24 * (2 * 16 - 2) = 720 triangles.
      if (r < rings - 1) b.Tri(a, c + 1, c, out);
    }
  return b.Build("Sphere");
}

std::shared_ptr<Mesh> Mesh::Quad(Vector2 size) {
  const float x = size.x * 0.5f, y = size.y * 0.5f;
  Builder b;
  b.Quad(Vector3(-x, -y, 0), Vector3(x, -y, 0), Vector3(x, y, 0), Vector3(-x, y, 0), Vector3::back());
  return b.Build("Quad");
}

const std::shared_ptr<Mesh>& Mesh::Primitive(PrimitiveType type) {
  // Built together on the first call, in the order of PrimitiveType, which indexes the array; a
  // new type needs its mesh at the same place. The array is never deleted, so the returned
  // references stay valid while other statics are destroyed at exit.
  static const auto* meshes = new std::array<std::shared_ptr<Mesh>, 6>{
      Box(), BevelledBox(), Cylinder(), Wedge(), Sphere(), Quad()};
  return (*meshes)[static_cast<size_t>(type)];
}

}  // namespace eng
