/*
 * Implements the engine's arithmetic for scalars, vectors, rotations, colours, boxes and 4x4
 * matrices. Results depend on the arguments alone; the one shared table, for the noise, is built
 * on first use and then only read. Rotation angles are passed in degrees and turned into radians
 * just around the trigonometry. Matrices act on column vectors, so in a product the right-hand
 * factor applies first, and quaternion products follow the same order. Many functions give
 * degenerate input a fixed answer, such as a zero vector, the identity or a zero matrix, so that a
 * NaN does not spread.
 */
#include "engine/core/Math.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdio>

namespace eng {

namespace {

using math_detail::kShortVector;

// Float to int without the undefined behaviour of an out-of-range cast: NaN gives 0,
// values past the int range stick to its ends. The input is already a whole number.
int SaturateToInt(float whole) {
  // NaN must be caught first: it fails both comparisons below and would reach the cast.
  if (std::isnan(whole)) return 0;
  // 2147483648 is 2^31, which a float holds exactly, while INT_MAX would round up to it. The lower
  // test is strict because -2^31 itself is a valid int.
  if (whole >= 2147483648.0f) return INT_MAX;
  if (whole < -2147483648.0f) return INT_MIN;
  return static_cast<int>(whole);
}

// Some unit vector at right angles to the unit vector v.
Vector3 AnyPerpendicular(Vector3 v) {
  // Crossing with an axis close to v would give almost nothing to normalize. With |v.x| under 0.9
  // the cross product with right is at least about 0.44 long; otherwise v.y is at most about 0.44
  // and up is a good choice.
  Vector3 other = std::fabs(v.x) < 0.9f ? Vector3::right() : Vector3::up();
  return Vector3::Cross(v, other).normalized();
}

// The negated quaternion is the same rotation, which lets the blends below choose the sign that
// gives the shorter way round.
Quaternion Negated(Quaternion q) { return {-q.x, -q.y, -q.z, -q.w}; }

// Interpolates along the shorter arc; t is used as given.
Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  a = a.normalized();
  b = b.normalized();
  float cosTheta = Quaternion::Dot(a, b);
  // A negative dot means the blend would go the long way round, so b is swapped for its equal with
  // the opposite sign.
  if (cosTheta < 0) {
    b = Negated(b);
    cosTheta = -cosTheta;
  }
  float wa, wb;
  if (cosTheta > 0.9995f) {
    // Nearly the same rotation: the arc is flat enough to blend linearly.
    wa = 1 - t;
    wb = t;
  } else {
    // The branch above keeps theta away from 0, so the divisions by sinTheta are well conditioned.
    float theta = std::acos(cosTheta);
    float sinTheta = std::sin(theta);
    wa = std::sin((1 - t) * theta) / sinTheta;
    wb = std::sin(t * theta) / sinTheta;
  }
  Quaternion q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
  // The linear branch cuts slightly inside the unit sphere, so the length has to be restored.
  return q.normalized();
}

// The rotation whose matrix has the orthonormal columns c0, c1, c2.
Quaternion FromBasis(Vector3 c0, Vector3 c1, Vector3 c2) {
  // The names are row then column: m10 is row 1 of column 0, which is c0.y.
  float m00 = c0.x, m10 = c0.y, m20 = c0.z;
  float m01 = c1.x, m11 = c1.y, m21 = c1.z;
  float m02 = c2.x, m12 = c2.y, m22 = c2.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Divide by the largest of the four terms to keep the square root well away from zero.
  if (trace > 0) {
    // For a rotation, trace + 1 is 4w², so s is 4w and 0.25 * s gives w back. The identity has
    // trace 3, hence s = 4 and w = 1. The other branches do the same with x, y or z as the largest
    // term.
    float s = std::sqrt(trace + 1) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    // A half turn about x has m00 = 1 and m11 = m22 = -1: the trace is -1, s is 4 here, and x
    // comes out as 1.
    float s = std::sqrt(1 + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1 + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1 + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

// An angle in degrees brought into [0, 360).
float Wrap360(float degrees) {
  // fmod keeps the sign of its first argument, so -450 gives -90 and the next step makes it 270.
  float a = std::fmod(degrees, 360.0f);
  if (a < 0) a += 360.0f;
  // A tiny negative angle plus 360 rounds up to 360; adding 0 turns -0 into 0.
  if (a >= 360.0f) a = 0;
  return a + 0.0f;
}

// Two upper-case hexadecimal digits for a channel in 0..1.
void AppendChannel(std::string& out, float channel) {
  // Halves go to the even number: 0.5 * 255 = 127.5 becomes 128 and prints as "80". Clamping first
  // keeps the text at two digits, which with the terminator fills buf.
  int v = Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f);
  char buf[3];
  std::snprintf(buf, sizeof buf, "%02X", v);
  out += buf;
}

// Gives -1 for a character that is not a hexadecimal digit; TryParseHtml relies on that to reject
// bad text.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Names in the table must be lower case, because TryParseHtml lowers its input before comparing.
struct NamedColor {
  const char* name;
  unsigned char r, g, b;
};

// The basic HTML colour names and the common aliases rich text uses.
constexpr NamedColor kNamedColors[] = {
    {"black", 0, 0, 0},       {"silver", 192, 192, 192}, {"gray", 128, 128, 128},
    {"grey", 128, 128, 128},  {"white", 255, 255, 255},  {"maroon", 128, 0, 0},
    {"red", 255, 0, 0},       {"purple", 128, 0, 128},   {"fuchsia", 255, 0, 255},
    {"magenta", 255, 0, 255}, {"green", 0, 128, 0},      {"lime", 0, 255, 0},
    {"olive", 128, 128, 0},   {"yellow", 255, 255, 0},   {"navy", 0, 0, 128},
    {"blue", 0, 0, 255},      {"teal", 0, 128, 128},     {"aqua", 0, 255, 255},
    {"cyan", 0, 255, 255},    {"orange", 255, 165, 0},
};

// Gradient-noise lattice: a fixed shuffle of 0..255, so the noise is the same on every run.
const std::array<std::uint8_t, 512>& NoisePermutation() {
  // A local static is initialised once, on the first call, and the language makes that safe when
  // several threads arrive together.
  static const std::array<std::uint8_t, 512> table = [] {
    std::array<std::uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i) p[i] = static_cast<std::uint8_t>(i);
    // The state must start non-zero: the shift-and-xor steps below would keep a zero at zero for
    // ever. Changing this number changes all noise output.
    std::uint32_t state = 0x9E3779B9u;
    // A Fisher-Yates shuffle: position i swaps with some j in 0..i, so the table stays a
    // permutation of 0..255.
    for (int i = 255; i > 0; --i) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      int j = static_cast<int>(state % static_cast<std::uint32_t>(i + 1));
      std::swap(p[i], p[j]);
    }
    // Two copies end to end spare the lookups a wrap. The largest index PerlinNoise forms is 255 +
    // 255 + 1 = 511, the last entry.
    std::array<std::uint8_t, 512> doubled{};
    for (int i = 0; i < 512; ++i) doubled[i] = p[i & 255];
    return doubled;
  }();
  return table;
}

// Dot product of the corner's gradient with the offset (dx, dy). All eight gradients have
// length sqrt(2), which puts the raw noise in -1..1.
float NoiseGradient(int hash, float dx, float dy) {
  constexpr float r2 = 1.41421356f;
  // The low three bits of the hash choose one of eight directions: four diagonals, then four along
  // the axes, which are scaled by r2 to match the diagonals' length.
  switch (hash & 7) {
    case 0: return dx + dy;
    case 1: return -dx + dy;
    case 2: return dx - dy;
    case 3: return -dx - dy;
    case 4: return r2 * dx;
    case 5: return -r2 * dx;
    case 6: return r2 * dy;
    default: return -r2 * dy;
  }
}

// 6t^5 - 15t^4 + 10t^3: flat first and second derivatives at the lattice lines.
float NoiseFade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// The lattice cell index of a whole-number coordinate, folded into 0..255.
int NoiseCell(float whole) {
  // Folding while still a float keeps the cast in range for huge coordinates. A cell of -1 becomes
  // 255, so the pattern continues across zero.
  float c = std::fmod(whole, 256.0f);
  if (c < 0) c += 256.0f;
  return static_cast<int>(c) & 255;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Mathf


int Mathf::Clamp(int v, int lo, int hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}


float Mathf::Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }


// Works for a descending range too: a = 10, b = 0, v = 2.5 gives -7.5 / -10 = 0.75. An empty range
// gives 0 instead of dividing by zero.
float Mathf::InverseLerp(float a, float b, float v) {
  if (a == b) return 0;
  return Clamp01((v - a) / (b - a));
}

// Goes the short way round but does not wrap the result: from 350 to 10 at t = 0.5 gives 350 + 20
// * 0.5 = 360, not 0.
float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

// Landing on target exactly when it is within reach prevents jitter around it. A negative maxDelta
// never counts as reached and moves the value away from target.
float Mathf::MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

// The result lies in (-180, 180]. From 350 to 10 the difference -340 repeats to 20; from 10 to 350
// it is 340, which becomes -20.
float Mathf::DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

// Unlike fmod, the result is in [0, length) for negative t as well: t = -1 with length 4 gives 3.
// The negated test also turns away a NaN length, and the last check catches a tiny negative t
// whose sum rounds up to length.
float Mathf::Repeat(float t, float length) {
  if (!(length > 0)) return 0;
  float r = std::fmod(t, length);
  if (r < 0) r += length;
  if (r >= length) r = 0;
  return r;
}

// A triangle wave with period 2 * length: for length 3, t = 4 gives 3 - |4 - 3| = 2, already on
// the way back.
float Mathf::PingPong(float t, float length) {
  t = Repeat(t, length * 2);
  return length - std::fabs(t - length);
}

// from and to are the output values, not edges on t. At t = 0.25 the eased fraction is 0.0625 *
// 2.5 = 0.15625, and the slope is zero at both ends.
float Mathf::SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = t * t * (3 - 2 * t);
  return from + (to - from) * t;
}

