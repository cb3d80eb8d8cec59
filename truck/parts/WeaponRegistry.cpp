/*
 * Keeps one entry per part type in a single map, which registrars fill during static
 * initialisation and lookups read later. A refused entry leaves the map as it was.
 */
#include "truck/parts/WeaponRegistry.hpp"

#include <map>

#include "engine/core/Log.hpp"

namespace Vornik::QV::GameItems {

namespace {

// Function-local: registrars run during static initialisation, in no set order across files.
std::map<GameItemTypeEnum, WeaponEntry>& Entries() {
  static std::map<GameItemTypeEnum, WeaponEntry> entries;
  return entries;
}

}  // namespace

bool WeaponRegistry::Register(WeaponEntry entry) {
  const std::string name(GameItemTypeName(entry.type));
  if (!entry.addClass) {
    eng::Log::Error("VORN| Weapon registry: the entry for " + name + " has no part class; it is refused");
    return false;
  }
  auto& entries = Entries();
  if (entries.count(entry.type) != 0) {
    eng::Log::Error("VORN| Weapon registry: " + name + " is registered already; the second entry is refused");
    return false;
  }
  // The key is its own copy, so it does not depend on the entry that the same call moves from.
  const GameItemTypeEnum type = entry.type;
  entries.emplace(type, std::move(entry));
  return true;
}

const WeaponEntry* WeaponRegistry::Find(GameItemTypeEnum type) {
  const auto& entries = Entries();
  const auto it = entries.find(type);
  // Map nodes stay in place when other types are added, so a caller may keep this pointer.
  return it == entries.end() ? nullptr : &it->second;
}

std::vector<GameItemTypeEnum> WeaponRegistry::Types() {
  std::vector<GameItemTypeEnum> types;
  for (const auto& [type, entry] : Entries()) types.push_back(type);
  return types;
}

}  // namespace Vornik::QV::GameItems
