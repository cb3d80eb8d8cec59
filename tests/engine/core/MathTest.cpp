/*
 * Pins down the conventions of the maths types with worked values: rotations, matrices, scalars,
 * colours, then rectangles and boxes. Right is +x, up is +y and forward is +z, and angles are in
 * degrees. Inexact results go through the Expect helpers, which allow a tolerance, while exact
 * rules such as rounding, clamping and edge cases use plain equality. The tests share no state, so
 * they can run in any order.
 */
#include "engine/core/Math.hpp"

#include <gtest/gtest.h>

namespace eng {
namespace {

void ExpectNear(Vector3 expected, Vector3 actual, float tol = 1e-4f) {
  EXPECT_NEAR(expected.x, actual.x, tol);
  EXPECT_NEAR(expected.y, actual.y, tol);
  EXPECT_NEAR(expected.z, actual.z, tol);
}

// Compares by the angle between the two, since q and -q are the same rotation and a comparison by
// component would tell them apart.
void ExpectSameRotation(Quaternion expected, Quaternion actual) {
  EXPECT_LT(Quaternion::Angle(expected, actual), 0.01f)
      << "expected (" << expected.x << ", " << expected.y << ", " << expected.z << ", "
      << expected.w << ") got (" << actual.x << ", " << actual.y << ", " << actual.z << ", "
      << actual.w << ")";
}

void ExpectIdentity(const Matrix4x4& m, float tol = 1e-4f) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(r == c ? 1.0f : 0.0f, m.at(r, c), tol) << r << "," << c;
}

// ---------------------------------------------------------------------------------------------
// Rotations

TEST(MathRotation, StandardFormulaFacts) {
  ExpectNear(Vector3::up(), Quaternion::AngleAxis(90, Vector3::forward()) * Vector3::right());
  ExpectNear(Vector3::right(), Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward());
  ExpectNear(Vector3::forward(), Quaternion::AngleAxis(90, Vector3::right()) * Vector3::up());
  ExpectNear(Vector3::forward(), Vector3::Cross(Vector3::right(), Vector3::up()));
  // Composition applies the right-hand factor first.
  Quaternion aboutZ = Quaternion::AngleAxis(90, Vector3::forward());
  Quaternion aboutY = Quaternion::AngleAxis(90, Vector3::up());
  // The turn about z takes right to up, which the turn about y leaves alone. In the other order
  // right would end up pointing back, at (0, 0, -1).
  ExpectNear(Vector3::up(), (aboutY * aboutZ) * Vector3::right());
}

// Each case turns one vector so that a different order of the three axes lands elsewhere.
TEST(MathRotation, EulerTurnsAboutZThenXThenY) {
  // In the first case z takes right to up and y then leaves it there; with y first, right would go
  // to (0, 0, -1) and stay.
  struct Case {
    Vector3 euler, in, out;
  } cases[] = {
      {{0, 90, 90}, Vector3::right(), Vector3::up()},       // z before y
      {{90, 0, 90}, Vector3::right(), Vector3::forward()},  // z before x
      {{90, 90, 0}, Vector3::up(), Vector3::right()},       // x before y
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    ExpectNear(c.out, Quaternion::Euler(c.euler) * c.in);
  }
}

TEST(MathRotation, EulerAnglesRoundTrip) {
  // Each pitch here is short of 90 degrees either way, so the three angles can be compared one by
  // one; steeper ones are tested separately below.
  const Vector3 table[] = {
      {0, 0, 0},       {30, 45, 60},   {-45, 10, -170}, {89, 200, 300},  {-89, 359, 1},
      {10, 0, 0},      {0, 90, 0},     {0, 0, 90},      {0, 180, 0},     {0, -180, 0},
      {45, 180, 270},  {-30, -90, 45}, {60, 720, -360}, {0.01f, 0, 0.02f}, {85, 120, 350},
  };
  for (Vector3 e : table) {
    SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
    Vector3 back = Quaternion::Euler(e).eulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
      // DeltaAngle ignores whole turns, so -45 given and 315 read back count as equal.
      EXPECT_NEAR(0.0f, Mathf::DeltaAngle(e[i], back[i]), 2e-3f) << "axis " << i;
    }
  }
}

