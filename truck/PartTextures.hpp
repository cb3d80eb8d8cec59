#pragma once
// The main textures of part materials: the plain one, and the hatching a part shows while it is
// not joined to the body. Made in code once per run and shared by every part.
#include <memory>

#include "engine/render/Texture.hpp"

namespace PartTextures {

const std::shared_ptr<eng::Texture2D>& Base();
const std::shared_ptr<eng::Texture2D>& NoConnection();

}  // namespace PartTextures
