// The rocket launcher part: a box on a mount with two tubes, one rocket's head showing.
#include "weapons/rocket/RocketItem.hpp"

#include "truck/parts/PartDesign.hpp"
#include "truck/parts/WeaponRegistry.hpp"

namespace PartTemplates {
namespace {

using namespace Vornik::QV::GameItems;
using P = eng::PrimitiveType;

const WeaponRegistrar registrar({
    .type = GameItemTypeEnum::Rocket,
    .addClass = AddClass<Rocket>,
    .design = {{},
               {Mount(), {P::BevelledBox, {0, 0.12f, 0}, {0.6f, 0.35f, 0.6f}, {}, Paint::Tier},
                {P::Cylinder, {0.1f, 0.32f, -0.12f}, {0.16f, 0.25f, 0.16f}, kAlongX, Paint::Steel},
                {P::Cylinder, {0.1f, 0.32f, 0.12f}, {0.16f, 0.25f, 0.16f}, kAlongX, Paint::Steel},
                {P::Sphere, {0.36f, 0.32f, -0.12f}, {0.16f, 0.16f, 0.16f}, {}, Paint::Glow}}},
    .addParts = OneBehaviour(&Rocket::rockets, "Launcher", eng::Vector3(0.1f, 0.32f, 0)),
});

}  // namespace
}  // namespace PartTemplates
