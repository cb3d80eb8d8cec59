#pragma once
// What the game's benchmarks share: a World stepped headless on a virtual clock with the input and
// drawing modules a headless run has, and a fresh data folder holding the saved game a run starts
// from.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Application.hpp"
#include "engine/core/Content.hpp"
#include "engine/core/Files.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Storage.hpp"
#include "engine/core/World.hpp"
#include "engine/render/RenderSystem.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"

namespace benchgame {

inline constexpr double kFrame = 1.0 / 60.0;

struct HeadlessWorld {
  std::shared_ptr<eng::VirtualClock> clock = std::make_shared<eng::VirtualClock>();
  eng::World world;
  HeadlessWorld() {
    world.SetClock(clock);
    world.AdoptModule(std::make_unique<eng::InputModule>(world));
    world.AdoptModule(std::make_unique<eng::RenderModule>(world));
  }
  void Frame() {
    clock->Advance(kFrame);
    world.Frame(kFrame);
  }
};

// A data folder of its own with this saved game, the shipped content, quiet logs and no drawing
// device; all of it undone when the run ends.
class HeadlessRun {
 public:
  HeadlessRun(const std::string& name, const Vornik::JsonData& saved)
      : folder_(std::filesystem::temp_directory_path() / ("qv-bench-" + name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    eng::DataFolder::SetPath(folder_.string());
    eng::Content::SetRoot(std::string(QV_SOURCE_DIR) + "/content");
    eng::Storage::ResetForTests();
    eng::Input::Reset();
    eng::Log::SetConsole(false, false);
    eng::Application::SetHeadless(true);
    eng::RenderSystem::SetBackend(nullptr);
    Vornik::JsonDataSaveLoadManager::GameData.reset();
    DataSaveLoad::SaveIntoJsonFile(saved, "Game_data");
  }
  ~HeadlessRun() {
    Vornik::JsonDataSaveLoadManager::GameData.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  HeadlessRun(const HeadlessRun&) = delete;
  HeadlessRun& operator=(const HeadlessRun&) = delete;

 private:
  std::filesystem::path folder_;
};

}  // namespace benchgame
