#pragma once
// Cameras: an orthographic (half-height `orthographicSize`) or perspective (vertical
// `fieldOfView`) view along the object's forward (+z), drawn into a part of the screen (`rect`,
// fractions) or into a RenderTexture. Cameras draw lowest `depth` first; each draws the renderers
// whose object layer is in its culling mask.
//
// Coordinates: screen points are pixels from the bottom-left corner of the screen (or of the
// target texture); viewport points are fractions of the camera's rect, (0, 0) bottom-left,
// (1, 1) top-right; the z of a screen or viewport point is the distance in front of the camera
// along its forward axis.
#include <memory>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/core/Ray.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/render/Texture.hpp"

namespace eng {

class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  bool orthographic = false;
  float orthographicSize = 5;  // half the view's height in world units
  float fieldOfView = 60;      // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor = Color(0.19f, 0.30f, 0.47f, 1);
  Rect rect = Rect(0, 0, 1, 1);
  int cullingMask = -1;  // bit per layer
  float depth = 0;
  std::shared_ptr<RenderTexture> targetTexture;  // none: the screen

  // Size of what it draws into, and its rect there in pixels.
  int targetWidth() const;
  int targetHeight() const;
  Rect pixelRect() const;
  int pixelWidth() const { return static_cast<int>(pixelRect().width); }
  int pixelHeight() const { return static_cast<int>(pixelRect().height); }
  float aspect() const;

  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const;
  Matrix4x4 projectionMatrix() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // From the near plane through the point; orthographic rays all run along forward.
  Ray ScreenPointToRay(Vector3 screen) const;
  Ray ViewportPointToRay(Vector3 viewport) const;

  // Draws this camera once, now, into its target (the enemy preview does this).
  void Render();

  // The first enabled camera tagged "MainCamera" in the current world, or none.
  static Camera* main();
  // Enabled cameras on active objects, in the order they were enabled.
  static const std::vector<Camera*>& allCameras();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng
