// The shield parts: a half-cell backing with a plate on its face; the second shield is broader and
// has a glowing stripe.
#include "weapons/shield/ShieldItem.hpp"

#include "engine/physics/Collider.hpp"
#include "truck/parts/PartDesign.hpp"
#include "truck/parts/WeaponRegistry.hpp"

namespace PartTemplates {
namespace {

using namespace Vornik::QV::GameItems;
using P = eng::PrimitiveType;

// The plate's collider comes on with the part's set-up.
void AddPlate(eng::Object& root, GameItem& part, eng::BoxCollider&) {
  auto* plate = AddHiddenCollider<eng::BoxCollider>(root, "Plate", eng::Vector3(0.02f, 0, 0), false);
  plate->SetSize(eng::Vector3(0.08f, 0.9f, 0.9f));
  static_cast<Shield&>(part).shieldColliders.emplace_back(plate);
}

const WeaponRegistrar shield({
    .type = GameItemTypeEnum::Shield,
    .addClass = AddClass<Shield>,
    .design = {{},
               {{P::BevelledBox, {-0.25f, 0, 0}, {0.45f, 0.96f, 0.9f}, {}, Paint::Tier},
                {P::Box, {-0.02f, 0, 0}, {0.06f, 0.7f, 0.7f}, {}, Paint::Steel}},
               {0.5f, 1, 1}},
    .addParts = AddPlate,
});

const WeaponRegistrar secondShield({
    .type = GameItemTypeEnum::Shield_2,
    .addClass = AddClass<Shield>,
    .design = {{},
               {{P::BevelledBox, {-0.25f, 0, 0}, {0.5f, 0.98f, 0.95f}, {}, Paint::Tier},
                {P::Box, {-0.25f, 0, -0.49f}, {0.3f, 0.7f, 0.02f}, {}, Paint::Glow},
                {P::Box, {0.02f, 0, 0}, {0.08f, 0.8f, 0.8f}, {}, Paint::Steel}},
               {0.5f, 1, 1}},
    .addParts = AddPlate,
});

}  // namespace
}  // namespace PartTemplates