// One step of a critically damped spring. The caller must keep velocity between calls and pass it
// back, as it is the spring's only memory; smoothTime is roughly the time taken to arrive.
float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float originalTarget = target;
  float maxChange = maxSpeed * smoothTime;
  // Limiting the distance the spring sees limits its speed. The working target moves closer to
  // match, and the real one is kept in originalTarget for the overshoot test.
  float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // The spring never carries the value past where it was heading.
  if ((originalTarget - current > 0) == (output > originalTarget)) {
    output = originalTarget;
    velocity = 0;
  }
  return output;
}

// Zero counts as positive, so the result is never 0; callers that multiply by it depend on that.
float Mathf::Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }

bool Mathf::Approximately(float a, float b) {
  float scale = std::max(std::fabs(a), std::fabs(b));
  return std::fabs(b - a) < std::max(1e-6f * scale, Epsilon * 8);
}

// Rounds to nearest with halves going to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives
// -2. For an infinity frac is NaN, so the last branch runs and the result saturates; NaN ends as
// 0.
int Mathf::RoundToInt(float v) {
  // Done by hand so the result does not depend on the floating-point rounding mode.
  float lower = std::floor(v);
  float frac = v - lower;  // exact for any float
  float r;
  if (frac > 0.5f) {
    r = lower + 1;
  } else if (frac < 0.5f) {
    r = lower;
  } else {
    r = std::fmod(lower, 2.0f) == 0 ? lower : lower + 1;
  }
  return SaturateToInt(r);
}

