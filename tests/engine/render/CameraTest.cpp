/*
 * Checks the camera's conversions between world, viewport, screen and ray in two ways: by going
 * there and back, and against positions worked out by hand. The fixture class makes cameras with
 * the same size and field of view, so the tests differ only in projection, pose, rect and target.
 * The last test covers how pixel size follows the rect and the target texture, and which camera
 * counts as the main one.
 */
#include <gtest/gtest.h>

#include "RenderFixture.hpp"
#include "engine/render/Camera.hpp"

namespace eng::test {
namespace {

class RenderCamera : public RenderFixture {
 protected:
  Camera* Make(bool ortho, Vector3 pos, Vector3 euler) {
    Object* o = world().CreateObject("cam");
    o->transform().SetPosition(pos);
    o->transform().SetEulerAngles(euler);
    Camera* c = o->AddComponent<Camera>();
    c->orthographic = ortho;
    c->orthographicSize = 5;
    c->fieldOfView = 60;
    return c;
  }
};

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(RenderCamera, WorldScreenRoundTripsForBothKinds) {
  struct Case {
    bool ortho;
    Vector3 pos, euler;
    Rect rect;
  };
  const Case cases[] = {
      {true, {0, 0, -10}, {0, 0, 0}, {0, 0, 1, 1}},
      {false, {0, 0, -10}, {0, 0, 0}, {0, 0, 1, 1}},
      {true, {3, 2, -7}, {20, -35, 10}, {0.25f, 0.1f, 0.5f, 0.6f}},
      {false, {-4, 6, -12}, {25, 15, 0}, {0, 0.5f, 1, 0.5f}},
  };
  const Vector3 points[] = {{0, 0, 0}, {1.5f, -2, 3}, {-4, 3.5f, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ortho ? "orthographic" : "perspective"));
    Camera* cam = Make(c.ortho, c.pos, c.euler);
    cam->rect = c.rect;
    for (Vector3 p : points) {
      // The z of a screen or viewport point is its depth in front of the camera, so the way back
      // needs the whole vector and not just x and y.
      const Vector3 s = cam->WorldToScreenPoint(p);
      ExpectNear(cam->ScreenToWorldPoint(s), p);
      const Vector3 v = cam->WorldToViewportPoint(p);
      ExpectNear(cam->ViewportToWorldPoint(v), p);
      ExpectNear(cam->ViewportToScreenPoint(v), s);
      // The picking ray through the point's screen position passes through the point.
      const Ray ray = cam->ScreenPointToRay(s);
      // The dot product gives the distance along a unit direction to the point nearest p. If the
      // ray misses p, GetPoint lands beside it and the comparison fails.
      const float along = Vector3::Dot(p - ray.origin, ray.direction);
      ExpectNear(ray.GetPoint(along), p, 2e-3f);
    }
  }
}

TEST_F(RenderCamera, KnownPointsLandWhereTheProjectionPutsThem) {
  // Headless screen: 1080 x 2340.
  Camera* ortho = Make(true, {0, 0, -10}, {0, 0, 0});
  ExpectNear(ortho->WorldToScreenPoint({0, 0, 0}), {540, 1170, 10});
  ExpectNear(ortho->WorldToScreenPoint({0, 5, 0}), {540, 2340, 10});  // the size is half the height
  // The view is 10 units high, so half its width is 5 * 1080 / 2340, about 2.31. That x is the
  // right edge (1), y -5 is the bottom edge (0), and the depth is 3 + 10 = 13.
  const float halfWidth = 5 * 1080.0f / 2340.0f;
  ExpectNear(ortho->WorldToViewportPoint({halfWidth, -5, 3}), {1, 0, 13});
  // A screen point at depth 0 sits on the camera's plane.
  ExpectNear(ortho->ScreenToWorldPoint({540, 1170, 0}), {0, 0, -10});
  EXPECT_NEAR(ortho->ScreenPointToRay({0, 0, 0}).direction.z, 1, 1e-6f);

  Camera* persp = Make(false, {0, 0, -10}, {0, 0, 0});
  ExpectNear(persp->WorldToScreenPoint({0, 0, 0}), {540, 1170, 10});
  // At distance d the view is 2 d tan(30) tall.
  const float top = 10 * std::tan(30 * Mathf::Deg2Rad);
  ExpectNear(persp->WorldToViewportPoint({0, top, 0}), {0.5f, 1, 10});
  ExpectNear(persp->ScreenToWorldPoint({540, 1170, 0}), {0, 0, -10});  // the eye
  const Ray r = persp->ScreenPointToRay({540, 2340, 0});
  EXPECT_NEAR(r.direction.y / r.direction.z, std::tan(30 * Mathf::Deg2Rad), 1e-4f);
  // The near plane is 0.3 in front of the eye: z is -10 + 0.3 = -9.7, and the top edge there is
  // 0.3 * tan(30), about 0.173.
  ExpectNear(r.origin, {0, 0.3f * std::tan(30 * Mathf::Deg2Rad), -9.7f});  // on the near plane
}

TEST_F(RenderCamera, RectTargetAndMainCamera) {
  Camera* cam = Make(true, {0, 0, -10}, {0, 0, 0});
  cam->rect = Rect(0, 0, 1, 0.3f);
  // 0.3 of the 2340 pixel height is 702.
  EXPECT_EQ(cam->pixelRect(), Rect(0, 0, 1080, 702));
  EXPECT_NEAR(cam->aspect(), 1080.0f / 702.0f, 1e-5f);
  cam->targetTexture = std::make_shared<RenderTexture>(256, 128);
  cam->rect = Rect(0, 0, 1, 1);
  // With a target texture the rect is a share of the texture's 256 x 128 pixels, no longer of the
  // screen.
  EXPECT_EQ(cam->pixelRect(), Rect(0, 0, 256, 128));
  EXPECT_FLOAT_EQ(cam->aspect(), 2);

  EXPECT_EQ(Camera::main(), nullptr);  // untagged
  Camera* tagged = Make(false, {}, {});
  tagged->gameObject()->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), tagged);
  // A disabled camera does not count as main even though it keeps its tag.
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace eng::test
