/*
 * Small value types for the engine's geometry and colour, passed by value and combined with
 * operators. Poses rest on three of them: a quaternion turns a vector, a quaternion product chains
 * two turns with the right-hand one applied first, and a matrix multiplies column vectors, so a
 * parent goes on the left in both kinds of product. Lengths come from the squared sum, and very
 * short vectors normalise to zero instead of being divided by almost nothing. Vector equality has
 * a tolerance, while Rect and Vector2Int compare exactly.
 */
#pragma once
// Single-precision math with the conventions the game's numbers assume:
// y up, the camera looking along +z, left-handed, angles in degrees at the interface.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace eng {

struct Mathf {
  static constexpr float PI = 3.14159265358979f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  // The smallest positive float, a subnormal. Added to an ordinary number such as 1 it changes
  // nothing, so it cannot serve as a rounding tolerance.
  static constexpr float Epsilon = 1.401298e-45f;
  static constexpr float Infinity = INFINITY;

  static float Clamp(float v, float lo, float hi);
  // The float and int overloads need all three arguments of one type: Clamp(1.5f, 0, 1) is
  // ambiguous and does not compile.
  static int Clamp(int v, int lo, int hi);
  static float Clamp01(float v);
  static float Lerp(float a, float b, float t);          // t clamped to 0..1
  static float LerpUnclamped(float a, float b, float t);
  static float InverseLerp(float a, float b, float v);   // 0 when a == b
  static float LerpAngle(float a, float b, float t);
  static float MoveTowards(float current, float target, float maxDelta);
  static float DeltaAngle(float current, float target);  // shortest signed difference, -180..180
  static float Repeat(float t, float length);
  static float PingPong(float t, float length);
  static float SmoothStep(float from, float to, float t);
  static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                          float maxSpeed, float deltaTime);
  static float Sign(float v);                            // 1 for v >= 0, else -1
  static bool Approximately(float a, float b);
  static int RoundToInt(float v);                        // halves to even
  static int FloorToInt(float v);
  static int CeilToInt(float v);
  static float PerlinNoise(float x, float y);            // 0..1, smooth
};

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  static constexpr Vector2 up() { return {0, 1}; }
  static constexpr Vector2 right() { return {1, 0}; }

  float magnitude() const;
  // Avoids the square root, so to test a length against a limit compare this with the limit
  // squared.
  float sqrMagnitude() const { return x * x + y * y; }
  Vector2 normalized() const;  // zero for very short vectors
  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b);
  static Vector2 Lerp(Vector2 a, Vector2 b, float t);
  static Vector2 MoveTowards(Vector2 a, Vector2 b, float maxDelta);
  static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

  Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  Vector2 operator-() const { return {-x, -y}; }
  Vector2 operator*(float s) const { return {x * s, y * s}; }
  Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  // Equal when the squared distance is below 1e-10, as the game's position tests expect.
  bool operator==(Vector2 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
  // Tolerant equality does not chain: x values 0, 0.8e-5 and 1.6e-5 are equal as neighbours, but
  // the outer two differ. That rules these operators out for hash keys or sorting. A vector
  // holding NaN is unequal even to itself.
  bool operator!=(Vector2 o) const { return !(*this == o); }
  // The index is not checked: 0 gives x and every other value gives y.
  float operator[](int i) const { return i == 0 ? x : y; }
  float& operator[](int i) { return i == 0 ? x : y; }
};
inline Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Implicit, so a Vector2 can be passed wherever a Vector3 is expected and lands on the z = 0
  // plane. The way back is explicit because it drops z.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
  explicit operator Vector2() const { return {x, y}; }

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }

  float magnitude() const;
  float sqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 normalized() const;  // zero for very short vectors
  void Normalize() { *this = normalized(); }
  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static Vector3 Cross(Vector3 a, Vector3 b);
  static float Distance(Vector3 a, Vector3 b);
  static float Angle(Vector3 from, Vector3 to);  // degrees, 0..180
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
  static Vector3 Lerp(Vector3 a, Vector3 b, float t);  // t clamped
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t);
  static Vector3 Slerp(Vector3 a, Vector3 b, float t);
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
  static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float maxSpeed, float deltaTime);
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static Vector3 Project(Vector3 v, Vector3 onNormal);
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
  static Vector3 Reflect(Vector3 direction, Vector3 normal);
  static Vector3 ClampMagnitude(Vector3 v, float maxLength);
  static Vector3 Min(Vector3 a, Vector3 b);
  static Vector3 Max(Vector3 a, Vector3 b);

  Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vector3 operator-() const { return {-x, -y, -z}; }
  Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  // A zero divisor is not caught here and yields infinities or NaN, so test it first, as
  // normalized() does with the length.
  Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
  // Equal when the squared distance is below 1e-10, as the game's position tests expect.
  bool operator==(Vector3 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
  bool operator!=(Vector3 o) const { return !(*this == o); }
  // Any index other than 0 or 1 gives z, including negative ones.
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
};
inline Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
};

