// The spear part: a shaft on a mount with its point; it carries nothing beyond its models yet.
#include "weapons/spear/Spear.hpp"

#include "truck/parts/PartDesign.hpp"
#include "truck/parts/WeaponRegistry.hpp"

namespace PartTemplates {
namespace {

using namespace Vornik::QV::GameItems;
using P = eng::PrimitiveType;

const WeaponRegistrar registrar({
    .type = GameItemTypeEnum::Spear,
    .addClass = AddClass<Spear>,
    .design = {{},
               {Mount(), {P::Cylinder, {0.15f, 0.12f, 0}, {0.09f, 0.38f, 0.09f}, kAlongX, Paint::Steel},
                {P::Wedge, {0.45f, 0.12f, 0}, {0.14f, 0.2f, 0.14f}, {0, 0, -45}, Paint::Tier}}},
});

}  // namespace
}  // namespace PartTemplates
