#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "app/StopSignals.hpp"

namespace {

using namespace std::chrono_literals;
using quarvel::StopSignals;

// A load that never looks at the signal: the process ends once the grace time is over.
TEST(StopSignalsDeathTest, ASignalNoFrameTakesUpEndsALongLoad) {
  EXPECT_EXIT(
      {
        StopSignals::Install(100ms);
        std::raise(SIGTERM);
        std::this_thread::sleep_for(10s);
        std::_Exit(0);
      },
      testing::KilledBySignal(SIGTERM), "did not end in time");
}

// The loop saw it and quits in order: a slow quit is not cut short.
TEST(StopSignalsDeathTest, ASignalTheLoopTookUpLetsTheQuitFinish) {
  EXPECT_EXIT(
      {
        StopSignals::Install(100ms);
        std::raise(SIGINT);
        if (!StopSignals::Requested()) std::_Exit(3);
        StopSignals::Acknowledge();
        std::this_thread::sleep_for(400ms);
        StopSignals::Uninstall();
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
