/*
 * Keeps one process-wide list of enabled lights, which lights join and leave as they are enabled,
 * disabled or destroyed, beside one set of lighting settings. Choosing the sun uses both: the
 * named light first, then the list in order of enabling.
 */
#include "engine/render/Light.hpp"

#include <algorithm>

#include "engine/core/World.hpp"

namespace eng {

namespace {
std::vector<Light*>& Live() {
  // Never freed, so a light destroyed during program exit can still take itself off the list.
  static auto* v = new std::vector<Light*>();
  return *v;
}
void Drop(Light* l) {
  auto& v = Live();
  v.erase(std::remove(v.begin(), v.end(), l), v.end());
}

struct Settings {
  Color ambient = Color(0.32f, 0.34f, 0.38f, 1);
  Color sky = Color(0.55f, 0.72f, 0.90f, 1);
  Handle<Light> sun;
};
Settings& S() {
  static Settings s;
  return s;
}
}  // namespace

Light::Light() {
  wantsUpdate_ = false;
  wantsLateUpdate_ = false;
  wantsFixedUpdate_ = false;
}
Light::~Light() { Drop(this); }
void Light::OnEnable() {
  // Dropping first keeps a light from being listed twice.
  Drop(this);
  Live().push_back(this);
}
void Light::OnDisable() { Drop(this); }
const std::vector<Light*>& Light::All() { return Live(); }

Color RenderSettings::ambientLight() { return S().ambient; }
void RenderSettings::SetAmbientLight(Color c) { S().ambient = c; }
Color RenderSettings::skyColor() { return S().sky; }
void RenderSettings::SetSkyColor(Color c) { S().sky = c; }
void RenderSettings::SetSun(Light* light) { S().sun.Reset(light); }
void RenderSettings::Reset() { S() = Settings{}; }

Light* RenderSettings::sun() {
  if (Light* l = S().sun.Get(); l && l->isActiveAndEnabled() && l->type == LightType::Directional) return l;
  // Only lights of the current world qualify; without one, nothing matches and the result is null.
  World* w = World::CurrentOrNull();
  for (Light* l : Live())
    if (&l->gameObject()->world() == w && l->type == LightType::Directional) return l;
  return nullptr;
}

}  // namespace eng