struct Vector2Int {
  int x = 0, y = 0;
  // Exact integer comparison, with none of the tolerance the float vectors have.
  bool operator==(const Vector2Int&) const = default;
};

struct Quaternion {
  // w starts at 1, so a default quaternion is the identity rotation; all four at zero would
  // describe no rotation.
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  // Stores the parts as given, without normalising. Rotating a vector assumes unit length, so
  // hand-made values must already have it.
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  // Rotation about z, then x, then y (degrees).
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);  // t clamped
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);   // normalised
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
  static Quaternion Inverse(Quaternion q);
  static float Dot(Quaternion a, Quaternion b);
  static float Angle(Quaternion a, Quaternion b);  // degrees

  // Euler angles read back, each normalised to 0..360.
  Vector3 eulerAngles() const;
  Quaternion normalized() const;
  void ToAngleAxis(float& degrees, Vector3& axis) const;

  Quaternion operator*(Quaternion o) const;
  Vector3 operator*(Vector3 v) const;
  bool operator==(Quaternion o) const;  // same rotation within float tolerance
  bool operator!=(Quaternion o) const { return !(*this == o); }
};

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }

  static Color HSVToRGB(float h, float s, float v);  // h, s, v in 0..1
  static void RGBToHSV(Color c, float& h, float& s, float& v);
  static Color Lerp(Color a, Color b, float t);      // t clamped
  // "RRGGBB", each channel rounded from 0..1 to 0..255, upper case.
  std::string ToHtmlRGB() const;
  std::string ToHtmlRGBA() const;
  // "#RRGGBB", "#RRGGBBAA" or a few colour names; false for anything else.
  static bool TryParseHtml(const std::string& text, Color& out);
  // Alpha counts too: opaque black gives 1, and only a colour with all four channels at zero gives
  // 0.
  float sqrLength() const { return r * r + g * g + b * b + a * a; }

  // The colour operators work on alpha as well and do not clamp. White times 0.5 is half
  // transparent, and white plus white holds 2 in each channel.
  Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  bool operator==(Color o) const;  // equal within 1e-5 per channel
  bool operator!=(Color o) const { return !(*this == o); }
};

struct Rect {
  // x and y are the minimum corner as long as the size is not negative; a negative width puts
  // xMax() to the left of xMin().
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 center() const { return {x + width / 2, y + height / 2}; }
  Vector2 size() const { return {width, height}; }
  Vector2 position() const { return {x, y}; }
  bool Contains(Vector2 p) const;  // min edges inclusive, max edges exclusive
  bool Overlaps(const Rect& o) const;
  // Turns edges into corner and size: edges 1, 2, 4, 8 give x 1, y 2, width 3, height 6. Edges
  // passed in the wrong order are not swapped and give a negative size.
  static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }
  bool operator==(const Rect&) const = default;
};