TEST(MathRotation, EulerAnglesOutsideThePitchRangeGiveTheSameRotation) {
  // Pitch past 90 degrees and gimbal lock read back as other angles of the same rotation.
  const Vector3 table[] = {{120, 30, 10}, {90, 40, 0}, {-90, 10, 25}, {270, 0, 0}, {180, 0, 0}};
  for (Vector3 e : table) {
    SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
    Quaternion q = Quaternion::Euler(e);
    // The angles themselves may differ: (120, 30, 10) and (60, 210, 190) describe one rotation.
    // Only the rotations are compared.
    ExpectSameRotation(q, Quaternion::Euler(q.eulerAngles()));
  }
}

TEST(MathRotation, LookRotation) {
  ExpectSameRotation(Quaternion::identity(), Quaternion::LookRotation(Vector3::forward()));
  Quaternion q = Quaternion::LookRotation(Vector3::right());
  ExpectNear(Vector3::right(), q * Vector3::forward());
  ExpectNear(Vector3::up(), q * Vector3::up());

  // Up is bent to stand at right angles to forward, leaning toward the requested up.
  Vector3 dir = Vector3{1, 1, 0}.normalized();
  q = Quaternion::LookRotation(dir, Vector3::up());
  ExpectNear(dir, q * Vector3::forward());
  Vector3 up = q * Vector3::up();
  EXPECT_NEAR(0, Vector3::Dot(up, dir), 1e-5f);
  EXPECT_GT(up.y, 0);
  // Right is up cross forward: (0, 1, 0) x (1, 1, 0) gives (0, 0, -1).
  ExpectNear(Vector3{0, 0, -1}, q * Vector3::right());

  // Looking straight along up has no preferred roll but still looks the right way.
  ExpectNear(Vector3::up(), Quaternion::LookRotation(Vector3::up()) * Vector3::forward());
  ExpectNear(Vector3::down(), Quaternion::LookRotation(Vector3::down()) * Vector3::forward());
  // A zero vector has no direction, so the result is no rotation at all.
  ExpectSameRotation(Quaternion::identity(), Quaternion::LookRotation(Vector3::zero()));
}

TEST(MathRotation, SlerpMidpointAndEnds) {
  Quaternion a = Quaternion::identity();
  Quaternion b = Quaternion::AngleAxis(90, Vector3::up());
  ExpectSameRotation(Quaternion::AngleAxis(45, Vector3::up()), Quaternion::Slerp(a, b, 0.5f));
  // The fraction is clamped to 0..1, so 2 gives the end and -1 the start.
  ExpectSameRotation(b, Quaternion::Slerp(a, b, 2));
  ExpectSameRotation(a, Quaternion::Slerp(a, b, -1));
  // -b is the same rotation; the path still takes the short way round.
  Quaternion minusB{-b.x, -b.y, -b.z, -b.w};
  ExpectSameRotation(Quaternion::AngleAxis(45, Vector3::up()), Quaternion::Slerp(a, minusB, 0.5f));
  EXPECT_NEAR(90, Quaternion::Angle(a, minusB), 1e-3f);
}

TEST(MathRotation, InverseUndoesTheRotation) {
  Quaternion q = Quaternion::Euler(20, -35, 110);
  ExpectSameRotation(Quaternion::identity(), q * Quaternion::Inverse(q));
  ExpectSameRotation(Quaternion::identity(), Quaternion::Inverse(q) * q);
  Vector3 v{1.5f, -2, 0.25f};
  // The vector check catches an inverse that only looks right when measured by angle.
  ExpectNear(v, Quaternion::Inverse(q) * (q * v));
}

