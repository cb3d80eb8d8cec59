#pragma once
// The trap manager on its own stage: a World with a fresh saved game, the shipped trap templates,
// a game manager holding two thorn walls, the two banners, one trap icon and a row of trap points.
// Each Load is one load of the game scene: a new trap manager with every point free.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Storage.hpp"
#include "foundation/GameManager.hpp"
#include "opponents/ThornController.hpp"
#include "opponents/TrapBase.hpp"
#include "opponents/TrapManager.hpp"
#include "opponents/TrapTemplates.hpp"
#include "progression/MapRecords.hpp"
#include "tests/truck/TruckFixture.hpp"

namespace traptest {

inline const std::vector<eng::Vector3> kPoints = {{-12, 0, 0}, {-9, 0, 0}, {0, 0, 0}, {9, 0, 0}, {12, 0, 0}};

template <class R>
R Random(int id = 0) {
  R record;
  record.ID = id;
  record.IsRandomPos = true;
  return record;
}
template <class R>
R Fixed(eng::Vector3 at, int id = 0) {
  R record;
  record.ID = id;
  record.Pos = at;
  return record;
}

// A trap that stands under the holder.
struct Placed {
  TrapEnumType type;
  int id;
  eng::Vector3 at;
  bool operator==(const Placed&) const = default;
};

class TrapFixture : public trucktest::TruckFixture {
 protected:
  TrapFixture() {
    TrapTemplates::RegisterAll();
    logId_ = eng::Log::AddListener([this](eng::LogLevel, const std::string& line) { log.push_back(line); });
    SetLevel(3);
    game = world->CreateObject("Game Manager")->AddComponent<Vornik::GameManager>();
    game->SetEnabled(false);  // holds the walls; its start routine stays out of these tests
    for (const char* name : {"Thorn Wall Left", "Thorn Wall Right"}) {
      game->ThornControllers.emplace_back(world->CreateObject(name)->AddComponent<ThornController>());
    }
    lowGravity = world->CreateObject("Low Gravity Banner");
    noWalls = world->CreateObject("No Walls Banner");
    icon = world->CreateObject("Trap Icon");
    for (eng::Object* o : {lowGravity, noWalls, icon}) o->SetActive(false);
  }
  ~TrapFixture() override { eng::Log::RemoveListener(logId_); }

  // One load of the level's scene with this trap set (or none).
  TrapManager* Load(const SpecialLevelData* set, uint64_t seed = 1) {
    if (stage) world->DestroyImmediate(stage);
    stage = world->CreateObject("Fight Stage");
    traps = stage->AddComponent<TrapManager>();
    holder = world->CreateObject("Trap Holder", &stage->transform());
    traps->TrapHolder.Reset(holder);
    traps->trapPrefabs = TrapTemplates::All();
    traps->trapInstancePoints = kPoints;
    traps->lowGravityTextGMO.Reset(lowGravity);
    traps->noWallsTextGMO.Reset(noWalls);
    traps->trap_IconOnUI.emplace_back(icon);
    lowGravity->SetActive(true);  // left shown by anything before: the load hides both banners
    noWalls->SetActive(true);
    eng::Random::InitState(seed);
    traps->LoadTraps(set);
    return traps;
  }
  TrapManager* Load(const SpecialLevelData& set, uint64_t seed = 1) { return Load(&set, seed); }

  std::vector<Placed> PlacedTraps() const {
    std::vector<Placed> out;
    for (eng::Transform* child : holder->transform().children())
      if (auto* trap = child->gameObject()->GetComponent<TrapBase>())
        out.push_back({trap->TrapType, trap->ID, child->localPosition()});
    return out;
  }
  bool Logged(const std::string& part) const {
    for (const auto& line : log)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  static int Stored(const std::string& key) { return eng::Storage::GetInt(key, -1); }

  Vornik::GameManager* game = nullptr;
  eng::Object* lowGravity = nullptr;
  eng::Object* noWalls = nullptr;
  eng::Object* icon = nullptr;
  eng::Object* stage = nullptr;
  eng::Object* holder = nullptr;
  TrapManager* traps = nullptr;
  std::vector<std::string> log;

 private:
  int logId_ = 0;
};

}  // namespace traptest
