#include "engine/core/Files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.hpp"

namespace fs = std::filesystem;

namespace eng {
namespace {

struct FolderState {
  std::string path;
  bool created = false;
};

FolderState& Folder() {
  static FolderState state;
  return state;
}

std::string DefaultFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/quarvel";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.local/share/quarvel";
  Log::Warning("Neither XDG_DATA_HOME nor HOME is set; keeping user data in ./quarvel-data");
  return "quarvel-data";
}

// Save-file names come from game code and content; they must never reach outside the folder.
bool AcceptableName(std::string_view name) {
  const char* problem = nullptr;
  if (name.empty()) {
    problem = "it is empty";
  } else if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos) {
    problem = "it holds a path separator";
  } else if (name.find("..") != std::string_view::npos) {
    problem = "it holds \"..\"";
  } else if (name.find('\0') != std::string_view::npos) {
    problem = "it holds a NUL character";
  }
  if (problem == nullptr) return true;
  Log::Error("Refusing the data file name \"" + std::string(name) + "\": " + problem);
  return false;
}

std::string InFolder(std::string_view fileName) { return DataFolder::Path() + "/" + std::string(fileName); }

std::string Reason() { return std::strerror(errno); }

bool Present(const std::string& path) {
  std::error_code error;
  return fs::exists(path, error);
}

// None for a missing file; a file that exists but cannot be read is logged. Only regular files
// are read: a FIFO or a device named where a save or script should be would block the game or
// never end, so it is refused without waiting for a writer.
std::optional<std::string> ReadWhole(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) Log::Error("Cannot open " + path + ": " + Reason());
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    Log::Error("Cannot read " + path + ": it is not a regular file");
    ::close(fd);
    return std::nullopt;
  }
  std::string text;
  char buffer[16384];
  bool failed = false;
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      text.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      failed = true;
      break;
    }
  }
  ::close(fd);
  if (failed) {
    Log::Error("Cannot read " + path);
    return std::nullopt;
  }
  return text;
}

bool Blank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

// Writes path whole and waits until the bytes are on the disk.
bool WriteDurably(const std::string& path, std::string_view text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    Log::Error("Cannot create " + path + ": " + Reason());
    return false;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  ok = std::fflush(file) == 0 && ok;
  ok = ::fsync(::fileno(file)) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  if (!ok) {
    Log::Error("Cannot write " + path + ": " + Reason());
    std::remove(path.c_str());
  }
  return ok;
}

