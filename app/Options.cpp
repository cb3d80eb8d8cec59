#include "app/Options.hpp"

#include <cstdlib>
#include <stdexcept>

namespace quarvel {

std::string Usage() {
  return "usage: quarvel [--headless] [--data-dir DIR] [--content-dir DIR] [--frames N | --seconds S]\n"
         "               [--seed N] [--log] [--screenshot FILE] [--input FILE] [--scene NAME]\n"
         "               [--accept-terms]\n";
}

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/quarvel";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/quarvel";
  return "./quarvel-data";
}

Options ParseOptions(int argc, char** argv) {
  Options o;
  auto value = [&](int& i, const std::string& name) -> std::optional<std::string> {
    if (i + 1 >= argc) {
      o.errors.push_back(name + " needs a value");
      return std::nullopt;
    }
    return std::string(argv[++i]);
  };
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    try {
      if (a == "--headless") o.headless = true;
      else if (a == "--log") o.log = true;
      else if (a == "--accept-terms") o.acceptTerms = true;
      else if (a == "--help" || a == "-h") o.help = true;
      else if (a == "--data-dir") { if (auto v = value(i, a)) o.dataDir = *v; }
      else if (a == "--content-dir") { if (auto v = value(i, a)) o.contentDir = *v; }
      else if (a == "--screenshot") { if (auto v = value(i, a)) o.screenshot = *v; }
      else if (a == "--input") { if (auto v = value(i, a)) o.inputScript = *v; }
      else if (a == "--scene") { if (auto v = value(i, a)) o.scene = *v; }
      else if (a == "--frames") { if (auto v = value(i, a)) o.frames = std::stoll(*v); }
      else if (a == "--seconds") { if (auto v = value(i, a)) o.seconds = std::stod(*v); }
      else if (a == "--seed") { if (auto v = value(i, a)) o.seed = std::stoull(*v); }
      else o.errors.push_back("unknown option " + a);
    } catch (const std::exception&) {
      o.errors.push_back("bad value for " + a);
    }
  }
  if (o.frames && *o.frames < 0) o.errors.push_back("--frames must not be negative");
  if (o.seconds && *o.seconds < 0) o.errors.push_back("--seconds must not be negative");
  if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
  return o;
}

}  // namespace quarvel
