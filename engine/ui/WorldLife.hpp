#pragma once
// Engine layers that keep state outside a World (tweens, pointer state) need to know when the
// World it belongs to is gone, even if a new World later takes the same address.
#include <memory>

namespace eng {

class World;

// Reads as expired once `world` has been destroyed. The same token for every call on one World.
std::weak_ptr<const void> WorldLifeToken(World& world);

}  // namespace eng
