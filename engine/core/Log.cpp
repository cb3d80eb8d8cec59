#include "engine/core/Log.hpp"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace eng {
namespace {

// The file is appended to across runs, so it is capped: the line that would take it past this size
// first turns it into "<name>.1" (the one older copy kept) and starts a fresh file.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{1} << 20;

struct LogState {
  bool toStderr = true;
  bool toStdout = false;
  std::FILE* file = nullptr;
  std::string filePath;
  std::uintmax_t fileBytes = 0;
  int nextListenerId = 1;
  std::vector<std::pair<int, Log::Listener>> listeners;

  ~LogState() {
    if (file != nullptr) std::fclose(file);
  }
};

// Function-local so that logging from another static's constructor finds a ready state.
LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning: return "[W] ";
    case LogLevel::Error: return "[E] ";
    case LogLevel::Info: break;
  }
  return "[I] ";
}

void WriteLine(std::FILE* out, const char* prefix, std::string_view text) {
  std::fputs(prefix, out);
  std::fwrite(text.data(), 1, text.size(), out);
  std::fputc('\n', out);
  std::fflush(out);
}

// Moves the full file to "<name>.1" and opens a fresh one; when it cannot be moved, it is emptied
// instead, so the cap holds either way.
void RotateFile(LogState& state) {
  if (state.file != nullptr) std::fclose(state.file);
  const std::string older = state.filePath + ".1";
  const bool moved = std::rename(state.filePath.c_str(), older.c_str()) == 0;
  state.file = std::fopen(state.filePath.c_str(), moved ? "a" : "w");
  state.fileBytes = 0;
}

void WriteFileLine(LogState& state, const char* prefix, std::string_view text) {
  const std::uintmax_t lineBytes = std::char_traits<char>::length(prefix) + text.size() + 1;
  if (state.fileBytes > 0 && state.fileBytes + lineBytes > kMaxFileBytes) RotateFile(state);
  if (state.file == nullptr) return;
  WriteLine(state.file, prefix, text);
  state.fileBytes += lineBytes;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Length of the rich-text tag starting at text[0] ('<'), or 0 when it is no tag we know, so that
// ordinary text such as "a < b" passes through untouched.
std::size_t TagLength(std::string_view text) {
  const std::size_t close = text.find('>');
  if (close == std::string_view::npos) return 0;
  std::string_view inner = text.substr(1, close - 1);
  const bool closing = !inner.empty() && inner.front() == '/';
  if (closing) inner.remove_prefix(1);
  const std::size_t eq = inner.find('=');
  const std::string_view name = inner.substr(0, eq);
  const bool hasValue = eq != std::string_view::npos;
  if (EqualsIgnoreCase(name, "b") || EqualsIgnoreCase(name, "i")) {
    return hasValue ? 0 : close + 1;
  }
  if (EqualsIgnoreCase(name, "color") || EqualsIgnoreCase(name, "size")) {
    // Opening tags carry a value, closing tags none.
    if (closing == hasValue) return 0;
    if (hasValue && eq + 1 == inner.size()) return 0;
    return close + 1;
  }
  return 0;
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
  LogState& state = State();
  const char* prefix = Prefix(level);
  if (state.toStderr || state.toStdout) {
    const std::string plain = StripRichText(message);
    if (state.toStderr) WriteLine(stderr, prefix, plain);
    if (state.toStdout) WriteLine(stdout, prefix, plain);
  }
  if (state.file != nullptr) WriteFileLine(state, prefix, message);
  if (!state.listeners.empty()) {
    // A copy, so that a listener may remove itself (or another) while being called.
    const auto listeners = state.listeners;
    const std::string text(message);
    for (const auto& entry : listeners) entry.second(level, text);
  }
}

void Log::SetFile(const std::string& path) {
  LogState& state = State();
  if (path == state.filePath && (state.file != nullptr || path.empty())) return;
  if (state.file != nullptr) {
    std::fclose(state.file);
    state.file = nullptr;
  }
  state.filePath.clear();
  if (path.empty()) return;
  state.file = std::fopen(path.c_str(), "a");
  if (state.file == nullptr) {
    Error("Cannot open the log file " + path + "; logging to the console only");
    return;
  }
  state.filePath = path;
  std::error_code error;
  state.fileBytes = std::filesystem::file_size(path, error);
  if (error) state.fileBytes = 0;
  if (state.fileBytes >= kMaxFileBytes) RotateFile(state);
}

void Log::SetConsole(bool toStderr, bool toStdout) {
  State().toStderr = toStderr;
  State().toStdout = toStdout;
}

int Log::AddListener(Listener listener) {
  LogState& state = State();
  const int id = state.nextListenerId++;
  state.listeners.emplace_back(id, std::move(listener));
  return id;
}

void Log::RemoveListener(int id) {
  auto& listeners = State().listeners;
  for (auto it = listeners.begin(); it != listeners.end(); ++it) {
    if (it->first == id) {
      listeners.erase(it);
      return;
    }
  }
}

std::string Log::StripRichText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      const std::size_t length = TagLength(text.substr(i));
      if (length > 0) {
        i += length;
        continue;
      }
    }
    out.push_back(text[i]);
    ++i;
  }
  return out;
}

}  // namespace eng
