// The weapon registry as the linked game has it: every weapon part type came in from its own
// files, with the object templates it fights with, and a later registration never replaces one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.hpp"
#include "tests/truck/LogLines.hpp"
#include "truck/parts/PartTemplates.hpp"
#include "truck/parts/WeaponRegistry.hpp"

namespace {

using Vornik::QV::GameItems::WeaponEntry;
using Vornik::QV::GameItems::WeaponRegistry;
using T = GameItemTypeEnum;

// The weapon part types, and the helper parts whose behaviours fight alongside them.
bool IsRegisteredWeapon(T type) {
  return IsWeaponItemType(type) || type == T::Shield || type == T::Shield_2 || type == T::Nos || type == T::Excavator;
}

TEST(WeaponRegistryTest, EveryWeaponTypeIsRegisteredWithTheTemplatesItFightsWith) {
  PartTemplates::RegisterAll();
  for (T type : AllGameItemTypes()) {
    SCOPED_TRACE(std::string(GameItemTypeName(type)));
    const WeaponEntry* entry = WeaponRegistry::Find(type);
    ASSERT_EQ(entry != nullptr, IsRegisteredWeapon(type));
    if (!entry) continue;
    EXPECT_EQ(entry->type, type);
    EXPECT_FALSE(entry->design.pieces.empty()) << "its models";
    for (const auto& t : entry->templates) EXPECT_TRUE(eng::World::HasTemplate(t.name)) << t.name;
  }
}

TEST(WeaponRegistryTest, ASecondOrClasslessRegistrationIsRefusedAndLogged) {
  struct Case {
    const char* name;
    T type;
    bool withClass;
    const char* logged;
  };
  const std::vector<Case> cases{
      {"a second entry for the cannon", T::Gun, true, "Gun is registered already"},
      {"an entry with no part class", T::Body, false, "Body has no part class"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WeaponEntry* before = WeaponRegistry::Find(c.type);
    if (c.withClass) {
      ASSERT_NE(before, nullptr) << "a first entry to keep";
    }
    const size_t piecesBefore = before ? before->design.pieces.size() : 0;
    WeaponEntry entry;
    entry.type = c.type;
    if (c.withClass) entry.addClass = [](eng::Object&) -> GameItem* { return nullptr; };
    trucktest::LogLines log;
    EXPECT_FALSE(WeaponRegistry::Register(std::move(entry)));
    EXPECT_EQ(log.With(c.logged).size(), 1u);
    ASSERT_EQ(WeaponRegistry::Find(c.type), before) << "the registry keeps what it had";
    if (before) {
      EXPECT_EQ(before->design.pieces.size(), piecesBefore);
    }
  }
}

}  // namespace