TEST(MathRotation, FromToAndAngleAxisReadBack) {
  ExpectNear(Vector3::up(), Quaternion::FromToRotation(Vector3::right(), Vector3::up()) *
                                Vector3::right());
  // Opposite directions: half a turn about some perpendicular axis.
  ExpectNear(Vector3::left(),
             Quaternion::FromToRotation(Vector3::right(), Vector3::left()) * Vector3::right());
  float degrees;
  Vector3 axis;
  Quaternion::AngleAxis(-70, Vector3::up()).ToAngleAxis(degrees, axis);
  // A negative angle reads back as a positive one about the opposite axis: -70 about up becomes 70
  // about down.
  EXPECT_NEAR(70, degrees, 1e-3f);
  ExpectNear(Vector3::down(), axis);
}

// ---------------------------------------------------------------------------------------------
// Matrices

TEST(MathMatrix, TrsAndInverseRoundTrip) {
  Vector3 t{3, -2, 7};
  Quaternion r = Quaternion::Euler(30, 60, -15);
  Vector3 s{2, 0.5f, 3};
  Matrix4x4 m = Matrix4x4::TRS(t, r, s);
  Vector3 p{1, 2, -1};
  // Scale is applied first, then rotation, then translation.
  ExpectNear(t + r * Vector3::Scale(s, p), m.MultiplyPoint3x4(p));
  // MultiplyPoint also divides by w, which is 1 for such a matrix, so both must agree.
  ExpectNear(m.MultiplyPoint3x4(p), m.MultiplyPoint(p));
  // A direction is scaled and turned but not moved, hence no t.
  ExpectNear(r * Vector3::Scale(s, p), m.MultiplyVector(p));
  Matrix4x4 inv = m.inverse();
  ExpectIdentity(inv * m);
  ExpectIdentity(m * inv);
  ExpectNear(p, inv.MultiplyPoint3x4(m.MultiplyPoint3x4(p)));

  // A zero scale on y flattens space and cannot be undone. The inverse is then all zeros, exactly,
  // rather than infinities or NaN.
  Matrix4x4 flat = Matrix4x4::TRS(t, r, {1, 0, 1});
  Matrix4x4 none = flat.inverse();
  for (float v : none.m) EXPECT_EQ(0.0f, v);
}

TEST(MathMatrix, PerspectiveMapsNearToMinusOneAndFarToOne) {
  const float fov = 60, aspect = 1.5f, n = 0.3f, f = 100;
  Matrix4x4 proj = Matrix4x4::Perspective(fov, aspect, n, f);
  // MultiplyPoint divides by w, so this is the depth after the perspective divide.
  EXPECT_NEAR(-1, proj.MultiplyPoint({0, 0, n}).z, 1e-5f);
  EXPECT_NEAR(1, proj.MultiplyPoint({0, 0, f}).z, 1e-4f);
  // The top-right edge of the view at any depth lands on the top-right of clip space.
  float z = 10;
  // Half the view's height at depth 10 is 10 * tan(30 degrees), about 5.77, and half its width 1.5
  // times that, about 8.66.
  float halfH = z * std::tan(fov * 0.5f * Mathf::Deg2Rad);
  Vector3 corner = proj.MultiplyPoint({halfH * aspect, halfH, z});
  EXPECT_NEAR(1, corner.x, 1e-5f);
  EXPECT_NEAR(1, corner.y, 1e-5f);
  Vector4 clip = proj * Vector4{0, 0, z, 1};
  EXPECT_NEAR(z, clip.w, 1e-6f);  // in front of the camera means positive w
  ExpectIdentity(proj.inverse() * proj);  // a full 4x4 inverse, bottom row included
}

