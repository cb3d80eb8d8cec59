#pragma once
// Command-line options of the quarvel executable.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quarvel {

struct Options {
  bool headless = false;
  std::string dataDir;
  std::string contentDir;
  std::optional<long long> frames;
  std::optional<double> seconds;
  std::optional<long long> seed;
  bool log = false;
  std::string screenshot;
  std::string inputScript;
  std::string scene;
  bool acceptTerms = false;
  std::optional<std::string> timeUrl;  // the time service's address; empty: ask none
  // A photographed phone's shape: its size in pixels, a simulated notch, a banner band (pixels).
  std::optional<std::pair<int, int>> screenSize;
  bool notch = false;
  std::optional<int> bannerHeight;
  bool help = false;
  std::vector<std::string> errors;
};

Options ParseOptions(int argc, char** argv);
std::string Usage();
std::string DefaultDataDir();

}  // namespace quarvel
