/*
 * Turns an asset path into the text of a file below the content root. LoadText checks the path's
 * spelling first, then resolves links in both root and candidate and compares the two, and only
 * then reads, up to the size limit. LogMissingKeys words the warning for keys that a loaded asset
 * lacks.
 */
#include "engine/core/Content.hpp"

#include <filesystem>
#include <system_error>

#include "engine/core/Files.hpp"
#include "engine/core/Log.hpp"

namespace fs = std::filesystem;

namespace eng {
namespace {

std::string& RootPath() {
  static std::string root = "content";
  return root;
}

// Refuses, before touching the disk, what is plainly not a relative path below the root.
bool AcceptablePath(std::string_view path) {
  const char* problem = nullptr;
  if (path.empty()) {
    problem = "it is empty";
  } else if (path.front() == '/') {
    problem = "it is absolute";
  } else if (path.find("..") != std::string_view::npos) {
    problem = "it holds \"..\"";
  } else if (path.find('\\') != std::string_view::npos) {
    problem = "it holds a backslash";
  } else if (path.find('\0') != std::string_view::npos) {
    problem = "it holds a NUL character";
  }
  if (problem == nullptr) return true;
  Log::Error("Refusing the content path \"" + std::string(path) + "\": " + problem);
  return false;
}

// With links resolved, candidate lies strictly inside root.
bool Inside(const fs::path& candidate, const fs::path& root) {
  const fs::path relative = candidate.lexically_relative(root);
  // For root /data/content, /data/content/a gives "a" and passes, while /data/other/a gives
  // "../other/a" and fails. The root itself gives "." and is no asset.
  return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

}  // namespace

void Content::SetRoot(const std::string& dir) { RootPath() = dir; }

const std::string& Content::Root() { return RootPath(); }

std::optional<std::string> Content::LoadText(std::string_view path) {
  if (!AcceptablePath(path)) return std::nullopt;
  std::error_code error;
  const fs::path root = fs::weakly_canonical(RootPath(), error);
  if (error) {
    Log::Error("Cannot resolve the content root " + RootPath() + ": " + error.message());
    return std::nullopt;
  }
  for (const char* suffix : {"", ".json", ".txt"}) {
    // weakly_canonical accepts a path whose end does not exist, so a missing candidate reaches the
    // file test below instead of failing here.
    const fs::path candidate = fs::weakly_canonical(root / (std::string(path) + suffix), error);
    if (error) continue;
    if (!Inside(candidate, root)) {
      Log::Error("Refusing the content path \"" + std::string(path) + "\": it leads out of the content root");
      return std::nullopt;
    }
    // The first regular file wins: for "3_enemy" the bare name comes before "3_enemy.json". A
    // folder of that name is passed over, but a file that cannot be read ends the search.
    if (fs::is_regular_file(candidate, error)) return ReadWholeFile(candidate.string(), kMaxDataFileBytes);
  }
  Log::Warning("Content asset \"" + std::string(path) + "\" not found in " + RootPath());
  return std::nullopt;
}

void Content::LogMissingKeys(std::string_view path, const ReadReport& report) {
  std::string keys;
  for (const std::string& key : report.missing) keys += (keys.empty() ? "" : ", ") + key;
  // The count may exceed the names kept: 8 names and a count of 11 end in "and 3 more".
  if (report.missingCount > report.missing.size())
    keys += " and " + std::to_string(report.missingCount - report.missing.size()) + " more";
  const bool one = report.missingCount == 1;
  Log::Warning("Content asset \"" + std::string(path) + "\" lacks " + (one ? "the key " : "the keys ") + keys +
               (one ? "; its default is used" : "; their defaults are used"));
}

}  // namespace eng
