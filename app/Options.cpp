/*
 * Turns the command line into an Options record in one pass from left to right. A wrong argument
 * does not stop the pass: each problem adds a line to the errors list, so a single run can report
 * them all, and the caller has to look at that list before using the rest. When an option is
 * repeated, the last value accepted wins.
 */
#include "app/Options.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace quarvel {

std::string Usage() {
  return "usage: quarvel [--headless] [--data-dir DIR] [--content-dir DIR] [--frames N | --seconds S]\n"
         "               [--seed N] [--log] [--screenshot FILE] [--input FILE] [--scene NAME]\n"
         "               [--accept-terms] [--time-url URL] [--screen WxH] [--notch] [--banner PX]\n";
}

std::string DefaultDataDir() {
  // A variable that is set but empty counts as unset and falls through to the next choice. With no
  // XDG_DATA_HOME and HOME=/home/u the result is /home/u/.local/share/quarvel.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/quarvel";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/quarvel";
  return "./quarvel-data";
}

namespace {

// The whole text must be the number: "12abc" or "1e3" for a count is a mistake, not 12 or 1.
template <class T>
std::optional<T> ReadWhole(const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character it cannot use, so only ptr == end proves that
  // everything was read. Empty text and numbers too large for T come back as an error in ec.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

Options ParseOptions(int argc, char** argv) {
  Options o;
  // Takes i by reference so that the main loop skips the value it consumes. The next argument is
  // taken whatever it looks like: "--scene --log" sets the scene to "--log" and does not turn
  // logging on.
  auto value = [&](int& i, const std::string& name) -> std::optional<std::string> {
    if (i + 1 >= argc) {
      o.errors.push_back(name + " needs a value");
      return std::nullopt;
    }
    return std::string(argv[++i]);
  };
  // Stores the value when it reads whole and passes `ok`; otherwise one error naming the option.
  auto number = [&](int& i, const std::string& name, auto& into, auto ok, const char* want) {
    using T = typename std::remove_reference_t<decltype(into)>::value_type;
    const auto text = value(i, name);
    // The missing value is already reported by then, so a second error is not added.
    if (!text) return;
    const std::optional<T> v = ReadWhole<T>(*text);
    if (v && ok(*v))
      into = *v;
    else
      o.errors.push_back("bad value '" + *text + "' for " + name + ": expected " + want);
  };
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--headless") o.headless = true;
    else if (a == "--log") o.log = true;
    else if (a == "--accept-terms") o.acceptTerms = true;
    else if (a == "--notch") o.notch = true;
    else if (a == "--screen") {
      if (auto v = value(i, a)) {
        // "1080x1920" splits at index 4 into 1080 and 1920. "800x600x2" splits at the first x and
        // fails, because "600x2" does not read whole; without an x both halves stay empty and fail
        // too.
        const size_t x = v->find('x');
        const auto w = x == std::string::npos ? std::nullopt : ReadWhole<int>(v->substr(0, x));
        const auto h = x == std::string::npos ? std::nullopt : ReadWhole<int>(v->substr(x + 1));
        if (w && h && *w > 0 && *h > 0 && *w <= 8192 && *h <= 8192)
          o.screenSize = std::make_pair(*w, *h);
        else
          o.errors.push_back("bad value '" + *v + "' for --screen: expected WIDTHxHEIGHT in pixels, 1 to 8192 each");
      }
    }
    else if (a == "--banner") number(i, a, o.bannerHeight, [](int n) { return n >= 0 && n <= 1000; }, "a whole number of pixels, 0 to 1000");
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--data-dir") { if (auto v = value(i, a)) o.dataDir = *v; }
    else if (a == "--content-dir") { if (auto v = value(i, a)) o.contentDir = *v; }
    else if (a == "--screenshot") { if (auto v = value(i, a)) o.screenshot = *v; }
    else if (a == "--input") { if (auto v = value(i, a)) o.inputScript = *v; }
    else if (a == "--scene") { if (auto v = value(i, a)) o.scene = *v; }
    else if (a == "--time-url") { if (auto v = value(i, a)) o.timeUrl = *v; }
    else if (a == "--frames") number(i, a, o.frames, [](long long n) { return n >= 0; }, "a whole number, 0 or more");
    else if (a == "--seconds") number(i, a, o.seconds, [](double s) { return std::isfinite(s) && s >= 0; }, "a finite number of seconds, 0 or more");
    else if (a == "--seed") number(i, a, o.seed, [](long long n) { return n >= 0; }, "a whole number, 0 or more");
    else o.errors.push_back("unknown option " + a);
  }
  // Done after the loop, so an empty --data-dir value gets the default as well.
  if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
  return o;
}

}  // namespace quarvel
