// The artillery part: a housing on a mount with a raised barrel, which the behaviour tilts.
#include "weapons/artillery/ArtilleryGunItem.hpp"

#include "truck/parts/PartDesign.hpp"
#include "truck/parts/WeaponRegistry.hpp"

namespace PartTemplates {
namespace {

using namespace Vornik::QV::GameItems;
using P = eng::PrimitiveType;

// The behaviour sits at the barrel's end and tilts itself.
void AddArtillery(eng::Object& root, GameItem& part, eng::BoxCollider&) {
  auto* artillery =
      AddBehaviour(root, "Artillery", eng::Vector3(0.25f, 0.3f, 0), static_cast<Artillerygun&>(part).artilleryGunsList);
  artillery->barrel.Reset(artillery->gameObject());
}

const WeaponRegistrar registrar({
    .type = GameItemTypeEnum::ArtilleryGun,
    .addClass = AddClass<Artillerygun>,
    .design = {{},
               {Mount(), {P::BevelledBox, {0, 0.1f, 0}, {0.5f, 0.4f, 0.6f}, {}, Paint::Tier},
                {P::Cylinder, {0.25f, 0.3f, 0}, {0.28f, 0.3f, 0.28f}, {0, 0, -55}, Paint::Steel}}},
    .addParts = AddArtillery,
});

}  // namespace
}  // namespace PartTemplates