// Rounds towards negative infinity, so -1.5 gives -2 where a plain cast would give -1.
int Mathf::FloorToInt(float v) { return SaturateToInt(std::floor(v)); }

int Mathf::CeilToInt(float v) { return SaturateToInt(std::ceil(v)); }

// Blends the contributions of the four lattice corners around the point. At whole-number
// coordinates the offsets are zero and the result is exactly 0.5, so sample at fractional steps.
// The pattern repeats every 256 units on both axes.
float Mathf::PerlinNoise(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  const auto& perm = NoisePermutation();
  float fx = std::floor(x), fy = std::floor(y);
  int xi = NoiseCell(fx), yi = NoiseCell(fy);
  float dx = x - fx, dy = y - fy;
  float u = NoiseFade(dx), v = NoiseFade(dy);
  // Hashes the corners by x and then y: the first letter is the x side, the second the y side,
  // with b meaning one cell further. Neighbouring cells get the same hash for a shared corner,
  // which keeps the noise continuous.
  int aa = perm[perm[xi] + yi], ab = perm[perm[xi] + yi + 1];
  int ba = perm[perm[xi + 1] + yi], bb = perm[perm[xi + 1] + yi + 1];
  float bottom = LerpUnclamped(NoiseGradient(aa, dx, dy), NoiseGradient(ba, dx - 1, dy), u);
  float top = LerpUnclamped(NoiseGradient(ab, dx, dy - 1), NoiseGradient(bb, dx - 1, dy - 1), u);
  return Clamp01((LerpUnclamped(bottom, top, v) + 1) * 0.5f);
}

