#include "engine/core/Files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdint>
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

enum class Got { Bytes, Missing, Unreadable, TooLarge };

// A file's bytes, up to maxBytes; one that exists but cannot be read is logged, one larger than
// maxBytes is left to the caller to name. Only regular files are read: a FIFO or a device named
// where a save or script should be would block the game or never end, so it is refused without
// waiting for a writer. The size is asked first, so a file far too large is refused unread.
Got ReadWhole(const std::string& path, std::size_t maxBytes, std::string& text, std::uintmax_t& size) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return Got::Missing;
    Log::Error("Cannot open " + path + ": " + Reason());
    return Got::Unreadable;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    Log::Error("Cannot read " + path + ": it is not a regular file");
    ::close(fd);
    return Got::Unreadable;
  }
  size = static_cast<std::uintmax_t>(info.st_size);
  if (size > maxBytes) {
    ::close(fd);
    return Got::TooLarge;
  }
  text.clear();
  text.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(size, kMaxDataFileBytes)));
  char buffer[16384];
  Got got = Got::Bytes;
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count > 0) {
      if (text.size() + static_cast<std::size_t>(count) > maxBytes) {  // it grew while being read
        size = text.size() + static_cast<std::size_t>(count);
        got = Got::TooLarge;
        break;
      }
      text.append(buffer, static_cast<std::size_t>(count));
    } else if (count == 0) {
      break;
    } else if (errno != EINTR) {
      Log::Error("Cannot read " + path);
      got = Got::Unreadable;
      break;
    }
  }
  ::close(fd);
  if (got != Got::Bytes) text.clear();
  return got;
}

std::string TooLargeReason(std::uintmax_t size, std::size_t maxBytes) {
  return "it holds " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) + " it may hold";
}

bool Blank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

void Changing() {
  if (BeforeDataFolderChange) BeforeDataFolderChange();
}

bool Rename(const std::string& from, const std::string& to) {
  Changing();
  return std::rename(from.c_str(), to.c_str()) == 0;
}

void Remove(const std::string& path) {
  Changing();
  std::remove(path.c_str());
}

// Writes path whole and waits until the bytes are on the disk.
bool WriteDurably(const std::string& path, std::string_view text) {
  Changing();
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
    Remove(path);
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

// Replaces path whole with one rename of a durable temporary copy; ready, when given, runs just
// before the rename and can call it off.
bool ReplaceWith(const std::string& path, std::string_view text, const std::function<bool()>& ready = {}) {
  const std::string temp = path + ".tmp";
  if (!WriteDurably(temp, text)) return false;
  if (ready && !ready()) {
    Remove(temp);
    return false;
  }
  if (!Rename(temp, path)) {
    Log::Error("Cannot replace " + path + ": " + Reason());
    Remove(temp);
    return false;
  }
  SyncFolderOf(path);
  return true;
}

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// A fresh "<path>.corrupt-<time>[-n]", where the bytes of a file that is no sound record survive.
std::string AsideName(const std::string& path) {
  const std::string base = path + ".corrupt-" + Timestamp();
  std::string target = base;
  for (int n = 1; Present(target); ++n) target = base + "-" + std::to_string(n);
  return target;
}

bool MoveAside(const std::string& path, const std::string& why) {
  const std::string target = AsideName(path);
  if (!Rename(path, target)) {
    Log::Error(path + " " + why + " and cannot be moved aside: " + Reason());
    return false;
  }
  Log::Warning(path + " " + why + "; kept as " + target);
  SyncFolderOf(path);
  return true;
}

// Keeps a copy of the bytes aside and leaves the file in place, for the rename that replaces it.
bool CopyAside(const std::string& path, std::string_view bytes, const std::string& why) {
  const std::string target = AsideName(path);
  if (!ReplaceWith(target, bytes)) {
    Log::Error(path + " " + why + " and no copy of it can be kept; it is not replaced");
    return false;
  }
  Log::Warning(path + " " + why + "; a copy is kept as " + target);
  return true;
}

enum class Verdict { Sound, Damaged, Unusable };

struct Judged {
  bool present = false;              // a file that is neither missing nor empty
  std::optional<std::string> bytes;  // what it holds, when it could be read
  Verdict verdict = Verdict::Unusable;
  ReadReport report;
};

// Reads a save file once and judges what it holds with check.
Judged Judge(const std::string& path, const RecordCheck& check) {
  Judged judged;
  std::string text;
  std::uintmax_t size = 0;
  const Got got = ReadWhole(path, kMaxDataFileBytes, text, size);
  if (got == Got::TooLarge) {
    judged.present = true;
    judged.report.refused = TooLargeReason(size, kMaxDataFileBytes);
    return judged;
  }
  if (got != Got::Bytes || Blank(text)) return judged;
  judged.present = true;
  judged.report = check(text, path);
  if (judged.report.parsed && judged.report.taken)
    judged.verdict = judged.report.faultCount == 0 ? Verdict::Sound : Verdict::Damaged;
  judged.bytes = std::move(text);
  return judged;
}

RecordCheck IntoSlot(const RecordRead& read, int slot) {
  return [&read, slot](std::string_view text, std::string_view context) { return read(text, context, slot); };
}

std::string Why(const Judged& judged) {
  if (judged.verdict == Verdict::Damaged) return "has faults";
  if (!judged.report.refused.empty()) return "holds no usable record (" + judged.report.refused + ")";
  return judged.report.parsed ? "holds no key of its record" : "cannot be parsed as a record";
}

void LogFaults(const std::string& path, const ReadReport& report) {
  for (const std::string& fault : report.faults) Log::Warning(path + ": " + fault);
  if (report.faultCount > report.faults.size())
    Log::Warning(path + ": and " + std::to_string(report.faultCount - report.faults.size()) + " faults more");
}

// A sound temporary copy is a save whose last step, the rename over the file, was cut off: it is
// newer than the file, and the rename is made now. The judged copy, now the file, when it was.
std::optional<Judged> FinishCutOffSave(const std::string& path, const RecordCheck& check) {
  const std::string temp = path + ".tmp";
  Judged judged = Judge(temp, check);
  if (judged.verdict != Verdict::Sound) return std::nullopt;
  if (!Rename(temp, path)) {
    Log::Error("Cannot finish the save cut off in " + temp + ": " + Reason());
    return std::nullopt;
  }
  Log::Warning(path + ": the save cut off before its last step is completed from " + temp);
  SyncFolderOf(path);
  return judged;
}

// Before a save file is replaced, a sound file is copied to the backup (a backup that is no sound
// record is moved aside first) and any other is copied aside, or moved aside when it is too large
// to copy, the temporary file standing in for it until the rename; the file itself stays in place.
// False when the bytes of a file that is no sound record could not be kept.
bool KeepCurrent(const std::string& path, const RecordCheck& check) {
  const Judged current = Judge(path, check);
  if (!current.present) return true;
  if (!current.bytes.has_value()) return MoveAside(path, Why(current));
  if (current.verdict != Verdict::Sound) return CopyAside(path, *current.bytes, Why(current));
  const std::string backup = path + ".bak";
  const Judged old = Judge(backup, check);
  if (old.present && old.verdict != Verdict::Sound && !MoveAside(backup, Why(old))) return false;
  if (!ReplaceWith(backup, *current.bytes)) Log::Warning("Cannot keep a backup of " + path);
  return true;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes) {
  std::string text;
  std::uintmax_t size = 0;
  switch (ReadWhole(path, maxBytes, text, size)) {
    case Got::Bytes: return text;
    case Got::TooLarge: Log::Error("Refusing " + path + ": " + TooLargeReason(size, maxBytes)); return std::nullopt;
    default: return std::nullopt;
  }
}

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
  return AcceptableName(fileName) && ReplaceWith(InFolder(fileName), text);
}

