/*
 * The signal handler only records the signal and posts a semaphore; a watcher thread does the
 * rest. Once woken, it polls for an acknowledgement until the grace time is over, then ends the
 * process through the signal's default action.
 */
#include "app/StopSignals.hpp"

#include <semaphore.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>

namespace quarvel {

namespace {

volatile std::sig_atomic_t g_signal = 0;
std::atomic<bool> g_acknowledged{false};
std::atomic<bool> g_closing{false};
sem_t g_wake;
std::thread g_watch;

void OnSignal(int sig) {
  // The first signal is kept, so a later one does not change which is reported and raised.
  if (g_signal == 0) g_signal = sig;
  sem_post(&g_wake);  // async-signal-safe, unlike every other way to wake a thread
}

void Watch(std::chrono::milliseconds grace) {
  // sem_wait also fails when a handler interrupts it, hence the retry.
  while (sem_wait(&g_wake) != 0) {
  }
  // Uninstall posts the same semaphore, so waking does not by itself mean a signal came.
  if (g_closing) return;
  const auto deadline = std::chrono::steady_clock::now() + grace;
  while (std::chrono::steady_clock::now() < deadline) {
    if (g_acknowledged || g_closing) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (g_acknowledged || g_closing) return;
  const int sig = g_signal;
  // The log belongs to the main thread, which is busy; stderr is safe to write from here.
  const std::string line = "quarvel: " + std::string(strsignal(sig)) +
                           " during a load that did not end in time; stopping without the quit notices\n";
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
  // Without the default action back in place, raise would only run OnSignal again.
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

}  // namespace

void StopSignals::Install(std::chrono::milliseconds grace) {
  g_signal = 0;
  g_acknowledged = false;
  g_closing = false;
  // Must precede the thread and the handlers, which both use the semaphore.
  sem_init(&g_wake, 0, 0);
  g_watch = std::thread(Watch, grace);
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
}

void StopSignals::Uninstall() {
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  // Set before the post, so the woken watcher sees it and the join can finish.
  g_closing = true;
  sem_post(&g_wake);
  if (g_watch.joinable()) g_watch.join();
  sem_destroy(&g_wake);
}

bool StopSignals::Requested() { return g_signal != 0; }

void StopSignals::Acknowledge() { g_acknowledged = true; }

}  // namespace quarvel
