// The excavator part: a scoop on a mount with its blade in front.
#include "weapons/excavator/Excavator.hpp"

#include "engine/physics/Collider.hpp"
#include "truck/parts/PartDesign.hpp"
#include "truck/parts/WeaponRegistry.hpp"

namespace PartTemplates {
namespace {

using namespace Vornik::QV::GameItems;
using P = eng::PrimitiveType;

// The bucket stands in for the part's box in the fight.
void AddBucket(eng::Object& root, GameItem& part, eng::BoxCollider&) {
  auto* bucket = AddHiddenCollider<eng::BoxCollider>(root, "Bucket", eng::Vector3(0.05f, 0, 0), false);
  bucket->SetSize(eng::Vector3(0.95f, 0.9f, 0.9f));
  static_cast<Excavator&>(part).excavatorColliders.emplace_back(bucket);
}

const WeaponRegistrar registrar({
    .type = GameItemTypeEnum::Excavator,
    .addClass = AddClass<Excavator>,
    .design = {{},
               {Mount(), {P::Wedge, {0.15f, 0.2f, 0}, {0.7f, 0.55f, 0.8f}, {0, 0, -90}, Paint::Tier},
                {P::Box, {0.45f, 0.0f, 0}, {0.08f, 0.6f, 0.82f}, {}, Paint::Steel}}},
    .addParts = AddBucket,
});

}  // namespace
}  // namespace PartTemplates