// ---------------------------------------------------------------------------------------------
// Vector2


Vector2 Vector2::normalized() const {
  // Vectors no longer than kShortVector give zero, so callers can test for a zero result instead
  // of checking the length beforehand.
  float m = magnitude();
  return m > kShortVector ? *this / m : zero();
}

float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
  t = Mathf::Clamp01(t);
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Vector2 Vector2::MoveTowards(Vector2 a, Vector2 b, float maxDelta) {
  Vector2 d = b - a;
  float sq = d.sqrMagnitude();
  // The sign of maxDelta is checked because squaring loses it: -5 would otherwise pass as a reach
  // of 5. Testing sq == 0 first keeps the division below away from zero.
  if (sq == 0 || (maxDelta >= 0 && sq <= maxDelta * maxDelta)) return b;
  return a + d / std::sqrt(sq) * maxDelta;
}

// ---------------------------------------------------------------------------------------------
// Vector3





float Vector3::Angle(Vector3 from, Vector3 to) {
  // atan2 of |cross| and dot keeps small angles accurate where acos of the dot would not.
  return std::atan2(Cross(from, to).magnitude(), Dot(from, to)) * Mathf::Rad2Deg;
}

// The sign tells whether the turn from one to the other runs with or against axis. Parallel
// vectors, whose cross product is zero, keep a positive sign.
float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
  // Turns the direction along the great circle and blends the length linearly.
  t = Mathf::Clamp01(t);
  float ma = a.magnitude(), mb = b.magnitude();
  // A vector this short has no usable direction, so the blend is a straight line.
  if (ma < kShortVector || mb < kShortVector) return LerpUnclamped(a, b, t);
  Vector3 da = a / ma, db = b / mb;
  Vector3 axis = Cross(da, db);
  float angle = std::atan2(axis.magnitude(), Dot(da, db)) * Mathf::Rad2Deg;
  if (angle < 1e-4f) return LerpUnclamped(a, b, t);
  // Small angles have already left, so a vanishing cross product here means opposite directions.
  // Any perpendicular axis then gives a valid half circle.
  axis = axis.sqrMagnitude() > 1e-12f ? axis.normalized() : AnyPerpendicular(da);
  Vector3 dir = Quaternion::AngleAxis(angle * t, axis) * da;
  // The length is blended apart from the direction: lengths 1 and 3 at t = 0.5 give 2.
  return dir * (ma + (mb - ma) * t);
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
  Vector3 d = target - current;
  float sq = d.sqrMagnitude();
  if (sq == 0 || (maxDelta >= 0 && sq <= maxDelta * maxDelta)) return target;
  return current + d / std::sqrt(sq) * maxDelta;
}

// The vector form of Mathf::SmoothDamp, with the same rule that velocity is kept by the caller.
// The cap applies to the length of the whole change, not per axis, so limiting the speed does not
// bend the path.
Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vector3 originalTarget = target;
  Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  target = current - change;
  Vector3 temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * decay;
  Vector3 output = target + (change + temp) * decay;
  // A positive dot means the step from the target to output points the same way as the step from
  // current to the target, so the value has gone past.
  if (Dot(originalTarget - current, output - originalTarget) > 0) {
    output = originalTarget;
    velocity = zero();
  }
  return output;
}

// onNormal need not have unit length, since its square is divided out: (3, 4, 0) on (2, 0, 0) is 6
// / 4 = 1.5 times it, or (3, 0, 0). A near-zero normal gives zero, which makes ProjectOnPlane
// return v unchanged.
Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
  float sq = Dot(onNormal, onNormal);
  if (sq < 1e-30f) return zero();
  return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

// The normal must have unit length, as nothing here divides it out. (1, -1, 0) off (0, 1, 0) has
// dot -1 and becomes (1, 1, 0).
Vector3 Vector3::Reflect(Vector3 direction, Vector3 normal) {
  return direction - normal * (2 * Dot(normal, direction));
}

