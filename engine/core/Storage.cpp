/*
 * Keeps small typed values in one in-memory map and moves them to and from a JSON file. Setters
 * and deletes change the map and raise a dirty flag only when something really changed;
 * FlushIfDirty turns that flag into a Save. Load parses into separate maps first and then adopts
 * the one that JsonFile::Read settled on. The shared state has no lock, so calls from several
 * threads need outside synchronisation.
 */
#include "engine/core/Storage.hpp"

#include <bit>
#include <chrono>
#include <cstdint>
#include <map>
#include <variant>

#include "engine/core/Files.hpp"
#include "engine/core/Json.hpp"

namespace eng {
namespace {

constexpr const char* kFileName = "prefs";
constexpr std::chrono::seconds kRetryAfterFailure{1};

using Value = std::variant<int, float, std::string>;
using Values = std::map<std::string, Value, std::less<>>;
using Clock = std::chrono::steady_clock;

struct StorageState {
  Values values;
  bool dirty = false;
  // The default value, the clock's epoch, means that no retry delay is in force.
  Clock::time_point retryAt{};
};

// Built on first use, so it does not depend on the order in which globals are initialised.
StorageState& State() {
  static StorageState state;
  return state;
}

// Floats compare by their bits, so that writing the same NaN twice is no change either.
bool SameValue(const Value& a, const Value& b) {
  // A change of type is a change of value: storing int 1 over float 1.0 replaces it and marks the
  // state dirty.
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  }
  return a == b;
}

// Setting an equal value leaves the dirty flag alone, so code may set the same value every frame
// without causing a write. A key has one value whatever its type, so a new type replaces the old
// one.
void Put(std::string_view key, Value value) {
  StorageState& state = State();
  const auto found = state.values.find(key);
  if (found != state.values.end()) {
    if (SameValue(found->second, value)) return;
    found->second = std::move(value);
  } else {
    state.values.emplace(std::string(key), std::move(value));
  }
  state.dirty = true;
}

// Leaves the state not dirty, unlike DeleteAll, so the emptied map is not flushed over the file.
void Clear() {
  StorageState& state = State();
  state.values.clear();
  state.dirty = false;
  state.retryAt = {};
}

// Null means either that the key is absent or that it holds another type. The pointer leads into
// the map, so it must be used before the key is changed or erased.
template <class T>
const T* Find(std::string_view key) {
  const StorageState& state = State();
  const auto found = state.values.find(key);
  return found == state.values.end() ? nullptr : std::get_if<T>(&found->second);
}

// {"int":{...},"float":{...},"string":{...}}, keys sorted within each section.
template <class T>
void WriteSection(json_detail::Writer& writer, const char* name) {
  writer.Key(name);
  writer.BeginObject();
  // Walks the whole map once per type; as a variant holds one type at a time, each key lands in
  // exactly one section.
  for (const auto& [key, value] : State().values) {
    if (const T* typed = std::get_if<T>(&value)) {
      writer.Key(key);
      json_detail::WriteValue(writer, *typed);
    }
  }
  writer.EndObject();
}

// A missing section is noted and adds nothing. Sections share one map, so if a key appears in two
// of them, the one read later wins: "string" over "float" over "int".
template <class T>
void ReadSection(json_detail::Reader& reader, const char* name, Values& into) {
  if (!reader.EnterKey(name)) {
    reader.NoteMissing(name);
    return;
  }
  if (reader.ExpectObject()) {
    reader.NoteTaken();
    for (const std::string& key : reader.Keys()) {
      reader.EnterKey(key);
      T value{};
      // A value that cannot be read as T is skipped and the remaining keys are still read. Leave
      // runs either way, to return the reader to the section.
      if (json_detail::ReadValue(reader, value)) into[key] = std::move(value);
      reader.Leave();
    }
  }
  reader.Leave();
}

// Reads the file's text into values, entry by entry, and reports its faults.
ReadReport ReadPrefs(std::string_view text, std::string_view context, Values& into) {
  json_detail::Reader reader(text, context, json_detail::Reader::Mode::Audit);
  const bool read = reader.Parsed() && reader.ExpectObject();
  if (read) {
    ReadSection<int>(reader, "int", into);
    ReadSection<float>(reader, "float", into);
    ReadSection<std::string>(reader, "string", into);
    reader.NoteUnknownKeys({"int", "float", "string"});
  }
  return reader.Report(read);
}

// Save hands this to JsonFile::Write as its check. It parses into a scratch map, so the live
// values are not touched.
ReadReport CheckPrefs(std::string_view text, std::string_view context) {
  Values scratch;
  return ReadPrefs(text, context, scratch);
}

}  // namespace

int Storage::GetInt(std::string_view key, int defaultValue) {
  const int* value = Find<int>(key);
  return value != nullptr ? *value : defaultValue;
}

float Storage::GetFloat(std::string_view key, float defaultValue) {
  const float* value = Find<float>(key);
  return value != nullptr ? *value : defaultValue;
}

std::string Storage::GetString(std::string_view key, std::string_view defaultValue) {
  const std::string* value = Find<std::string>(key);
  return value != nullptr ? *value : std::string(defaultValue);
}

void Storage::SetInt(std::string_view key, int value) { Put(key, value); }
void Storage::SetFloat(std::string_view key, float value) { Put(key, value); }
void Storage::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

// True for a key of any type, so GetInt can still give its default for a key that exists but holds
// a string.
bool Storage::HasKey(std::string_view key) { return State().values.contains(key); }

void Storage::DeleteKey(std::string_view key) {
  StorageState& state = State();
  const auto found = state.values.find(key);
  if (found == state.values.end()) return;
  state.values.erase(found);
  state.dirty = true;
}

void Storage::DeleteAll() {
  StorageState& state = State();
  if (state.values.empty()) return;
  state.values.clear();
  state.dirty = true;
}

// Writes whether or not anything changed; an empty map gives three empty sections. On failure the
// dirty flag is left as it was, and the retry time delays FlushIfDirty but not a direct call to
// Save.
bool Storage::Save() {
  StorageState& state = State();
  json_detail::Writer writer;
  writer.BeginObject();
  WriteSection<int>(writer, "int");
  WriteSection<float>(writer, "float");
  WriteSection<std::string>(writer, "string");
  writer.EndObject();
  if (!JsonFile::Write(kFileName, writer.Text(), CheckPrefs)) {
    state.retryAt = Clock::now() + kRetryAfterFailure;
    return false;
  }
  state.dirty = false;
  state.retryAt = {};
  return true;
}

// False covers three cases: nothing changed, the delay after a failed write is still running, or
// the write failed now.
bool Storage::FlushIfDirty() {
  const StorageState& state = State();
  if (!state.dirty || Clock::now() < state.retryAt) return false;
  return Save();
}

// Clears first, so unsaved changes are dropped and a failed load leaves storage empty and not
// dirty.
bool Storage::Load() {
  Clear();
  Values candidates[2];
  const SaveSource from = JsonFile::Read(kFileName, [&](std::string_view text, std::string_view context, int slot) {
    // Starts each parse of a slot from empty, so entries from an earlier attempt cannot mix in.
    candidates[slot].clear();
    return ReadPrefs(text, context, candidates[slot]);
  });
  if (from == SaveSource::None) return false;
  // Slot 0 holds what was parsed from the main file and slot 1 what came from its backup.
  State().values = std::move(candidates[from == SaveSource::File ? 0 : 1]);
  return true;
}

void Storage::ResetForTests() { Clear(); }

}  // namespace eng
