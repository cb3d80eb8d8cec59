#pragma once
// Real time as the engine sees it. Tests and headless runs use a VirtualClock, so "real" seconds
// advance exactly with the frames they drive.
#include <chrono>

namespace eng {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual double Now() = 0;  // seconds, any origin
};

class SteadyClock : public Clock {
 public:
  double Now() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
};

class VirtualClock : public Clock {
 public:
  double Now() override { return now_; }
  void Advance(double seconds) { now_ += seconds; }

 private:
  double now_ = 0;
};

}  // namespace eng
