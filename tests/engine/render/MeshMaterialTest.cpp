/*
 * Checks mesh building and material handling through their public calls. The mesh tests need no
 * world: they recompute face normals from vertices and triangles, compare sizes, and feed bad
 * indices or blend shape frames to see them refused. The material tests run on the fixture's fresh
 * world, where two renderers start from one shared material, so the difference between a private
 * copy and an edit of the shared object becomes visible. Order matters in both: vertices come
 * before triangles and blend frames, which are checked against them, and a renderer keeps the
 * shared material until its own copy is asked for.
 */
#include <gtest/gtest.h>

#include "RenderFixture.hpp"
#include "engine/render/Renderer.hpp"

namespace eng::test {
namespace {

TEST(RenderMesh, BuiltInShapesFaceOutwardWithUnitNormals) {
  const PrimitiveType kinds[] = {PrimitiveType::Box, PrimitiveType::BevelledBox, PrimitiveType::Cylinder,
                                 PrimitiveType::Wedge, PrimitiveType::Sphere};
  for (PrimitiveType k : kinds) {
    // The reference outlives the handle returned here, so the mesh must be kept alive elsewhere.
    const Mesh& m = *Mesh::Primitive(k);
    SCOPED_TRACE(m.name);
    ASSERT_GT(m.triangleCount(), 0);
    ASSERT_EQ(m.normals().size(), m.vertices().size());
    ASSERT_EQ(m.uv().size(), m.vertices().size());
    // Convex: every front face looks away from a point inside (the mean of the vertices), and
    // so does every vertex normal.
    const auto& v = m.vertices();
    Vector3 centre;
    // Dividing before adding gives the mean directly; the sum relies on a default Vector3 being
    // zero.
    for (Vector3 p : v) centre += p / static_cast<float>(v.size());
    const auto& t = m.GetTriangles();
    for (size_t i = 0; i < t.size(); i += 3) {
      const Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
      // The order of the corners sets the sign: swapping b and c would turn the normal inward.
      const Vector3 f = Vector3::Cross(b - a, c - a);
      // The strict comparison also fails for a triangle without area, whose cross product is zero.
      ASSERT_GT(Vector3::Dot(f, (a + b + c) / 3 - centre), 0) << "triangle " << i / 3;
    }
    for (size_t i = 0; i < v.size(); ++i) {
      EXPECT_NEAR(m.normals()[i].magnitude(), 1, 1e-4f);
      // Unlike the face check this allows a tiny negative value, so rounding does not fail a
      // normal at right angles to the centre line.
      EXPECT_GE(Vector3::Dot(m.normals()[i], v[i] - centre), -1e-4f);
    }
  }
  // The quad is left out of the loop because it is flat: its mean vertex lies in its own plane, so
  // the outward test would give 0 and fail.
  const Mesh& quad = *Mesh::Primitive(PrimitiveType::Quad);
  const auto& t = quad.GetTriangles();
  const auto& v = quad.vertices();
  EXPECT_LT(Vector3::Cross(v[t[1]] - v[t[0]], v[t[2]] - v[t[0]]).z, 0);  // faces -z, towards a default camera
}

TEST(RenderMesh, SizesBoundsAndRefusedIndices) {
  EXPECT_EQ(Mesh::Box(Vector3(2, 4, 6))->bounds().size(), Vector3(2, 4, 6));
  // Radius 0.5 and height 2 give a width and depth of 1, the diameter.
  EXPECT_EQ(Mesh::Cylinder(0.5f, 2)->bounds().size(), Vector3(1, 2, 1));
  // The bevel is cut out of the given size and does not add to it.
  EXPECT_EQ(Mesh::BevelledBox(Vector3(1, 1, 1), 0.2f)->bounds().size(), Vector3(1, 1, 1));
  EXPECT_EQ(Mesh::Wedge(Vector3(2, 1, 1))->bounds().size(), Vector3(2, 1, 1));

  Mesh m;
  m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  // Three vertices allow indices 0 to 2, so 3 is refused.
  EXPECT_FALSE(m.SetTriangles({0, 1, 3}));
  // Indices come in threes; two of them make no triangle.
  EXPECT_FALSE(m.SetTriangles({0, 1}));
  const uint32_t before = m.version();
  // Filling submesh 1 first also brings submesh 0 into being, hence a count of 2.
  EXPECT_TRUE(m.SetTriangles({0, 2, 1}, 1));
  EXPECT_EQ(m.subMeshCount(), 2);
  EXPECT_GT(m.version(), before);
  m.RecalculateNormals();
  // The winding 0, 2, 1 gives edges (0, 1, 0) and (1, 0, 0), whose cross product is (0, 0, -1).
  EXPECT_EQ(m.normals()[0], Vector3(0, 0, -1));
}

TEST(RenderMesh, BlendShapeWeightsBlendTheirFrames) {
  Mesh m;
  m.SetVertices({{0, 0, 0}, {1, 0, 0}});
  ASSERT_TRUE(m.AddBlendShapeFrame("stretch", 100, {{0, 0, 0}, {2, 0, 0}}));
  // Two frames make one shape: the offsets reach y 1 at weight 50 and y 3 at weight 100.
  ASSERT_TRUE(m.AddBlendShapeFrame("lift", 50, {{0, 1, 0}, {0, 1, 0}}));
  ASSERT_TRUE(m.AddBlendShapeFrame("lift", 100, {{0, 3, 0}, {0, 3, 0}}));
  EXPECT_FALSE(m.AddBlendShapeFrame("lift", 80, {{0, 0, 0}, {0, 0, 0}}));  // weights must rise
  // A frame needs one offset for each vertex; one offset for two vertices is refused.
  EXPECT_FALSE(m.AddBlendShapeFrame("bad", 100, {{0, 0, 0}}));
  EXPECT_EQ(m.GetBlendShapeIndex("lift"), 1);
  EXPECT_EQ(m.GetBlendShapeIndex("none"), -1);
  struct Case {
    float stretch, lift;
    Vector3 v1;
  };
  // Weights between frames are interpolated. Stretch 50 adds half of 2 to x, giving 2; lift 25 is
  // halfway to the first frame, giving y 0.5; lift 75 is halfway between 1 and 3, giving y 2.
  const Case cases[] = {{0, 0, {1, 0, 0}}, {50, 0, {2, 0, 0}}, {100, 25, {3, 0.5f, 0}}, {0, 75, {1, 2, 0}}, {0, 100, {1, 3, 0}}};
  for (const Case& c : cases) {
    Mesh out;
    // Weights go by shape index, the order in which the shapes were first added.
    const float w[] = {c.stretch, c.lift};
    m.ApplyBlendShapes(w, out);
    EXPECT_EQ(out.vertices()[1], c.v1) << c.stretch << " " << c.lift;
  }

  // Vertices replaced by a longer list: the old shapes no longer fit and are left out.
  m.SetVertices({{0, 0, 0}, {1, 0, 0}, {5, 5, 5}});
  Mesh out;
  // Full weights make a wrongly applied shape show: vertex 1 would move to (3, 3, 0).
  const float w[] = {100, 100};
  m.ApplyBlendShapes(w, out);
  ASSERT_EQ(out.vertexCount(), 3);
  EXPECT_EQ(out.vertices()[1], Vector3(1, 0, 0));
  EXPECT_EQ(out.vertices()[2], Vector3(5, 5, 5));
}

class RenderMaterial : public RenderFixture {};

TEST_F(RenderMaterial, InstancesAreCopiesSharedOnesAreShared) {
  auto paint = Material::Create("Standard", "MAT_Skin_Dark Blue", Color::blue());
  auto* a = world().CreateObject("a")->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Box), paint);
  auto* b = world().CreateObject("b")->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Box), paint);

  // The first call to material() gives this renderer its own copy, so red never reaches paint or
  // b.
  a->material()->SetColor("_Color", Color::red());
  EXPECT_EQ(a->material()->color(), Color::red());
  EXPECT_EQ(paint->color(), Color::blue());
  // Renderer b has not called material(), so it still holds the very same object.
  EXPECT_EQ(b->sharedMaterial(), paint);
  EXPECT_EQ(a->material(), a->material());  // copied once
  EXPECT_EQ(a->material()->name, "MAT_Skin_Dark Blue (Instance)");

  b->sharedMaterial()->SetColor(Color::green());  // edits the asset: every sharer sees it
  EXPECT_EQ(paint->color(), Color::green());

  // A swapped list becomes the renderer's own; an empty slot stays empty.
  auto light = Material::Create("Standard", "MAT_Skin_Light Blue");
  b->SetMaterials({light, nullptr});
  // Pointers are compared, so the slot must hold light itself and not a copy.
  EXPECT_EQ(b->materials()[0], light);
  EXPECT_EQ(b->materials()[1], nullptr);
}

