// The tesla part: a coil on a mount under a glowing ball.
#include "weapons/tesla/TeslaGunItem.hpp"

#include "truck/parts/PartDesign.hpp"
#include "truck/parts/WeaponRegistry.hpp"

namespace PartTemplates {
namespace {

using namespace Vornik::QV::GameItems;
using P = eng::PrimitiveType;

const WeaponRegistrar registrar({
    .type = GameItemTypeEnum::TeslaGun,
    .addClass = AddClass<Teslagun>,
    .design = {{},
               {Mount(), {P::Cylinder, {0, 0.15f, 0}, {0.3f, 0.2f, 0.3f}, {}, Paint::Tier},
                {P::Cylinder, {0, 0.22f, 0}, {0.36f, 0.03f, 0.36f}, {}, Paint::Steel},
                {P::Sphere, {0, 0.4f, 0}, {0.26f, 0.26f, 0.26f}, {}, Paint::Glow}}},
    .addParts = OneBehaviour(&Teslagun::teslaGunList, "Coil", eng::Vector3(0, 0.4f, 0)),
});

}  // namespace
}  // namespace PartTemplates