// A zero vector always leaves at the comparison, so the division never sees a zero length. An
// infinite maxLength leaves v as it is.
Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  float sq = v.sqrMagnitude();
  if (sq <= maxLength * maxLength) return v;
  return v / std::sqrt(sq) * maxLength;
}



// ---------------------------------------------------------------------------------------------
// Quaternion

Quaternion Quaternion::Euler(float x, float y, float z) {
  // The rightmost factor acts first: roll about z, then pitch about x, then yaw about y.
  // eulerAngles undoes exactly this order, so the two must change together.
  return AngleAxis(y, Vector3::up()) * AngleAxis(x, Vector3::right()) *
         AngleAxis(z, Vector3::forward());
}

// A quaternion stores half the angle: 90 degrees about up gives sin 45 in y and cos 45 in w, both
// about 0.7071. The axis may have any length; one too short to normalize gives the identity.
Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.normalized();
  if (n.sqrMagnitude() == 0) return identity();
  float half = degrees * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0) return identity();
  Vector3 r = Vector3::Cross(up, f);
  if (r.sqrMagnitude() < 1e-12f) {
    // Looking along up (or up is zero): any roll will do, so take the shortest turn.
    return FromToRotation(Vector3::forward(), f);
  }
  r = r.normalized();
  // Rebuilding up from f and r makes the basis orthonormal, so the caller's up need not be at
  // right angles to forward.
  Vector3 u = Vector3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.normalized(), b = to.normalized();
  if (a.sqrMagnitude() == 0 || b.sqrMagnitude() == 0) return identity();
  float d = Vector3::Dot(a, b);
  // For opposite vectors both the cross product and 1 + d vanish, leaving nothing to normalize, so
  // an axis is chosen instead.
  if (d < -0.999999f) {
    Vector3 axis = AnyPerpendicular(a);
    return {axis.x, axis.y, axis.z, 0};  // half a turn
  }
  Vector3 c = Vector3::Cross(a, b);
  // The cross product has length sin θ and 1 + d is 1 + cos θ, which stand in the ratio of sin to
  // cos of θ/2; normalizing thus yields the half angle without trigonometry. At 90 degrees w is 1
  // / sqrt(2), which is cos 45.
  return Quaternion{c.x, c.y, c.z, 1 + d}.normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

// Cheaper than Slerp and along the same arc, but the turning speed is not quite even over t.
Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  if (Dot(a, b) < 0) b = Negated(b);
  Quaternion q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
               a.w + (b.w - a.w) * t};
  return q.normalized();
}

// Turns by a share of the whole angle: 30 of 90 degrees is t = 1/3, and a step past the end is cut
// to 1. The lower side is not clamped, so a negative maxDegrees turns away from to.
Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0) return to;
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}



// Measures the rotation from a to b, 0 to 180 degrees. The absolute value of w makes q and -q
// agree, and atan2 keeps small angles accurate.
float Quaternion::Angle(Quaternion a, Quaternion b) {
  Quaternion rel = Inverse(a) * b;
  float v = std::sqrt(rel.x * rel.x + rel.y * rel.y + rel.z * rel.z);
  return 2 * std::atan2(v, std::fabs(rel.w)) * Mathf::Rad2Deg;
}

// The inverse of Euler, though not always with the same numbers: cosX is never negative, so the
// pitch stays within 90 degrees of level before wrapping. Euler(120, 0, 0) comes back as about
// (60, 180, 180), the same rotation.
Vector3 Quaternion::eulerAngles() const {
  Quaternion q = normalized();
  // Entries of the rotation matrix R = Ry * Rx * Rz that the angles are read from.
  float r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  float r01 = 2 * (q.x * q.y - q.w * q.z);
  float r10 = 2 * (q.x * q.y + q.w * q.z);
  float r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  float r12 = 2 * (q.y * q.z - q.w * q.x);
  float r20 = 2 * (q.x * q.z - q.w * q.y);
  float r21 = 2 * (q.y * q.z + q.w * q.x);
  // Row 1 of R is (cos x sin z, cos x cos z, -sin x).
  float cosX = std::sqrt(r10 * r10 + r11 * r11);
  float x = std::atan2(-r12, cosX);
  // Near a pitch of +-90 degrees z and y turn about the same axis and z is noise: it is set
  // to 0 there and y takes the whole turn.
  float z = cosX > 1e-4f ? std::atan2(r10, r11) : 0.0f;
  // With z known, R * Rz(-z) = Ry * Rx, whose first column is (cos y, 0, -sin y). Reading y
  // from it rather than from the third column stays exact as cos x shrinks.
  float cz = std::cos(z), sz = std::sin(z);
  float c0x = r00 * cz - r01 * sz;
  float c0z = r20 * cz - r21 * sz;
  float y = std::atan2(-c0z, c0x);
  return {Wrap360(x * Mathf::Rad2Deg), Wrap360(y * Mathf::Rad2Deg), Wrap360(z * Mathf::Rad2Deg)};
}

