// The blazer part: a drum on a mount with a cutter on either side.
#include "weapons/blazer/BlazerItem.hpp"

#include "truck/parts/PartDesign.hpp"
#include "truck/parts/WeaponRegistry.hpp"

namespace PartTemplates {
namespace {

using namespace Vornik::QV::GameItems;
using P = eng::PrimitiveType;

void AddDrum(eng::Object& root, GameItem& part, eng::BoxCollider&) {
  auto* blazer = AddBehaviour(root, "Blazer Drum", eng::Vector3(0, 0.12f, 0), static_cast<Blazer&>(part).blazerList);
  for (float x : {0.3f, -0.3f})
    blazer->cutters.emplace_back(AddChild(*blazer->gameObject(), "Cutter", eng::Vector3(x, 0.23f, 0)));
}

const WeaponRegistrar registrar({
    .type = GameItemTypeEnum::Blazer,
    .addClass = AddClass<Blazer>,
    .design = {{},
               {Mount(), {P::Cylinder, {0, 0.12f, 0}, {0.6f, 0.26f, 0.6f}, kFacingZ, Paint::Tier},
                {P::Wedge, {0.3f, 0.35f, 0}, {0.22f, 0.22f, 0.1f}, {}, Paint::Steel},
                {P::Wedge, {-0.3f, 0.35f, 0}, {0.22f, 0.22f, 0.1f}, {0, 180, 0}, Paint::Steel}}},
    .addParts = AddDrum,
});

}  // namespace
}  // namespace PartTemplates