TEST(MathMatrix, OrthoMapsTheBoxCornersToTheClipCube) {
  Matrix4x4 proj = Matrix4x4::Ortho(-4, 6, -2, 3, 0.5f, 50);
  ExpectNear({-1, -1, -1}, proj.MultiplyPoint({-4, -2, 0.5f}), 1e-5f);
  ExpectNear({1, 1, 1}, proj.MultiplyPoint({6, 3, 50}), 1e-5f);
  // The middle of the box: (-4 + 6) / 2 = 1, (-2 + 3) / 2 = 0.5 and (0.5 + 50) / 2 = 25.25.
  ExpectNear({0, 0, 0}, proj.MultiplyPoint({1, 0.5f, 25.25f}), 1e-5f);
}

// ---------------------------------------------------------------------------------------------
// Scalars

TEST(MathScalar, RoundToIntTakesHalvesToEven) {
  // 0.49999997 is the largest float below a half: adding 0.5 and taking the floor would round the
  // sum up to 1. 1e10 does not fit an int and stops at the largest one.
  const std::pair<float, int> table[] = {
      {0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4},  {-0.5f, 0}, {-1.5f, -2}, {-2.5f, -2},
      {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}, {0.49999997f, 0}, {1e10f, 2147483647},
  };
  for (auto [in, out] : table) EXPECT_EQ(out, Mathf::RoundToInt(in)) << in;
  // Both go by the number line, not by dropping the fraction, which would turn -2.5 into -2 for
  // the floor too.
  EXPECT_EQ(-3, Mathf::FloorToInt(-2.5f));
  EXPECT_EQ(-2, Mathf::CeilToInt(-2.5f));
}

TEST(MathScalar, DeltaAngleIsTheShortestSignedTurn) {
  // Columns are from, to and expected turn. Exactly half a turn comes out as +180, also when
  // reached as 540.
  const float table[][3] = {
      {0, 90, 90},   {90, 0, -90},  {350, 10, 20},   {10, 350, -20},
      {0, 180, 180}, {0, 540, 180}, {-720, 30, 30},  {179, -179, 2},
  };
  for (auto& c : table) EXPECT_NEAR(c[2], Mathf::DeltaAngle(c[0], c[1]), 1e-4f) << c[0] << "->" << c[1];
  // The short way from 10 to 330 is -40, so halfway is 10 - 20 = -10 rather than 350.
  EXPECT_NEAR(-10, Mathf::LerpAngle(10, 330, 0.5f), 1e-4f);  // not wrapped
}

TEST(MathScalar, InterpolationClampsAndEmptyRanges) {
  EXPECT_EQ(10, Mathf::Lerp(0, 10, 3));
  EXPECT_EQ(30, Mathf::LerpUnclamped(0, 10, 3));
  // An empty range gives 0 instead of dividing by zero.
  EXPECT_EQ(0, Mathf::InverseLerp(5, 5, 7));
  EXPECT_FLOAT_EQ(0.25f, Mathf::InverseLerp(2, 6, 3));
  // 4.5 runs 1.5 past the top at 3 and comes back down by as much.
  EXPECT_FLOAT_EQ(1.5f, Mathf::PingPong(4.5f, 3));
}

TEST(MathScalar, SmoothDampSettlesWithoutOvershoot) {
  float value = 0, velocity = 0;
  float highest = 0;
  for (int i = 0; i < 300; ++i) {
    // velocity is carried from one call to the next and must not be reset within a run. 300 steps
    // of 1/60 s make 5 s, long against the smooth time of 0.3 s.
    value = Mathf::SmoothDamp(value, 10, velocity, 0.3f, Mathf::Infinity, 1.0f / 60);
    highest = std::max(highest, value);
  }
  EXPECT_NEAR(10, value, 1e-3f);
  EXPECT_LE(highest, 10.0f);
  // The speed limit caps each step.
  velocity = 0;
  // At most 4 units per second for 0.1 s allows a step of 0.4, however far the target is.
  float step = Mathf::SmoothDamp(0, 1000, velocity, 0.5f, 4, 0.1f);
  EXPECT_LE(step, 4 * 0.1f + 1e-4f);

  Vector3 v = Vector3::zero(), vel = Vector3::zero();
  for (int i = 0; i < 300; ++i) v = Vector3::SmoothDamp(v, {3, 0, -4}, vel, 0.2f, 100, 1.0f / 60);
  ExpectNear({3, 0, -4}, v, 1e-3f);
}

