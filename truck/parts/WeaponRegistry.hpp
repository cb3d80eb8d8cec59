#pragma once
// The weapon and helper parts, each described once from its own files and found here by part type,
// so that the truck's part classes and templates name no weapon.
//
// A weapon's template source registers its entry with a static registrar:
//
//   const WeaponRegistrar registrar({
//       .type = GameItemTypeEnum::Gun,
//       .addClass = AddClass<Gun>,              // its part class, added to a template's root
//       .design = {{}, {Mount(), ...}},         // the tier models' pieces, extra cells, box size
//       .addParts = AddCannon,                  // what it carries: behaviours, turning pieces, triggers
//       .templates = {{kMissile, BuildMissile}}  // the object templates it makes in a fight
//   });
//
// PartTemplates builds "Part <Type>" from the entry (the tier models, the marker, the connectors,
// then addParts) and registers the entry's templates with its own; AddGameItemOfType adds the
// entry's class. A second registration of a type is refused and logged; the first one stays.
// The game library is linked whole into every program, so no registrar is dropped by the linker.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.hpp"
#include "truck/parts/GameItemTypes.hpp"
#include "truck/parts/PartDesign.hpp"

class GameItem;
namespace eng {
class BoxCollider;
class Object;
}  // namespace eng

namespace Vornik::QV::GameItems {

struct WeaponEntry {
  // Adds the part class to a template's root; the caller gives it its type.
  using AddClassFn = std::function<GameItem*(eng::Object& root)>;
  // Adds what the part carries; box is the part's own grid collider.
  using AddPartsFn = std::function<void(eng::Object& root, GameItem& part, eng::BoxCollider& box)>;
  struct Template {
    std::string name;
    eng::World::TemplateBuilder build;
  };

  GameItemTypeEnum type = GameItemTypeEnum::Body;
  AddClassFn addClass{};
  PartTemplates::PartDesign design{};
  AddPartsFn addParts{};             // none: the part carries nothing beyond its models
  std::vector<Template> templates{};  // projectiles, effects
};

// The usual AddClassFn: adds part class C.
template <class C>
GameItem* AddClass(eng::Object& root) {
  return root.AddComponent<C>();
}

// The usual AddPartsFn of a weapon with one behaviour: a child named name at a local position,
// carrying a B, listed in the part class's list.
template <class P, class B>
WeaponEntry::AddPartsFn OneBehaviour(std::vector<eng::Handle<B>> P::*list, std::string name, eng::Vector3 at) {
  return [list, name = std::move(name), at](eng::Object& root, GameItem& part, eng::BoxCollider&) {
    PartTemplates::AddBehaviour(root, name, at, static_cast<P&>(part).*list);
  };
}

class WeaponRegistry {
 public:
  // Adds the entry; false, with an error line, when its type already has one or it has no class.
  static bool Register(WeaponEntry entry);
  // The type's entry, or none.
  static const WeaponEntry* Find(GameItemTypeEnum type);
  // Every registered type, in value order.
  static std::vector<GameItemTypeEnum> Types();
};

// Registers its entry when constructed: one static registrar per weapon, in the weapon's own file.
class WeaponRegistrar {
 public:
  explicit WeaponRegistrar(WeaponEntry entry) { WeaponRegistry::Register(std::move(entry)); }
};

}  // namespace Vornik::QV::GameItems
