#pragma once
// The scene's light: one directional light (the first enabled one, unless RenderSettings names
// another) shining along its object's forward axis, plus an even ambient light.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"

namespace eng {

enum class LightType { Directional };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
 public:
  Light();
  ~Light() override;

  LightType type = LightType::Directional;
  Color color = Color(1, 0.957f, 0.839f, 1);
  float intensity = 1;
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
  // The light used for drawing: the one set here while it lives, else the first enabled light.
  static Light* sun();
  static void SetSun(Light* light);
  // What a Skybox clear fills the background with (there is no sky box).
  static Color skyColor();
  static void SetSkyColor(Color c);
  static void Reset();
};

}  // namespace eng