// An axis-aligned box kept as its centre and half its size. The constructor and SetSize take the
// full size, so a size of (2, 4, 6) is stored as extents (1, 2, 3).
struct Bounds {
  Vector3 center;
  Vector3 extents;
  // A default box is a single point at the origin, not an empty box. Growing it with Encapsulate
  // keeps the origin inside, so start from the first real point instead.
  constexpr Bounds() = default;
  Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
  Vector3 size() const { return extents * 2.0f; }
  // The centre stays put, so opposite faces move by equal amounts.
  void SetSize(Vector3 s) { extents = s * 0.5f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  void SetMinMax(Vector3 mn, Vector3 mx);
  void Encapsulate(Vector3 p);
  void Encapsulate(const Bounds& b);
  void Expand(float amount);
  bool Contains(Vector3 p) const;
  bool Intersects(const Bounds& b) const;
  Vector3 ClosestPoint(Vector3 p) const;
};

// A 4x4 matrix, column-major, for drawing and for the transform's world matrix.
struct Matrix4x4 {
  // Starts as the identity, which is what identity() relies on when it returns an empty
  // initialiser.
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static Matrix4x4 identity() { return {}; }
  static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
  // All zeros when the matrix has no inverse.
  Matrix4x4 inverse() const;
  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector3 MultiplyPoint(Vector3 p) const;   // with perspective divide
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  Vector3 MultiplyVector(Vector3 v) const;
  Vector4 operator*(Vector4 v) const;
  // Columns lie one after another, so at(0, 3), the x translation, is m[12] and at(3, 0) is m[3].
  // Neither row nor col is range-checked.
  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
};


// ---------------------------------------------------------------------------------------------
// The small operations that every frame does thousands of times, defined here so that callers in
// other files get them inlined.

namespace math_detail {
// Below this length a direction is treated as having none.
inline constexpr float kShortVector = 1e-5f;
}  // namespace math_detail

// The low bound is tested first, so with lo above hi a value below lo returns lo. NaN fails both
// tests and comes back unchanged.
inline float Mathf::Clamp(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

inline float Mathf::Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

// t outside 0..1 extrapolates: from 10 to 20 at t = 1.5 gives 25. At t = 1 rounding can leave the
// result slightly off b when a and b differ greatly in size.
inline float Mathf::LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

inline float Vector2::magnitude() const { return std::sqrt(sqrMagnitude()); }

// The squares are summed in single precision, so a component beyond roughly 1.8e19 overflows and
// the length becomes infinite.
inline float Vector3::magnitude() const { return std::sqrt(sqrMagnitude()); }

inline Vector3 Vector3::normalized() const {
  float m = magnitude();
  // (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8), while (0.000001, 0, 0) is under the limit
  // and becomes zero. A NaN length fails the comparison and also gives zero, so callers must be
  // ready for a result without direction.
  return m > math_detail::kShortVector ? *this / m : zero();
}

inline Vector3 Vector3::Cross(Vector3 a, Vector3 b) {
  // Perpendicular to both inputs: right x up gives (0, 0, 1), which is forward. Swapping the
  // arguments flips the sign, and parallel vectors give zero.
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }

inline Vector3 Vector3::Min(Vector3 a, Vector3 b) {
  // Works axis by axis, so the result may be neither input: (1, 5, 0) and (3, 2, 0) give (1, 2,
  // 0). Together with Max this yields the two corners of the enclosing box.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

inline Vector3 Vector3::Max(Vector3 a, Vector3 b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

inline float Quaternion::Dot(Quaternion a, Quaternion b) {
  // For unit quaternions this is the cosine of half the angle between them. q and -q are the same
  // rotation yet give opposite signs, so the sign alone does not tell two rotations apart.
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

inline Quaternion Quaternion::operator*(Quaternion o) const {
  // The result turns by o first and then by this one, and swapping the operands generally changes
  // it. It is not renormalised, so rounding builds up over long chains of products.
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

inline Vector3 Quaternion::operator*(Vector3 v) const {
  // v + 2w (u x v) + 2 u x (u x v), the expanded form of q v q^-1 for a unit q.
  Vector3 u{x, y, z};
  // Sharing t leaves just two cross products. For a quarter turn about y, u = (0, 0.707, 0) and w
  // = 0.707; forward (0, 0, 1) gives t = (1.414, 0, 0), then t * w = (1, 0, 0) and u x t = (0, 0,
  // -1), which add up with v to (1, 0, 0).
  Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * w + Vector3::Cross(u, t);
}

inline void Bounds::SetMinMax(Vector3 mn, Vector3 mx) {
  // Extents must be set first, as the centre is computed from them. Corners (0, 0, 0) and (4, 2,
  // 6) give extents and centre both (2, 1, 3).
  extents = (mx - mn) * 0.5f;
  center = mn + extents;
}

// Negative extents are kept as they are: min() is then above max() on that axis, and
// encapsulating works on those two corners as they stand.
inline void Bounds::Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }

inline Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  // Treats p as having w = 1, so the translation column is added. The bottom row is ignored, which
  // suits matrices built from move, turn and scale but not a perspective one. With scale 2 and
  // translation (5, 0, 0), the point (1, 0, 0) goes to (7, 0, 0).
  return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
          at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
          at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

inline Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  // Leaves out the translation column, as a direction or offset has no place: scale 2 with
  // translation (5, 0, 0) takes (1, 0, 0) to (2, 0, 0). Scale still changes the length.
  return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
          at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
          at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

inline Quaternion Quaternion::Inverse(Quaternion q) {
  // Dividing by the squared length makes this right for quaternions that are not unit length too:
  // (0, 0, 0, 2) gives n = 4 and w = 0.5, and the product of the two is the identity. An all-zero
  // quaternion would divide by zero, so it yields the identity.
  float n = Dot(q, q);
  if (n == 0) return identity();
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

}  // namespace eng
