#pragma once
// The tier icons the part catalog names ("Icons/<Type>/<Tier>"): each is the part's model of that
// tier drawn by the game's own renderer into a texture, the first time it is asked for, and kept
// for the rest of the run.
#include <memory>
#include <string_view>

#include "engine/render/Texture.hpp"
#include "truck/parts/GameItemTypes.hpp"

namespace PartIcons {

inline constexpr int kIconSize = 128;
// The layer the icon stage is drawn on; no scene camera draws it while it stands.
inline constexpr int kIconLayer = 31;

// The icon's texture; none (logged) for a name that names no part type and tier, or when the
// part's template is missing.
std::shared_ptr<eng::Texture> Get(std::string_view iconName);
// Draws the icon of a type and tier now, past the cache; none (logged) without the template.
std::shared_ptr<eng::Texture> Draw(GameItemTypeEnum type, ItemLevelType tier);

}  // namespace PartIcons
