#pragma once
// A fresh game for each test: its own data folder, empty per-user storage, a World on a virtual
// clock, and every run-wide static of the game back at its start value. It runs headless, as the
// app does without a player at a window: advertisements play out by themselves.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/Content.hpp"
#include "engine/core/Files.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Storage.hpp"
#include "engine/core/World.hpp"
#include "foundation/DeveloperOptions.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "foundation/SceneComposer.hpp"
#include "progression/BattleQuestManager.hpp"
#include "progression/LocalTimer.hpp"
#include "screens/SceneTransition.hpp"
#include "screens/UIManager.hpp"
#include "services/LumaroAdManager.hpp"
#include "services/LumaroIntegration.hpp"
#include "services/RewardedButtonCTRL.hpp"
#include "services/VornFirebaseManager.hpp"
#include "truck/driving/TruckPhysicsSettings.hpp"

namespace qvtest {

// One of the screen manager's screens, by its field, is set and shown.
using ScreenField = eng::Handle<eng::Object> UIManager::*;
inline bool ScreenShown(ScreenField screen) {
  const UIManager* ui = UIManager::Instance();
  return ui && (ui->*screen) && (ui->*screen)->activeSelf();
}

inline void ResetGameStatics() {
  Vornik::JsonDataSaveLoadManager::GameData.reset();
  Vornik::JsonDataSaveLoadManager::isDataSaved = false;
  Vornik::GameManager::OnStartRoutineStep.Clear();
  BattleQuestManager::IsQuestEnable = false;
  BattleQuestManager::IsNextBattleButtonClicked = false;
  BattleQuestManager::IsBattleLostAdCompleted = false;
  SceneTransition::isFadeIn = false;
  SceneTransition::isFadeOut = false;
  LocalTimer::Current_DateTime = LocalTimer::ZeroDate();
  LocalTimer::RequestResult = {};
  LocalTimer::OnTimerUpdate.Clear();
  LocalTimer::DefaultApiUrl = "";  // a game under test never asks the real time service
  Vornik::FirebaseSystem::VornFirebaseManager::EnemyHPResponse.reset();
  Vornik::FirebaseSystem::VornFirebaseManager::isReloadGroupC = false;
  LumaroIntegration::ResetForTests();
  LumaroAdManager::ResetForTests();
  RewardedButtonCTRL::rewardedButtons.clear();
  Vornik::DeveloperOptions::ResetForTests();
  Vornik::QV::Truck::TruckPhysicsSettings::ResetForTests();
}

class GameFixture {
 public:
  GameFixture() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = std::filesystem::temp_directory_path() /
             ("qv-game-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    eng::DataFolder::SetPath(folder.string());
    eng::Storage::ResetForTests();
    eng::Application::SetHeadless(true);
    // The shipped content, wherever the tests run from.
    eng::Content::SetRoot(std::string(QV_SOURCE_DIR) + "/content");
    ResetGameStatics();
    clock = std::make_shared<eng::VirtualClock>();
    world = std::make_unique<eng::World>();
    world->SetClock(clock);
    logId = eng::Log::AddListener([this](eng::LogLevel, const std::string& line) { log.push_back(line); });
  }
  ~GameFixture() {
    world.reset();
    eng::Log::RemoveListener(logId);
    ResetGameStatics();
    Vornik::SceneComposer::Clear();
    eng::World::ClearSceneRegistry();
    eng::Storage::ResetForTests();
    eng::Content::SetRoot("content");
    eng::Application::SetHeadless(false);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  GameFixture(const GameFixture&) = delete;
  GameFixture& operator=(const GameFixture&) = delete;

  // Quits this run as the player closing the app would, and starts the next one on the same data
  // folder: per-user storage read back from its file, every static of the game fresh.
  void NewRun() {
    world->SendApplicationPause(true);
    world->SendApplicationQuit();
    world.reset();
    ResetGameStatics();
    Vornik::SceneComposer::Clear();
    eng::World::ClearSceneRegistry();
    eng::Storage::ResetForTests();
    eng::Storage::Load();
    clock = std::make_shared<eng::VirtualClock>();
    world = std::make_unique<eng::World>();
    world->SetClock(clock);
    log.clear();
  }

  void Frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) {
      clock->Advance(dt);
      world->Frame(dt);
    }
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

  std::string File(const std::string& name) const { return (folder / name).string(); }
  std::string Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(File(name), std::ios::binary) << bytes;
  }
  bool Logged(const std::string& part) const {
    for (const auto& line : log)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  std::string ActiveScene() const { return world->GetActiveScene().name; }

  std::filesystem::path folder;
  std::vector<std::string> log;
  std::shared_ptr<eng::VirtualClock> clock;
  std::unique_ptr<eng::World> world;
  int logId = 0;
};

}  // namespace qvtest
