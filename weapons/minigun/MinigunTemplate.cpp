// The minigun part: a drum on a mount with three barrels.
#include "weapons/minigun/MiniGunItem.hpp"

#include "truck/parts/PartDesign.hpp"
#include "truck/parts/WeaponRegistry.hpp"

namespace PartTemplates {
namespace {

using namespace Vornik::QV::GameItems;
using P = eng::PrimitiveType;

const WeaponRegistrar registrar({
    .type = GameItemTypeEnum::MiniGun,
    .addClass = AddClass<Minigun>,
    .design = {{},
               {Mount(), {P::Cylinder, {0.05f, 0.15f, 0}, {0.34f, 0.22f, 0.34f}, kAlongX, Paint::Tier},
                {P::Cylinder, {0.32f, 0.22f, 0}, {0.07f, 0.22f, 0.07f}, kAlongX, Paint::Steel},
                {P::Cylinder, {0.32f, 0.08f, 0}, {0.07f, 0.22f, 0.07f}, kAlongX, Paint::Steel},
                {P::Cylinder, {0.32f, 0.15f, -0.1f}, {0.07f, 0.22f, 0.07f}, kAlongX, Paint::Steel}}},
    .addParts = OneBehaviour(&Minigun::miniGuns, "Barrels", eng::Vector3(0.32f, 0.15f, 0)),
});

}  // namespace
}  // namespace PartTemplates
