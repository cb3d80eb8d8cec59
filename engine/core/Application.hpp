#pragma once
// Application facts and notices: pause, resume and quit, identity, target frame rate.
#include <string>

#include "engine/core/Event.hpp"

namespace eng {

enum class Platform { Desktop, Android, IPhone };

class Application {
 public:
  static std::string persistentDataPath();
  static const std::string& identifier();
  static const std::string& version();
  static Platform platform();
  static std::string platformName();
  static void SetIdentity(std::string identifier, std::string version);
  static void SetPlatform(Platform p);

  static int targetFrameRate();           // -1: as fast as the display allows
  static void SetTargetFrameRate(int fps);
  static bool isHeadless();
  static void SetHeadless(bool headless);

  // Asks the run loop to end after this frame; quit notices run then.
  static void Quit();
  static bool quitRequested();
  static void ClearQuitRequest();

  // External links: logged, and on the desktop handed to the system opener for http(s) and
  // market links only.
  static void OpenURL(const std::string& url);
  static Event<const std::string&>& onOpenURL();
};

}  // namespace eng
