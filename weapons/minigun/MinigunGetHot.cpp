/*
 * Turns a heat from 0 to 1 into colours on a mesh, blending each material between its own
 * controller's two colours.
 */
#include "weapons/minigun/MinigunGetHot.hpp"

#include <algorithm>

#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"

eng::Color MaterialColorController::LerpColor(float t) const {
  return startColor + (endColor - startColor) * eng::Mathf::Clamp01(t);
}

void MinigunGetHot::MakHot(float t) {
  eng::MeshRenderer* mesh = rotatableMesh.Get();
  if (!mesh) return;
  const std::vector<std::shared_ptr<eng::Material>> materials = mesh->materials();
  // The shorter list decides: three materials with two controllers leave the third as it is.
  const size_t n = std::min(materials.size(), materialColorControllers.size());
  for (size_t i = 0; i < n; ++i) materials[i]->SetColor(_BaseColor, materialColorControllers[i].LerpColor(t));
}