std::optional<std::string> DataFolder::ReadText(std::string_view fileName) {
  if (!AcceptableName(fileName)) return std::nullopt;
  return ReadWholeFile(InFolder(fileName), kMaxDataFileBytes);
}

// ---- JsonFile ----------------------------------------------------------------------------------

std::string JsonFile::PathOf(std::string_view fileName) {
  if (!AcceptableName(fileName)) return {};
  return InFolder(fileName) + ".json";
}

bool JsonFile::Write(std::string_view fileName, std::string_view text, const RecordCheck& check) {
  const std::string path = PathOf(fileName);
  return !path.empty() && ReplaceWith(path, text, [&] { return KeepCurrent(path, check); });
}

SaveSource JsonFile::Read(std::string_view fileName, const RecordRead& read) {
  const std::string path = PathOf(fileName);
  if (path.empty()) return SaveSource::None;
  const RecordCheck intoFile = IntoSlot(read, 0);
  std::optional<Judged> completed = FinishCutOffSave(path, intoFile);
  const Judged file = completed ? std::move(*completed) : Judge(path, intoFile);
  if (file.verdict == Verdict::Sound) return SaveSource::File;
  if (file.present && file.verdict == Verdict::Unusable) MoveAside(path, Why(file));

  const std::string backupPath = path + ".bak";
  const Judged backup = Judge(backupPath, IntoSlot(read, 1));
  if (file.verdict == Verdict::Damaged) {
    LogFaults(path, file.report);
    // A fault in the newer file (one flipped bit in a key name will do) must not cost the sound
    // backup too, as the next save would once the faulty record had been read with defaults.
    if (backup.verdict == Verdict::Sound && MoveAside(path, "has faults")) {
      Log::Warning(path + " has faults; its backup copy " + backupPath + " is sound and is read instead");
      return SaveSource::Backup;
    }
    Log::Warning(path + " has faults; it is read as far as it goes and never becomes the backup copy");
    return SaveSource::File;
  }
  if (!backup.present) return SaveSource::None;
  if (backup.verdict == Verdict::Unusable) {
    MoveAside(backupPath, Why(backup));
    return SaveSource::None;
  }
  if (backup.verdict == Verdict::Damaged) {
    LogFaults(backupPath, backup.report);
    Log::Warning(backupPath + " has faults; it is read as far as it goes");
  }
  Log::Warning(path + " is missing or damaged; reading its backup copy");
  return SaveSource::Backup;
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
  remove(path + ".tmp");  // writes cut short
  remove(path + ".bak.tmp");
  const bool removedFile = remove(path);
  const bool removedBackup = remove(path + ".bak");
  return removedFile || removedBackup;
}

}  // namespace eng