// A rename is only durable once the folder's entry is on disk too.
void SyncFolderOf(const std::string& path) {
  const std::string folder = fs::path(path).parent_path().string();
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Renames an unparsable file to a fresh "<path>.corrupt-<time>[-n]" so that its bytes survive.
bool MoveAside(const std::string& path) {
  const std::string base = path + ".corrupt-" + Timestamp();
  std::string target = base;
  for (int n = 1; Present(target); ++n) target = base + "-" + std::to_string(n);
  if (std::rename(path.c_str(), target.c_str()) != 0) {
    Log::Error(path + " cannot be parsed and cannot be moved aside: " + Reason());
    return false;
  }
  Log::Warning(path + " cannot be parsed; kept as " + target);
  SyncFolderOf(path);
  return true;
}

// The text of a JSON file that holds an object or array; a corrupt one is moved aside.
// Every save file holds one record, a JSON object: anything else (an array, a bare value, broken
// text) is no record of ours and is set aside like a damaged file.
bool IsRecordText(std::string_view text) {
  const size_t first = text.find_first_of("{[");
  return IsJson(text) && first != std::string_view::npos && text[first] == '{';
}

std::optional<std::string> ReadJson(const std::string& path) {
  std::optional<std::string> text = ReadWhole(path);
  if (!text.has_value() || Blank(*text)) return std::nullopt;
  if (IsRecordText(*text)) return text;
  MoveAside(path);
  return std::nullopt;
}

// A file that holds something other than JSON is moved aside; false when it could not be kept.
bool SetAsideIfCorrupt(const std::string& path) {
  std::optional<std::string> current = ReadWhole(path);
  if (!current.has_value() || Blank(*current) || IsRecordText(*current)) return true;
  return MoveAside(path);
}

// Before a save file is replaced, its current content becomes the backup when it is good, and is
// moved aside when it is corrupt; a corrupt backup is moved aside rather than renamed over. False
// when a corrupt file could not be kept.
bool KeepCurrent(const std::string& path) {
  std::optional<std::string> current = ReadWhole(path);
  if (!current.has_value() || Blank(*current)) return true;
  if (!IsRecordText(*current)) return MoveAside(path);
  const std::string backup = path + ".bak";
  if (!SetAsideIfCorrupt(backup)) return false;
  if (std::rename(path.c_str(), backup.c_str()) != 0) {
    Log::Warning("Cannot keep a backup of " + path + ": " + Reason());
  }
  return true;
}

bool ReplaceAtomically(const std::string& path, std::string_view text, bool keepBackup) {
  const std::string temp = path + ".tmp";
  if (!WriteDurably(temp, text)) return false;
  if (keepBackup && !KeepCurrent(path)) {
    std::remove(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    Log::Error("Cannot replace " + path + ": " + Reason());
    std::remove(temp.c_str());
    return false;
  }
  SyncFolderOf(path);
  return true;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path) { return ReadWhole(path); }

// ---- DataFolder --------------------------------------------------------------------------------

void DataFolder::SetPath(const std::string& dir) {
  FolderState& folder = Folder();
  folder.path = dir;
  folder.created = false;
}

const std::string& DataFolder::Path() {
  FolderState& folder = Folder();
  if (folder.path.empty()) folder.path = DefaultFolder();
  if (!folder.created) {
    std::error_code error;
    fs::create_directories(folder.path, error);
    if (error) {
      Log::Error("Cannot create the data folder " + folder.path + ": " + error.message());
    } else {
      folder.created = true;
    }
  }
  return folder.path;
}

bool DataFolder::WriteText(std::string_view fileName, std::string_view text) {
  return AcceptableName(fileName) && ReplaceAtomically(InFolder(fileName), text, false);
}

std::optional<std::string> DataFolder::ReadText(std::string_view fileName) {
  if (!AcceptableName(fileName)) return std::nullopt;
  return ReadWhole(InFolder(fileName));
}

// ---- JsonFile ----------------------------------------------------------------------------------

std::string JsonFile::PathOf(std::string_view fileName) {
  if (!AcceptableName(fileName)) return {};
  return InFolder(fileName) + ".json";
}

bool JsonFile::Write(std::string_view fileName, std::string_view text) {
  const std::string path = PathOf(fileName);
  return !path.empty() && ReplaceAtomically(path, text, true);
}

std::optional<std::string> JsonFile::Read(std::string_view fileName) {
  const std::string path = PathOf(fileName);
  if (path.empty()) return std::nullopt;
  if (std::optional<std::string> text = ReadJson(path)) return text;
  std::optional<std::string> backup = ReadJson(path + ".bak");
  if (backup.has_value()) Log::Warning(path + " is missing or damaged; reading its backup copy");
  return backup;
}

bool JsonFile::Exists(std::string_view fileName) {
  const std::string path = PathOf(fileName);
  return !path.empty() && (Present(path) || Present(path + ".bak"));
}

bool JsonFile::Delete(std::string_view fileName) {
  const std::string path = PathOf(fileName);
  if (path.empty()) return false;
  const auto remove = [](const std::string& file) {
    std::error_code error;
    const bool gone = fs::remove(file, error);
    if (error) Log::Error("Cannot delete " + file + ": " + error.message());
    return gone;
  };
  remove(path + ".tmp");  // a write cut short
  const bool removedFile = remove(path);
  const bool removedBackup = remove(path + ".bak");
  return removedFile || removedBackup;
}

}  // namespace eng
