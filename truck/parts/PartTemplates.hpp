#pragma once
// The object templates of the truck subsystem: one per part type ("Part <Type>", the names the
// part catalog gives), built from the engine's meshes with one model set per tier, a kinematic
// body, a collider, the "not connected" marker and a connector on every open side; and the
// build grid's cell ("Grid Cell").
#include <memory>
#include <string>

#include "engine/core/Math.hpp"
#include "engine/render/Texture.hpp"
#include "truck/parts/GameItemTypes.hpp"
#include "truck/parts/PartDesign.hpp"

namespace PartTemplates {

inline constexpr const char* kGridCellTemplate = "Grid Cell";

// "Part Body", "Part Wheel_2", ...
std::string TemplateName(GameItemTypeEnum type);
// Registers every template with the World, the registered weapons' projectiles and effects too;
// calling it again replaces them. A weapon's part template is built from its registry entry.
void RegisterAll();

// What a type's template is built from: the truck's own design, or the registered weapon's; an
// empty design for a weapon type that is not registered.
PartDesign DesignOf(GameItemTypeEnum type);

// The main colour of a tier's models.
eng::Color TierColor(ItemLevelType level);

// The main textures of part materials: the plain one, the hatching a part shows while it is not
// joined to the body, and the flash of a hit. Made in code once per run and shared by every part.
const std::shared_ptr<eng::Texture2D>& BaseTexture();
const std::shared_ptr<eng::Texture2D>& NoConnectionTexture();
const std::shared_ptr<eng::Texture2D>& DamageTexture();

}  // namespace PartTemplates
