#include "engine/ui/WorldLife.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/World.hpp"

namespace eng {

namespace {
struct Entry {
  const World* world;
  std::weak_ptr<const void> token;
};
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}
}  // namespace

std::weak_ptr<const void> WorldLifeToken(World& world) {
  auto& entries = Entries();
  std::erase_if(entries, [](const Entry& e) { return e.token.expired(); });
  for (const Entry& e : entries)
    if (e.world == &world) return e.token;
  // The World owns its scene-change event, and the event owns its listeners: a listener that
  // holds the only reference to the token releases it exactly when the World is destroyed.
  auto token = std::make_shared<int>(0);
  world.activeSceneChanged().AddPersistentListener([token](Scene, Scene) {});
  entries.push_back({&world, token});
  return token;
}

}  // namespace eng
