#pragma once
// The coloured square of a build-grid cell visual: the sprite on the visual's last child.
#include <memory>
#include <optional>

#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace eng {
class Sprite;
}

namespace GridCellVisual {

// Both do nothing when the visual has no children or its last child has no sprite renderer.
void SetColor(eng::Object& visual, eng::Color color);
void SetSprite(eng::Object& visual, std::shared_ptr<eng::Sprite> sprite);
// The colour shown, or none.
std::optional<eng::Color> GetColor(const eng::Object& visual);

}  // namespace GridCellVisual
