// The laser part: a tube on a mount with a glowing orb at its end.
#include "weapons/laser/LaserBeam.hpp"

#include "truck/parts/PartDesign.hpp"
#include "truck/parts/WeaponRegistry.hpp"

namespace PartTemplates {
namespace {

using namespace Vornik::QV::GameItems;
using P = eng::PrimitiveType;

const WeaponRegistrar registrar({
    .type = GameItemTypeEnum::Laser,
    .addClass = AddClass<Laser>,
    .design = {{},
               {Mount(), {P::Cylinder, {0.1f, 0.15f, 0}, {0.3f, 0.28f, 0.3f}, kAlongX, Paint::Tier},
                {P::Sphere, {0.4f, 0.15f, 0}, {0.2f, 0.2f, 0.2f}, {}, Paint::Glow}}},
    .addParts = OneBehaviour(&Laser::laserBeams, "Laser Beam", eng::Vector3(0.4f, 0.15f, 0)),
});

}  // namespace
}  // namespace PartTemplates