TEST(MathScalar, PerlinNoiseIsSmoothBoundedAndRepeatable) {
  // Start at the opposite ends of the range so that the first sample replaces them.
  float lo = 1, hi = 0;
  for (int i = 0; i < 2000; ++i) {
    // x begins at -50 and passes zero, so negative coordinates are covered, and the fractional
    // steps land at varying places between whole numbers.
    float x = i * 0.137f - 50, y = i * 0.291f + 3;
    float n = Mathf::PerlinNoise(x, y);
    ASSERT_GE(n, 0.0f);
    ASSERT_LE(n, 1.0f);
    EXPECT_EQ(n, Mathf::PerlinNoise(x, y));
    // A move of a thousandth may change the value by less than a hundredth, which a jump at a cell
    // border would break.
    EXPECT_LT(std::fabs(Mathf::PerlinNoise(x + 1e-3f, y) - n), 0.01f) << x << "," << y;
    lo = std::min(lo, n);
    hi = std::max(hi, n);
  }
  EXPECT_GT(hi - lo, 0.3f);  // it does vary
}

// ---------------------------------------------------------------------------------------------
// Colours

TEST(MathColor, HsvToRgbTable) {
  // The hues go round in sixths, and hue 1 is red again like hue 0. With saturation 0 the hue has
  // no effect.
  struct Case {
    float h, s, v;
    Color rgb;
  } cases[] = {
      {0, 1, 1, {1, 0, 0}},         {1.0f / 6, 1, 1, {1, 1, 0}},   {1.0f / 3, 1, 1, {0, 1, 0}},
      {0.5f, 1, 1, {0, 1, 1}},      {2.0f / 3, 1, 1, {0, 0, 1}},   {5.0f / 6, 1, 1, {1, 0, 1}},
      {0.5f, 0.5f, 1, {0.5f, 1, 1}}, {0.3f, 0, 0.5f, {0.5f, 0.5f, 0.5f}}, {1, 1, 1, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.h << "," << c.s << "," << c.v);
    Color got = Color::HSVToRGB(c.h, c.s, c.v);
    EXPECT_EQ(c.rgb, got) << got.r << "," << got.g << "," << got.b;
    float h, s, v;
    Color::RGBToHSV(got, h, s, v);
    // Compares colours, not h, s and v: a grey has no hue to recover, and hues 0 and 1 are the
    // same red.
    EXPECT_EQ(got, Color::HSVToRGB(h, s, v));
  }
}

TEST(MathColor, HtmlForms) {
  EXPECT_EQ("FF8000", Color(1, 0.5f, 0).ToHtmlRGB());  // 127.5 goes to the even 128
  // 0.1 * 255 is about 25.5 and rounds to 26, hex 1A; 2 and -1 are clamped to FF and 00.
  EXPECT_EQ("1AFF00", Color(0.1f, 2, -1).ToHtmlRGB());
  EXPECT_EQ("FFEB04", Color::yellow().ToHtmlRGB());
  EXPECT_EQ("00000000", Color::clear().ToHtmlRGBA());

  Color c;
  ASSERT_TRUE(Color::TryParseHtml("#ff8000", c));
  // Six digits leave alpha at 1; the eight-digit form below carries it in the last two.
  EXPECT_EQ(Color(1, 128 / 255.0f, 0, 1), c);
  ASSERT_TRUE(Color::TryParseHtml("#FF800040", c));
  EXPECT_EQ("FF800040", c.ToHtmlRGBA());
  ASSERT_TRUE(Color::TryParseHtml("green", c));
  // The name has its HTML meaning, half-bright green, not 00FF00.
  EXPECT_EQ("008000", c.ToHtmlRGB());
  Color kept = Color::blue();
  // A failed parse must leave the output as it was, so one colour goes through all the attempts.
  // The last text fails for want of the leading #.
  for (const char* bad : {"", "#", "#12345", "#GG0000", "#1234567", "nocolour", "FF8000"})
    EXPECT_FALSE(Color::TryParseHtml(bad, kept)) << bad;
  EXPECT_EQ(Color::blue(), kept);
}

