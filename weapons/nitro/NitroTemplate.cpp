// The nitro part: a tank lying along the truck with its nozzle at the back.
#include "weapons/nitro/NosItem.hpp"

#include "truck/parts/PartDesign.hpp"
#include "truck/parts/WeaponRegistry.hpp"

namespace PartTemplates {
namespace {

using namespace Vornik::QV::GameItems;
using P = eng::PrimitiveType;

const WeaponRegistrar registrar({
    .type = GameItemTypeEnum::Nos,
    .addClass = AddClass<Nos>,
    .design = {{},
               {{P::Cylinder, {-0.05f, 0, 0}, {0.55f, 0.42f, 0.55f}, kAlongX, Paint::Tier},
                {P::Cylinder, {0.38f, 0, 0}, {0.3f, 0.08f, 0.3f}, kAlongX, Paint::Steel},
                {P::Cylinder, {-0.05f, 0, -0.29f}, {0.57f, 0.08f, 0.57f}, kAlongX, Paint::Glow}}},
    .addParts = OneBehaviour(&Nos::nosList, "Nozzle", eng::Vector3(0.38f, 0, 0)),
});

}  // namespace
}  // namespace PartTemplates
