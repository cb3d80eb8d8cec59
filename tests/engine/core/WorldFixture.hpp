#pragma once
// A fresh World on a virtual clock, stepped at a fixed frame time, for the engine tests.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Storage.hpp"
#include "engine/core/World.hpp"

namespace eng::test {

class WorldFixture {
 public:
  WorldFixture() {
    Storage::ResetForTests();
    clock = std::make_shared<VirtualClock>();
    world = std::make_unique<World>();
    world->SetClock(clock);
  }
  ~WorldFixture() { world.reset(); }

  void Frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) {
      clock->Advance(dt);
      world->Frame(dt);
    }
  }

  std::vector<std::string> log;  // outlives the world, whose teardown still calls components
  std::shared_ptr<VirtualClock> clock;
  std::unique_ptr<World> world;
};

// Records the moments it is called at into a shared log.
class Recorder : public Component {
 public:
  Recorder(std::vector<std::string>* log, std::string id) : log_(log), id_(std::move(id)) {}
  void Awake() override { Add("Awake"); }
  void OnEnable() override { Add("OnEnable"); }
  void Start() override { Add("Start"); }
  void FixedUpdate() override { Add("FixedUpdate"); }
  void Update() override { Add("Update"); }
  void LateUpdate() override { Add("LateUpdate"); }
  void OnDisable() override { Add("OnDisable"); }
  void OnDestroy() override { Add("OnDestroy"); }
  void OnApplicationPause(bool p) override { Add(p ? "Pause" : "Resume"); }
  void OnApplicationQuit() override { Add("Quit"); }
  void Add(const std::string& what) { log_->push_back(id_ + ":" + what); }

 private:
  std::vector<std::string>* log_;
  std::string id_;
};

}  // namespace eng::test
