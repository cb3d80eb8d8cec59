// The shotgun part: a stock on a mount with two barrels side by side.
#include "weapons/shotgun/ShotgunItem.hpp"

#include "truck/parts/PartDesign.hpp"
#include "truck/parts/WeaponRegistry.hpp"

namespace PartTemplates {
namespace {

using namespace Vornik::QV::GameItems;
using P = eng::PrimitiveType;

const WeaponRegistrar registrar({
    .type = GameItemTypeEnum::Shotgun,
    .addClass = AddClass<Shotgun>,
    .design = {{},
               {Mount(), {P::BevelledBox, {0, 0.12f, 0}, {0.45f, 0.3f, 0.5f}, {}, Paint::Tier},
                {P::Cylinder, {0.3f, 0.2f, -0.09f}, {0.14f, 0.25f, 0.14f}, kAlongX, Paint::Steel},
                {P::Cylinder, {0.3f, 0.2f, 0.09f}, {0.14f, 0.25f, 0.14f}, kAlongX, Paint::Steel}}},
    .addParts = OneBehaviour(&Shotgun::shotgunList, "Barrels", eng::Vector3(0.3f, 0.2f, 0)),
});

}  // namespace
}  // namespace PartTemplates
