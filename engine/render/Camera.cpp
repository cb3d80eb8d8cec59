/*
 * Maintains one list of enabled cameras and converts points between world, viewport and screen
 * space. OnEnable adds a camera to the list, OnDisable and the destructor take it out, and main()
 * and allCameras() answer from it. World points go into camera space, then to viewport fractions,
 * which pixelRect() turns into pixels; the reverse conversions walk the same steps back. The
 * viewport conversions work out the projection themselves rather than through projectionMatrix(),
 * so a change to one has to be matched in the other.
 */
#include "engine/render/Camera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/World.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Screen.hpp"

namespace eng {

namespace {
std::vector<Camera*>& Live() {
  // Allocated once and never deleted, so a camera destroyed during program exit can still call
  // Drop.
  static auto* v = new std::vector<Camera*>();
  return *v;
}
void Drop(Camera* c) {
  auto& v = Live();
  v.erase(std::remove(v.begin(), v.end(), c), v.end());
}
}  // namespace

Camera::Camera() {
  wantsUpdate_ = false;
  wantsLateUpdate_ = false;
  wantsFixedUpdate_ = false;
}

Camera::~Camera() { Drop(this); }

void Camera::OnEnable() {
  // Dropping first keeps a camera from being listed twice and moves a re-enabled one to the end,
  // which is the order main() searches.
  Drop(this);
  Live().push_back(this);
}

void Camera::OnDisable() { Drop(this); }

const std::vector<Camera*>& Camera::allCameras() { return Live(); }

Camera* Camera::main() {
  // The list spans worlds, hence the world test below. Without a current world w is null, matches
  // no camera's world, and the result is nullptr.
  World* w = World::CurrentOrNull();
  for (Camera* c : Live())
    if (&c->gameObject()->world() == w && c->CompareTag("MainCamera")) return c;
  return nullptr;
}

int Camera::targetWidth() const { return targetTexture ? targetTexture->width() : Screen::width(); }
int Camera::targetHeight() const { return targetTexture ? targetTexture->height() : Screen::height(); }

Rect Camera::pixelRect() const {
  const float w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
  // The edges are clamped, not the size, so a rect hanging off the target loses only its outside
  // part: x from -0.25 to 0.5 on an 800 pixel wide target gives pixels 0 to 400. The max() calls
  // below turn a negative size into an empty rect.
  const float x0 = Mathf::Clamp01(rect.xMin()), y0 = Mathf::Clamp01(rect.yMin());
  const float x1 = Mathf::Clamp01(rect.xMax()), y1 = Mathf::Clamp01(rect.yMax());
  return Rect::MinMaxRect(x0 * w, y0 * h, std::max(x0, x1) * w, std::max(y0, y1) * h);
}

float Camera::aspect() const {
  const Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1;
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
  // The object's own scale is left out, so camera-space z stays a distance in world units.
  return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one());
}

Matrix4x4 Camera::worldToCameraMatrix() const { return cameraToWorldMatrix().inverse(); }

Matrix4x4 Camera::projectionMatrix() const {
  const float a = aspect();
  if (orthographic) {
    const float h = orthographicSize, w = orthographicSize * a;
    return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector3 v = worldToCameraMatrix().MultiplyPoint3x4(world);
  float nx, ny;
  if (orthographic) {
    nx = v.x / (orthographicSize * aspect());
    ny = v.y / orthographicSize;
  } else {
    // At depth z the view's half-height is z * t: with a 60 degree field and z = 10 it is about
    // 5.77, so a point 5.77 up lands on viewport y = 1. Behind the camera z is negative and
    // mirrors x and y, so callers should check the sign of the returned z.
    const float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    // A point in the camera's own plane has no projection; keep the sign and avoid dividing by 0.
    const float z = std::fabs(v.z) < 1e-7f ? (v.z < 0 ? -1e-7f : 1e-7f) : v.z;
    nx = v.x / (z * t * aspect());
    ny = v.y / (z * t);
  }
  return Vector3((nx + 1) * 0.5f, (ny + 1) * 0.5f, v.z);
}

Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
  const float nx = vp.x * 2 - 1, ny = vp.y * 2 - 1, z = vp.z;
  Vector3 v;
  if (orthographic) {
    v = Vector3(nx * orthographicSize * aspect(), ny * orthographicSize, z);
  } else {
    const float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    // Undoes the perspective divide, so vp.z must carry the wanted depth; at z = 0 every viewport
    // point collapses onto the camera's position.
    v = Vector3(nx * z * t * aspect(), ny * z * t, z);
  }
  return cameraToWorldMatrix().MultiplyPoint3x4(v);
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  const Rect r = pixelRect();
  return Vector3(r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0, s.z);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 vp) const {
  const Rect r = pixelRect();
  return Vector3(r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vector3 Camera::ScreenToWorldPoint(Vector3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(Vector3 vp) const {
  // The incoming vp.z is ignored. In perspective the direction is the offset from the camera to
  // this near-plane point, so it depends on nearClipPlane being above zero.
  const Vector3 origin = ViewportToWorldPoint(Vector3(vp.x, vp.y, nearClipPlane));
  if (orthographic) return Ray(origin, transform()->forward());
  return Ray(origin, origin - transform()->position());
}

Ray Camera::ScreenPointToRay(Vector3 s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

void Camera::Render() { RenderSystem::RenderCamera(*this); }

}  // namespace eng
