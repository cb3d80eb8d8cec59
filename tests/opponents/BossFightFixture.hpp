#pragma once
// A real fight against a shipped robot boss: the game scene on a boss level, a six-part player
// truck without weapons whose body does not die unless a test kills it, the developer log on and
// every log line kept with the scene time it was written at.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Storage.hpp"
#include "engine/core/Time.hpp"
#include "foundation/DebugExtensions.hpp"
#include "opponents/Boss1.hpp"
#include "opponents/Boss2.hpp"
#include "tests/screens/effects/EffectsOff.hpp"
#include "tests/truck/FightFixture.hpp"

namespace bosstest {

using Vornik::QV::Manager::EnemyManager;

struct LoggedLine {
  double at;  // scene seconds
  std::string text;
};

class BossFightFixture : public trucktest::FightFixture {
 protected:
  BossFightFixture() {
    eng::Storage::SetInt(DebugExtensions::kSwitchKey, 5);
    logId_ = eng::Log::AddListener([this](eng::LogLevel, const std::string& line) {
      log.push_back({eng::Time::timeSinceLevelLoad(), line});
    });
  }
  ~BossFightFixture() override { eng::Log::RemoveListener(logId_); }

  // The fight on a boss level; the player's body is made to outlast any test. The phases are
  // timed in game seconds against the frames, so no part death slows the fight down.
  void StartBossFight(int level) {
    StartFight(trucktest::kSixParts, level);
    PlayerRecord()->GetBody()->Health = 1e5f;
    qvtest::WithoutSlowMotion();
  }

  static GameItem* PlayerBody() { return PlayerRecord()->GetBody(); }

  // The first line holding `part` logged after index `from`, or -1.
  int FindLine(const std::string& part, size_t from = 0) const {
    for (size_t i = from; i < log.size(); ++i)
      if (log[i].text.find(part) != std::string::npos) return static_cast<int>(i);
    return -1;
  }
  int CountLines(const std::string& part) const {
    int n = 0;
    for (const auto& line : log) n += line.text.find(part) != std::string::npos;
    return n;
  }
  // Frames until a line holding `part` shows after index `from` (at most `limit` seconds).
  int RunUntilLogged(const std::string& part, size_t from = 0, double limit = 30) {
    for (double t = 0; t < limit; t += 1.0 / 60.0) {
      if (const int at = FindLine(part, from); at >= 0) return at;
      Frames(1);
    }
    return FindLine(part, from);
  }
  // The number after `key` in a logged line ("... for 7.8 s at 5.2 s").
  static double NumberAfter(const std::string& line, const std::string& key) {
    const size_t at = line.find(key);
    return at == std::string::npos ? -1 : std::stod(line.substr(at + key.size()));
  }

  static int ActiveChildren(const eng::Object* parent) {
    int n = 0;
    for (const eng::Transform* child : parent->transform().children()) n += child->gameObject()->activeSelf();
    return n;
  }
  static bool ChildActive(const eng::Object* parent, int index) {
    return parent->transform().GetChild(index)->gameObject()->activeSelf();
  }

  std::vector<LoggedLine> log;

 private:
  int logId_ = 0;
};

}  // namespace bosstest
