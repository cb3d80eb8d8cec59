// The hammer part: a head on an arm over a mount.
#include "weapons/hammer/HammerItem.hpp"

#include "truck/parts/PartDesign.hpp"
#include "truck/parts/WeaponRegistry.hpp"

namespace PartTemplates {
namespace {

using namespace Vornik::QV::GameItems;
using P = eng::PrimitiveType;

const WeaponRegistrar registrar({
    .type = GameItemTypeEnum::Hammer,
    .addClass = AddClass<Hammer>,
    .design = {{},
               {Mount(), {P::Cylinder, {0.1f, 0.15f, 0}, {0.1f, 0.3f, 0.1f}, kAlongX, Paint::Steel},
                {P::BevelledBox, {0.38f, 0.15f, 0}, {0.22f, 0.5f, 0.4f}, {}, Paint::Tier}}},
    .addParts = OneBehaviour(&Hammer::hammerList, "Hammer Head", eng::Vector3(0.38f, 0.15f, 0)),
});

}  // namespace
}  // namespace PartTemplates
