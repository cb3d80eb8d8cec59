#pragma once
// The build screen's bottom bar under the strip of part cards: shop, upgrade panel (open and
// close), battle quest, settings and new game, with its animator and the touch blocker the
// upgrade panel's animation raises. Hidden buttons give their room to the others.
#include "engine/core/Object.hpp"

class UIManager;

namespace Vornik::VornInput {
class UIAreaList;
}

namespace Vornik::QV::Screens {

void BuildBottomBar(eng::Transform* screen, VornInput::UIAreaList& areas, UIManager& screens);

}  // namespace Vornik::QV::Screens
