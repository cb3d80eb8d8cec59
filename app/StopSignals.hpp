#pragma once
// SIGINT and SIGTERM end the run as the player closing the app would: the frame loop sees
// Requested() between frames, stops and quits in order. A load that keeps the loop from looking
// (a huge or hostile file) must not make the signal wait for it, so a signal the loop has not
// taken up within the grace time ends the process there and then, with a line on stderr. Saved
// files are only ever replaced whole, so ending without the quit notices loses no saved data,
// only what the run had not saved yet.
#include <chrono>

namespace quarvel {

class StopSignals {
 public:
  // Installs the handlers and starts the watch. Once per process; Uninstall ends it.
  static void Install(std::chrono::milliseconds grace);
  static void Uninstall();
  static bool Requested();
  // The loop has stopped: from here the quit runs to its end, however long it takes.
  static void Acknowledge();
};

}  // namespace quarvel
