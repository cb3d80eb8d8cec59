// The truck skin chosen in the shop. For now the choice is kept for the parts made later; painting
// the parts in the skin's materials comes with the skins.
#include "foundation/DebugExtensions.hpp"
#include "foundation/GameManager.hpp"

namespace Vornik {

void GameManager::ChangeAllItemsSkinType(SkinMaterialTypeEnum skinType) {
  CurrentSkinType = skinType;
  DebugExtensions::Log("VORN| the player's truck takes skin " + std::to_string(static_cast<int>(skinType)));
}

}  // namespace Vornik
