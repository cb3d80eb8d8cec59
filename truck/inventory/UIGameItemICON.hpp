#pragma once
// One icon of a part card: the part type and the object holding that type's image (and, when it
// has one, its name label). A card shows the icon of its own type and hides the others.
#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "truck/parts/GameItemTypes.hpp"

struct UIGameItemICON {
  GameItemTypeEnum Type = GameItemTypeEnum::Body;
  eng::Handle<eng::Object> ICON;
};