// ---------------------------------------------------------------------------------------------
// Rectangles and boxes

TEST(MathShapes, RectContainsMinEdgeButNotMaxEdge) {
  // Position (1, 2) and size (3, 4), so the far edges lie at x = 4 and y = 6.
  Rect r{1, 2, 3, 4};
  EXPECT_TRUE(r.Contains({1, 2}));
  EXPECT_TRUE(r.Contains({3.9f, 5.9f}));
  EXPECT_FALSE(r.Contains({4, 3}));
  EXPECT_FALSE(r.Contains({2, 6}));
  EXPECT_FALSE(r.Contains({0.9f, 3}));
  EXPECT_TRUE(r.Overlaps({3.5f, 5.5f, 2, 2}));
  EXPECT_FALSE(r.Overlaps({4, 2, 1, 1}));  // touching edges only
}

TEST(MathShapes, BoundsContainAndEncapsulate) {
  // Built from centre and full size, so the box runs from -1 to 1 on each axis.
  Bounds b({0, 0, 0}, {2, 2, 2});
  EXPECT_TRUE(b.Contains({1, 1, 1}));  // faces are inside
  EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
  b.Encapsulate(Vector3{3, -2, 0});
  ExpectNear({-1, -2, -1}, b.min());
  ExpectNear({3, 1, 1}, b.max());
  // This box spans 4 to 6 in z and lies within the first on x and y, so only the far z face moves.
  b.Encapsulate(Bounds({0, 0, 5}, {1, 1, 2}));
  ExpectNear({3, 1, 6}, b.max());
  ExpectNear({-1, -2, -1}, b.min());
  // The amount is added to the whole size, so each face moves out by 1.
  b.Expand(2);
  ExpectNear({-2, -3, -2}, b.min());
  ExpectNear({0, 0, 0}, Bounds({0, 0, 0}, {2, 2, 2}).ClosestPoint({0, 0, 0}));
  ExpectNear({1, 0, -1}, Bounds({0, 0, 0}, {2, 2, 2}).ClosestPoint({5, 0, -3}));
  // The boxes share just the face at x = 1. That counts as meeting, unlike touching rectangles
  // above.
  EXPECT_TRUE(Bounds({0, 0, 0}, {2, 2, 2}).Intersects(Bounds({2, 0, 0}, {2, 2, 2})));
}

TEST(MathShapes, NegativeExtentsEncapsulateTheCornersAsTheyStand) {
  // A size turned by 90 degrees about z swaps x and y and makes one negative: min() is then
  // above max() on that axis, and encapsulating a point grows from those corners.
  Bounds b({0, 0, 0}, {-2, 4, 1});
  // Half the size in x is -1, so min is 0 - (-1) = 1 and max is -1.
  ExpectNear({1, -2, -0.5f}, b.min());
  ExpectNear({-1, 2, 0.5f}, b.max());
  // In x the new min is the lesser of 1 and 0 and the new max the greater of -1 and 0, so both
  // become 0. Swapping the corners into order first would have kept -1 to 1.
  b.Encapsulate(Vector3{0, 0, 0});
  ExpectNear({0, -2, -0.5f}, b.min());
  ExpectNear({0, 2, 0.5f}, b.max());
}

}  // namespace
}  // namespace eng