Quaternion Quaternion::normalized() const {
  float n = std::sqrt(Dot(*this, *this));
  // A quaternion with no usable length, or with NaN or infinite parts, becomes the identity.
  if (n < 1e-12f || !std::isfinite(n)) return identity();
  return {x / n, y / n, z / n, w / n};
}

// w keeps its sign here, so the angle runs from 0 to 360, unlike in Angle: a w of -0.7071 gives
// 270 degrees. With almost no rotation the axis is undefined and right is returned.
void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
  Quaternion q = normalized();
  float v = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
  if (v < 1e-7f) {
    degrees = 0;
    axis = Vector3::right();
    return;
  }
  degrees = 2 * std::atan2(v, q.w) * Mathf::Rad2Deg;
  axis = Vector3{q.x / v, q.y / v, q.z / v};
}



bool Quaternion::operator==(Quaternion o) const {
  // q and -q are the same rotation.
  return std::fabs(Dot(normalized(), o.normalized())) > 1 - 1e-6f;
}

// ---------------------------------------------------------------------------------------------
// Color

Color Color::HSVToRGB(float h, float s, float v) {
  // With no saturation the hue does not matter and the result is a grey.
  if (s <= 0) return {v, v, v, 1};
  float h6 = Mathf::Repeat(h, 1.0f) * 6;
  float sector = std::floor(h6);
  float f = h6 - sector;
  float p = v * (1 - s);
  float q = v * (1 - s * f);
  float t = v * (1 - s * (1 - f));
  // Each sixth of the hue circle holds one channel at v and one at p while the third rises as t or
  // falls as q. A hue of 0.5 gives sector 3 with f = 0, so at full s and v the result is (0, 1,
  // 1), cyan.
  switch (static_cast<int>(sector) % 6) {
    case 0: return {v, t, p, 1};
    case 1: return {q, v, p, 1};
    case 2: return {p, v, t, 1};
    case 3: return {p, q, v, 1};
    case 4: return {t, p, v, 1};
    default: return {v, p, q, 1};
  }
}

void Color::RGBToHSV(Color c, float& h, float& s, float& v) {
  float mx = std::max({c.r, c.g, c.b});
  float mn = std::min({c.r, c.g, c.b});
  float delta = mx - mn;
  v = mx;
  s = mx > 0 ? delta / mx : 0;
  // Greys have no hue; returning 0 here also avoids dividing by a zero delta below.
  if (delta <= 0) {
    h = 0;
    return;
  }
  float sector;
  if (mx == c.r) {
    sector = (c.g - c.b) / delta;
  } else if (mx == c.g) {
    sector = (c.b - c.r) / delta + 2;
  } else {
    sector = (c.r - c.g) / delta + 4;
  }
  // The red case can be negative: magenta (1, 0, 1) gives -1, and Repeat turns -1/6 into 5/6.
  h = Mathf::Repeat(sector / 6, 1.0f);
}