TEST_F(RenderMaterial, PropertiesByNameWithDefaults) {
  Material m(Shader::Find("Unlit/Texture"), "beam");
  EXPECT_TRUE(m.HasProperty("_MainTex"));
  EXPECT_TRUE(m.HasProperty("_Color"));
  EXPECT_FALSE(m.HasProperty("_EmissionColor"));
  // A property the shader has but nobody set reads white here, while one it lacks reads black
  // instead of failing.
  EXPECT_EQ(m.GetColor("_Color"), Color::white());
  EXPECT_EQ(m.GetColor("_EmissionColor"), Color::black());
  EXPECT_EQ(m.mainTextureScale(), Vector2(1, 1));
  m.SetTextureScale("_MainTex", Vector2(-3.5f, 1));
  // The short accessors and the "_MainTex" name reach the same slot, which the texture set by name
  // below confirms.
  m.SetMainTextureOffset(Vector2(0.25f, 0));
  EXPECT_EQ(m.GetTextureScale("_MainTex"), Vector2(-3.5f, 1));
  EXPECT_EQ(m.mainTextureOffset(), Vector2(0.25f, 0));
  auto tex = std::make_shared<Texture2D>(2, 2, Color::red());
  m.SetTexture("_MainTex", tex);
  EXPECT_EQ(m.mainTexture(), tex);
  EXPECT_EQ(Shader::Find("No/Such"), nullptr);
  // Find reports an unknown shader as null, but Create falls back to the standard one, so its
  // result can be used without a check.
  EXPECT_EQ(Material::Create("No/Such", "x")->shader(), Shader::Standard());
  EXPECT_GE(Material::Create("Sprites/Default", "s")->renderQueue(), 2500);
}

}  // namespace
}  // namespace eng::test
