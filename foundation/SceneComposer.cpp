/*
 * Keeps a process-wide list of named builders for each scene and runs it when that scene is built.
 * Add keeps the list sorted, so Build only has to copy it and call the entries in turn.
 */
#include "foundation/SceneComposer.hpp"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/core/World.hpp"

namespace Vornik {

namespace {
struct Entry {
  int order;
  std::string name;
  SceneComposer::Builder build;
};
// Created on first use, so Add works even during static initialisation.
std::map<std::string, std::vector<Entry>>& Scenes() {
  static std::map<std::string, std::vector<Entry>> s;
  return s;
}
}  // namespace

void SceneComposer::Add(const std::string& scene, int order, const std::string& name, Builder build) {
  auto& list = Scenes()[scene];
  list.erase(std::remove_if(list.begin(), list.end(), [&](const Entry& e) { return e.name == name; }), list.end());
  list.push_back({order, name, std::move(build)});
  // Builders of equal order keep the order they were added in; a replaced one moves behind its
  // equals.
  std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
}

void SceneComposer::Build(const std::string& scene, eng::World& world) {
  auto it = Scenes().find(scene);
  if (it == Scenes().end()) return;
  const auto builders = it->second;  // a builder may add builders for other scenes
  world.BeginBuild();
  for (auto& e : builders) e.build(world);
  world.EndBuild();
}

void SceneComposer::Clear() { Scenes().clear(); }

}  // namespace Vornik
