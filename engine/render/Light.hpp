#pragma once
// The scene's lights: one directional light (the first enabled one, unless RenderSettings names
// another) shining along its object's forward axis, an even ambient light, and point lights that
// shine from their object's position on what lies within their range. Each draw is lit by the
// few point lights nearest to it (RenderBackend's kMaxPointLightsPerDraw); a point light never
// casts shadows.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"

namespace eng {

enum class LightType { Directional, Point };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
 public:
  Light();
  ~Light() override;

  LightType type = LightType::Directional;
  Color color = Color(1, 0.957f, 0.839f, 1);
  float intensity = 1;
  float range = 10;  // a point light's reach in world units: full at its centre, none at the range
  LightShadows shadows = LightShadows::Hard;
  float shadowStrength = 0.8f;  // 0 no darkening, 1 full
  int cullingMask = -1;

  static const std::vector<Light*>& All();
  void OnEnable() override;
  void OnDisable() override;
};

class RenderSettings {
 public:
  static Color ambientLight();
  static void SetAmbientLight(Color c);
  // The directional light used for drawing: the one set here while it lives, else the first
  // enabled directional light.
  static Light* sun();
  static void SetSun(Light* light);
  // What a Skybox clear fills the background with (there is no sky box).
  static Color skyColor();
  static void SetSkyColor(Color c);
  static void Reset();
};

}  // namespace eng