Color Color::Lerp(Color a, Color b, float t) {
  t = Mathf::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// The text has no leading '#', which TryParseHtml needs before it will read the digits.
std::string Color::ToHtmlRGB() const {
  std::string out;
  AppendChannel(out, r);
  AppendChannel(out, g);
  AppendChannel(out, b);
  return out;
}

std::string Color::ToHtmlRGBA() const {
  std::string out = ToHtmlRGB();
  AppendChannel(out, a);
  return out;
}

// Accepts "#RRGGBB", "#RRGGBBAA" or a name from the table in any letter case. out is written only
// on success, so a caller may preset a default.
bool Color::TryParseHtml(const std::string& text, Color& out) {
  if (!text.empty() && text[0] == '#') {
    size_t digits = text.size() - 1;
    if (digits != 6 && digits != 8) return false;
    // Alpha starts at 1 and stays there when only six digits are given.
    float channels[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < digits / 2; ++i) {
      int hi = HexDigit(text[1 + 2 * i]), lo = HexDigit(text[2 + 2 * i]);
      if (hi < 0 || lo < 0) return false;
      channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
  }
  std::string lower = text;
  // The parameter is unsigned char because tolower is undefined for negative values, which a plain
  // char can hold for non-ASCII text.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const NamedColor& named : kNamedColors) {
    if (lower == named.name) {
      out = {named.r / 255.0f, named.g / 255.0f, named.b / 255.0f, 1};
      return true;
    }
  }
  return false;
}

// The tolerance is far below one 8-bit step, 1/255 or about 0.004, so colours that differ by a
// step stay distinct.
bool Color::operator==(Color o) const {
  return std::fabs(r - o.r) < 1e-5f && std::fabs(g - o.g) < 1e-5f && std::fabs(b - o.b) < 1e-5f &&
         std::fabs(a - o.a) < 1e-5f;
}

// ---------------------------------------------------------------------------------------------
// Rect and Bounds

bool Rect::Contains(Vector2 p) const {
  // The low edges belong to the rectangle and the high edges do not, so a point on the border of
  // two adjoining rectangles is in just one of them.
  return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
}

bool Rect::Overlaps(const Rect& o) const {
  // Strict comparisons: rectangles that merely share an edge do not overlap.
  return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
}



void Bounds::Encapsulate(const Bounds& b) {
  Encapsulate(b.min());
  Encapsulate(b.max());
}

// amount is the growth of the full size, so half of it goes to the extents: 2 adds 1 to each.
void Bounds::Expand(float amount) { extents += Vector3{amount, amount, amount} * 0.5f; }

// Both ends are included, unlike Rect::Contains; Intersects likewise counts touching boxes.
bool Bounds::Contains(Vector3 p) const {
  Vector3 mn = min(), mx = max();
  return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
}

bool Bounds::Intersects(const Bounds& b) const {
  Vector3 amn = min(), amx = max(), bmn = b.min(), bmx = b.max();
  return amn.x <= bmx.x && amx.x >= bmn.x && amn.y <= bmx.y && amx.y >= bmn.y &&
         amn.z <= bmx.z && amx.z >= bmn.z;
}

// Clamps per axis, so a point already inside comes back unchanged.
Vector3 Bounds::ClosestPoint(Vector3 p) const {
  return Vector3::Max(min(), Vector3::Min(max(), p));
}

// ---------------------------------------------------------------------------------------------
// Matrix4x4

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
  // The columns are the rotated axes times their scale, so a point is scaled, then rotated, then
  // moved by t. The bottom row is not written, so it relies on a new matrix starting as the
  // identity.
  Quaternion q = r.normalized();
  Vector3 cx = q * Vector3::right() * s.x;
  Vector3 cy = q * Vector3::up() * s.y;
  Vector3 cz = q * Vector3::forward() * s.z;
  Matrix4x4 m;
  for (int row = 0; row < 3; ++row) {
    m.at(row, 0) = cx[row];
    m.at(row, 1) = cy[row];
    m.at(row, 2) = cz[row];
    m.at(row, 3) = t[row];
  }
  return m;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
  // Maps the box onto -1..1 on each axis, zNear to -1 and zFar to 1. With left 0 and right 800, x
  // = 800 gives 0.0025 * 800 - 1 = 1. The two limits of a pair must differ.
  Matrix4x4 m;
  m.at(0, 0) = 2 / (right - left);
  m.at(1, 1) = 2 / (top - bottom);
  m.at(2, 2) = 2 / (zFar - zNear);
  m.at(0, 3) = -(right + left) / (right - left);
  m.at(1, 3) = -(top + bottom) / (top - bottom);
  m.at(2, 3) = -(zFar + zNear) / (zFar - zNear);
  return m;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
  // The camera looks along +z, so clip w is +z and depth grows with z.
  float f = 1 / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
  Matrix4x4 m;
  m.at(0, 0) = f / aspect;
  m.at(1, 1) = f;
  // These two terms put depth at -1 on the near plane and 1 on the far one after the divide by w.
  // For near 1 and far 3 they are 2 and -3: z = 1 gives -1 / 1, and z = 3 gives 3 / 3.
  m.at(2, 2) = (zFar + zNear) / (zFar - zNear);
  m.at(2, 3) = -2 * zFar * zNear / (zFar - zNear);
  m.at(3, 2) = 1;
  // Clears the identity's 1 so that w is exactly z.
  m.at(3, 3) = 0;
  return m;
}

Matrix4x4 Matrix4x4::inverse() const {
  // Cofactors built from the 2x2 determinants of the top two and bottom two rows.
  auto e = [this](int r, int c) { return at(r, c); };
  float s0 = e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1), s1 = e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2);
  float s2 = e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3), s3 = e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2);
  float s4 = e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3), s5 = e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3);
  float c5 = e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3), c4 = e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3);
  float c3 = e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2), c2 = e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3);
  float c1 = e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2), c0 = e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1);
  // s0 to s5 and c0 to c5 cover the column pairs 01, 02, 03, 12, 13, 23 in that order; each
  // product joins a pair with the two columns it leaves out.
  float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  Matrix4x4 out;
  // A matrix that cannot be inverted gives all zeros, which no real inverse can be, so callers can
  // tell the case apart.
  if (det == 0 || !std::isfinite(det)) {
    std::fill(std::begin(out.m), std::end(out.m), 0.0f);
    return out;
  }
  float k = 1 / det;
  out.at(0, 0) = (e(1, 1) * c5 - e(1, 2) * c4 + e(1, 3) * c3) * k;
  out.at(0, 1) = (-e(0, 1) * c5 + e(0, 2) * c4 - e(0, 3) * c3) * k;
  out.at(0, 2) = (e(3, 1) * s5 - e(3, 2) * s4 + e(3, 3) * s3) * k;
  out.at(0, 3) = (-e(2, 1) * s5 + e(2, 2) * s4 - e(2, 3) * s3) * k;
  out.at(1, 0) = (-e(1, 0) * c5 + e(1, 2) * c2 - e(1, 3) * c1) * k;
  out.at(1, 1) = (e(0, 0) * c5 - e(0, 2) * c2 + e(0, 3) * c1) * k;
  out.at(1, 2) = (-e(3, 0) * s5 + e(3, 2) * s2 - e(3, 3) * s1) * k;
  out.at(1, 3) = (e(2, 0) * s5 - e(2, 2) * s2 + e(2, 3) * s1) * k;
  out.at(2, 0) = (e(1, 0) * c4 - e(1, 1) * c2 + e(1, 3) * c0) * k;
  out.at(2, 1) = (-e(0, 0) * c4 + e(0, 1) * c2 - e(0, 3) * c0) * k;
  out.at(2, 2) = (e(3, 0) * s4 - e(3, 1) * s2 + e(3, 3) * s0) * k;
  out.at(2, 3) = (-e(2, 0) * s4 + e(2, 1) * s2 - e(2, 3) * s0) * k;
  out.at(3, 0) = (-e(1, 0) * c3 + e(1, 1) * c1 - e(1, 2) * c0) * k;
  out.at(3, 1) = (e(0, 0) * c3 - e(0, 1) * c1 + e(0, 2) * c0) * k;
  out.at(3, 2) = (-e(3, 0) * s3 + e(3, 1) * s1 - e(3, 2) * s0) * k;
  out.at(3, 3) = (e(2, 0) * s3 - e(2, 1) * s1 + e(2, 2) * s0) * k;
  return out;
}

// Transforms a point by o first and then by this matrix. The sums go into a separate matrix, so
// multiplying a matrix by itself is fine.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 out;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, col);
      out.at(row, col) = sum;
    }
  }
  return out;
}

// The divide by w gives Perspective its foreshortening; for a TRS matrix w is 1 and changes
// nothing. A point with w = 0, such as one in the camera's own plane, has no finite result.
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  Vector4 h = *this * Vector4{p.x, p.y, p.z, 1};
  return Vector3{h.x, h.y, h.z} / h.w;
}



Vector4 Matrix4x4::operator*(Vector4 v) const {
  return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z + at(0, 3) * v.w,
          at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z + at(1, 3) * v.w,
          at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z + at(2, 3) * v.w,
          at(3, 0) * v.x + at(3, 1) * v.y + at(3, 2) * v.z + at(3, 3) * v.w};
}

}  // namespace eng
