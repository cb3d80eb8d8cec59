#pragma once
// Making a part of a type from the part catalog of the game manager's database.
#include "engine/core/Math.hpp"
#include "truck/parts/GameItemTypes.hpp"

class GameItem;
namespace eng {
class Transform;
}

namespace PartCatalog {

// A new part of the type at the pose, from the catalog's template; none (logged) when the game
// manager, its database, the catalog row or the template is missing.
GameItem* Create(GameItemTypeEnum type, eng::Vector3 position, eng::Quaternion rotation, eng::Transform* parent = nullptr);

}  // namespace PartCatalog
