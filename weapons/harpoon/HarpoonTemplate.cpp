// The harpoon part: a launcher on a mount with the harpoon's head.
#include "weapons/harpoon/HarpoonItem.hpp"

#include "truck/parts/PartDesign.hpp"
#include "truck/parts/WeaponRegistry.hpp"

namespace PartTemplates {
namespace {

using namespace Vornik::QV::GameItems;
using P = eng::PrimitiveType;

const WeaponRegistrar registrar({
    .type = GameItemTypeEnum::Harpoon,
    .addClass = AddClass<Harpoon>,
    .design = {{},
               {Mount(), {P::Cylinder, {0.1f, 0.15f, 0}, {0.2f, 0.3f, 0.2f}, kAlongX, Paint::Tier},
                {P::Wedge, {0.42f, 0.15f, 0}, {0.16f, 0.2f, 0.2f}, {0, 0, -45}, Paint::Steel}}},
    .addParts = OneBehaviour(&Harpoon::harpoonList, "Launcher", eng::Vector3(0.1f, 0.15f, 0)),
});

}  // namespace
}  // namespace PartTemplates
