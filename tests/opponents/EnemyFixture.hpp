#pragma once
// The enemy side on its own: a World on a virtual clock with a fresh saved game, the shipped part
// templates and catalog, the enemy manager with its truck record and fight point, and the quest
// manager whose menu flag the truck builder reads.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Files.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Storage.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "foundation/GameManager.hpp"
#include "opponents/EnemyManager.hpp"
#include "progression/BattleQuestManager.hpp"
#include "services/VornFirebaseManager.hpp"
#include "tests/truck/TruckFixture.hpp"
#include "truck/parts/PartTemplates.hpp"
#include "truck/driving/TruckController.hpp"
#include "truck/driving/TruckManager.hpp"

namespace enemytest {

using Vornik::QV::Manager::EnemyManager;
using Vornik::QV::Truck::TruckManager;
using T = GameItemTypeEnum;
using L = ItemLevelType;

inline EnemyGameItemData Part(T type, float x, float y, L tier = L::Plastic) {
  EnemyGameItemData entry;
  entry.ItemType = type;
  entry.LevelType = tier;
  entry.GridPoint = eng::Vector3(x, y, 0);
  return entry;
}

inline EnemyData Record(int id, std::vector<EnemyGameItemData> parts, std::string prefab = "") {
  EnemyData record;
  record.ID = id;
  record.Name = "Enemy " + std::to_string(id);
  record.EnemyName = "Test " + std::to_string(id);
  record.EnemyPrefab = std::move(prefab);
  record.PrefabData.EnemyGameItems = std::move(parts);
  return record;
}

// A body on two wheels, a block in front with a gun on it.
inline EnemyData SmallTruck(int id) {
  return Record(id, {Part(T::Body, 2.5f, 1.5f), Part(T::Block, 1.5f, 1.5f), Part(T::Gun, 1.5f, 2.5f),
                     Part(T::Wheel, 1.5f, 0.5f), Part(T::Wheel, 2.5f, 0.5f)});
}

class EnemyFixture : public trucktest::TruckFixture {
 protected:
  EnemyFixture() {
    // Per-user keys set here (new game+, developer logging) are written into a folder of the test's own.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::temp_directory_path() /
              ("qv-enemy-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    eng::DataFolder::SetPath(folder_.string());
    Vornik::FirebaseSystem::VornFirebaseManager::EnemyHPResponse.reset();
    PartTemplates::RegisterAll();
    logId_ = eng::Log::AddListener([this](eng::LogLevel, const std::string& line) { log.push_back(line); });
    SetLevel(1);

    auto* game = world->CreateObject("GameManager")->AddComponent<Vornik::GameManager>();
    game->Database = Vornik::Database::GameDatabase::Shipped();
    game->SetEnabled(false);  // holds the catalog; its start routine stays out of these tests
    quest = world->CreateObject("Quest")->AddComponent<BattleQuestManager>();
    enemy = world->CreateObject("Enemy Managers")->AddComponent<EnemyManager>();
    record = world->CreateObject("Enemy Truck Manager")->AddComponent<TruckManager>();
    enemy->_TruckManager.Reset(record);
    point = world->CreateObject("Enemy Instance Point");
    point->transform().SetPosition(eng::Vector3(4, 0, 0));
    enemy->EnemyInstancePoint.Reset(point);
  }
  ~EnemyFixture() override {
    eng::Log::RemoveListener(logId_);
    Vornik::FirebaseSystem::VornFirebaseManager::EnemyHPResponse.reset();
    world.reset();
    eng::Storage::ResetForTests();
    eng::DataFolder::SetPath("");
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // The level's opponent built from a record, as the start routine does after the level load.
  void Build(const EnemyData& data) {
    enemy->CurrentEnemyData = data;
    EnemyManager::CreateEnemyTruck();
  }

  std::vector<GameItem*> Parts() const {
    std::vector<GameItem*> out;
    for (const auto& h : EnemyManager::EnemyItems())
      if (GameItem* p = h.Get()) out.push_back(p);
    return out;
  }
  static bool Kinematic(const GameItem* part) { return part->GetComponent<eng::Rigidbody>()->isKinematic(); }
  std::vector<bool> KinematicFlags() const {
    std::vector<bool> out;
    for (const GameItem* p : Parts()) out.push_back(Kinematic(p));
    return out;
  }
  eng::Object* TruckObject() const {
    auto* controller = record->GetTruckController();
    return controller ? controller->gameObject() : nullptr;
  }
  bool Logged(const std::string& part) const {
    for (const auto& line : log)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  static void SetNewGamePlus(bool on) {
    if (on)
      eng::Storage::SetInt(Vornik::GameManager::newGameKey, 5);
    else
      eng::Storage::DeleteKey(Vornik::GameManager::newGameKey);
  }

  BattleQuestManager* quest = nullptr;
  EnemyManager* enemy = nullptr;
  TruckManager* record = nullptr;
  eng::Object* point = nullptr;
  std::vector<std::string> log;

 private:
  int logId_ = 0;
  std::filesystem::path folder_;
};

}  // namespace enemytest
