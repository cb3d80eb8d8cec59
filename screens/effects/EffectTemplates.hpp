#pragma once
// The effect templates of the fight: a debris prop per part type ("Debris <Type>") and the
// explosion a prop bursts with ("FX Explosion"). A prop is made from the part's own design: its
// biggest model pieces, 3 to 6 of them, charred, each a loose body on the layer that meets only
// the ground, so falling debris never pushes a truck.
#include <string>
#include <vector>

#include "truck/parts/GameItemTypes.hpp"
#include "truck/parts/PartDesign.hpp"

namespace Vornik::Props {

inline constexpr const char* kExplosionTemplate = "FX Explosion";
inline constexpr int kFewestPieces = 3;
inline constexpr int kMostPieces = 6;

// "Debris Body", "Debris Wheel_2", ...
std::string DebrisTemplateName(GameItemTypeEnum type);

// The pieces a part of this design breaks into: the design's biggest pieces (at most 6, in the
// design's order), the biggest split in two along its longest side until there are 3; a design
// without pieces breaks its box.
std::vector<PartTemplates::Piece> DebrisPieces(const PartTemplates::PartDesign& design);

// Registers every debris template and the explosion with the World; again replaces them.
void RegisterAll();

}  // namespace Vornik::Props
