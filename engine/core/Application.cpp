/*
 * Keeps the application's facts in one state object shared by the whole process, which most
 * accessors simply read or set; Quit, for example, only raises a flag for others to poll. OpenURL
 * does more: it logs the link, raises the event, then on a desktop that is not headless starts the
 * system opener in a separate process.
 */
#include "engine/core/Application.hpp"

#include <cstdlib>
#include <unistd.h>
#include <sys/wait.h>

#include "engine/core/Files.hpp"
#include "engine/core/Log.hpp"

namespace eng {

namespace {
struct AppState {
  std::string identifier = "com.vornik.quarvel";
  std::string version = "1.0.0";
  Platform platform = Platform::Desktop;
  int targetFrameRate = -1;
  bool headless = false;
  bool quit = false;
  Event<const std::string&> openUrl;
};
AppState& S() {
  static AppState s;
  return s;
}

bool IsOpenableLink(const std::string& url) {
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0 || url.rfind("market://", 0) == 0;
}
}  // namespace

std::string Application::persistentDataPath() { return DataFolder::Path(); }
const std::string& Application::identifier() { return S().identifier; }
const std::string& Application::version() { return S().version; }
Platform Application::platform() { return S().platform; }
std::string Application::platformName() {
  switch (S().platform) {
    case Platform::Android: return "Android";
    case Platform::IPhone: return "IPhonePlayer";
    default: return "LinuxPlayer";
  }
}
void Application::SetIdentity(std::string identifier, std::string version) {
  S().identifier = std::move(identifier);
  S().version = std::move(version);
}
void Application::SetPlatform(Platform p) { S().platform = p; }
int Application::targetFrameRate() { return S().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }
bool Application::isHeadless() { return S().headless; }
void Application::SetHeadless(bool headless) { S().headless = headless; }
void Application::Quit() { S().quit = true; }
bool Application::quitRequested() { return S().quit; }
void Application::ClearQuitRequest() { S().quit = false; }
Event<const std::string&>& Application::onOpenURL() { return S().openUrl; }

void Application::OpenURL(const std::string& url) {
  Log::Info("Open link: " + url);
  // Listeners hear every link, also those refused below, as the checks come later.
  S().openUrl.Invoke(url);
  if (S().headless || S().platform != Platform::Desktop) return;
  if (!IsOpenableLink(url)) {
    Log::Warning("Link not opened: only http(s) and market links are handed to the system");
    return;
  }
  // The address goes to the opener as one argument, never through a shell.
  const pid_t pid = fork();
  if (pid == 0) {
    // Detached grandchild, so no zombie is left behind.
    if (fork() == 0) {
      execlp("xdg-open", "xdg-open", url.c_str(), static_cast<char*>(nullptr));
      // Reached only if the opener could not be started; _exit leaves without flushing stdio
      // buffers or running exit handlers copied from the parent.
      _exit(127);
    }
    _exit(0);
  }
  // The middle process exits at once, so this wait is short. A failed fork gives -1, which waitpid
  // would take to mean any child.
  if (pid > 0) waitpid(pid, nullptr, 0);
}

}  // namespace eng
