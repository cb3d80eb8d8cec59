/*
 * Builds JSON text from a stream of typed calls and reads such text back through typed, checked
 * steps, keeping nlohmann::json inside the two Impl structs. On the way out, a stored key and a
 * stack of open containers decide where Add places a value, and Text dumps the finished tree. On
 * the way in, the constructor parses the whole text, then a stack of pointers into that document
 * marks the current value while a parallel list of path parts names it in messages. Typed reads
 * either fill their target or record a fault in the shared report. Reads need Parsed() to be true,
 * since the stack stays empty after a failed parse.
 */
#include "engine/core/Json.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.hpp"

namespace eng {

bool IsJson(std::string_view text) {
  // The parser skips a leading byte-order mark, as some editors write one; so does this test.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  const std::size_t start = text.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
  // Text that is empty or blank after the mark gives npos here and is refused before it is
  // indexed. A bare 12 or "x" is refused too, although the parser would accept it as JSON.
  const std::size_t first = text.find_first_not_of(" \t\r\n", start);
  if (first == std::string_view::npos || (text[first] != '{' && text[first] != '[')) return false;
  // The parser takes a NUL byte for the end of the text; JSON never holds one.
  if (text.find('\0') != std::string_view::npos) return false;
  // accept checks the syntax without building a document or throwing. It gets the text from its
  // very start, as the parser skips the mark itself.
  return nlohmann::json::accept(text.data(), text.data() + text.size());
}

namespace json_detail {
namespace {

// The double whose shortest text is the float's shortest text ("0.1", not "0.10000000149011612"),
// when that double still reads back to the very same float; otherwise the float's exact value.
double FloatForText(float value) {
  const double exact = static_cast<double>(value);
  // NaN and the infinities have no JSON number; passed on as they are, the library dumps them as
  // null.
  if (!std::isfinite(value)) return exact;
  char buffer[32];
  // For 0.1f this writes "0.1", which reads back as the double 0.1. That narrows to the same
  // float, so 0.1 is returned and not 0.10000000149011612.
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (written.ec != std::errc()) return exact;
  double shortest = 0;
  const auto read = std::from_chars(buffer, written.ptr, shortest);
  // The range test must come before the cast below, because narrowing a double beyond float's
  // range is undefined. The largest float shows the need: its shortest text, 3.4028235e+38, reads
  // as a double slightly above it, so the exact value is used.
  if (read.ec != std::errc() || !(std::fabs(shortest) <= std::numeric_limits<float>::max())) return exact;
  return static_cast<float>(shortest) == value ? shortest : exact;
}

const char* KindName(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::object: return "an object";
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "an integer";
    case nlohmann::json::value_t::number_float: return "a fractional number";
    default: return "an unknown value";
  }
}

}  // namespace

// ---- Writer ------------------------------------------------------------------------------------

struct Writer::Impl {
  // The ordered variant keeps members in the order they were added; plain nlohmann::json would
  // sort them by key.
  nlohmann::ordered_json root;
  // Containers being filled; only the innermost grows, so the pointers stay valid.
  std::vector<nlohmann::ordered_json*> open;
  // Used when the parent is an object and ignored when it is an array. It is not cleared after
  // use, so each member needs its own Key call first.
  std::string key;

  // Stores the value as the root, as the next array element or under the pending key, and returns
  // the stored copy so that BeginObject and BeginArray can keep a pointer to it. With no container
  // open, a further value replaces the root.
  nlohmann::ordered_json& Add(nlohmann::ordered_json value) {
    if (open.empty()) {
      root = std::move(value);
      return root;
    }
    nlohmann::ordered_json& parent = *open.back();
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return parent.back();
    }
    // A key given twice in one object finds its existing slot, so the later value wins and the
    // member keeps its first position.
    nlohmann::ordered_json& slot = parent[key];
    slot = std::move(value);
    return slot;
  }
};

Writer::Writer() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to destroy it, and the header only
// declares it.
Writer::~Writer() = default;

void Writer::Key(std::string_view name) { impl_->key.assign(name); }
// Add uses the pending key before the new object's own Key calls overwrite it, so nesting needs no
// stack of keys.
void Writer::BeginObject() { impl_->open.push_back(&impl_->Add(nlohmann::ordered_json::object())); }
void Writer::BeginArray() { impl_->open.push_back(&impl_->Add(nlohmann::ordered_json::array())); }
// Each End must match an earlier Begin: popping an empty stack is undefined.
void Writer::EndObject() { impl_->open.pop_back(); }
void Writer::EndArray() { impl_->open.pop_back(); }
void Writer::Bool(bool value) { impl_->Add(value); }
void Writer::Int(std::int64_t value) { impl_->Add(value); }
// Kept apart from Int so that values above the signed 64-bit maximum, such as
// 18446744073709551615, are not stored as negative.
void Writer::UInt(std::uint64_t value) { impl_->Add(value); }
void Writer::Float(float value) { impl_->Add(FloatForText(value)); }
void Writer::Double(double value) { impl_->Add(value); }
void Writer::String(std::string_view value) { impl_->Add(std::string(value)); }

// The indent of -1 gives one line without added spaces, and the false leaves non-ASCII characters
// as UTF-8 instead of escaping them.
std::string Writer::Text() const {
  // Broken UTF-8 in a text field becomes U+FFFD instead of failing the whole save.
  return impl_->root.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// ---- Reader ------------------------------------------------------------------------------------

struct Reader::Impl {
  // Owns every value that the pointers in at refer to, so it must not change once reading has
  // begun.
  nlohmann::json document;
  std::string context;
  Mode mode = Mode::Tolerant;
  bool parsed = false;
  // The top level is at the bottom and the current value at the back, so this holds one entry more
  // than path while reading.
  std::vector<const nlohmann::json*> at;
  std::vector<std::string> path;  // ".Key" or "[index]" per level below the top
  ReadReport report;

  const nlohmann::json& Here() const { return *at.back(); }

  // With path {".Levels", "[2]"} and below "Id" the parts join to ".Levels[2].Id", and the leading
  // dot is dropped. A path that starts at a top-level array begins with "[" and is returned whole.
  std::string PathText(std::string_view below = {}) const {
    std::string text;
    for (const std::string& part : path) text += part;
    if (!below.empty()) text += "." + std::string(below);
    if (text.empty()) return "the top level";
    return text.front() == '.' ? text.substr(1) : text;
  }

  void Fault(std::string fault) {
    if (report.faults.size() < ReadReport::kMaxListed) report.faults.push_back(std::move(fault));
    ++report.faultCount;
  }

  // A value that cannot be taken: a fault, and a warning unless auditing.
  bool Refuse(const std::string& fault) {
    if (mode == Mode::Tolerant) Log::Warning(context + ": " + fault + "; keeping the default");
    Fault(fault);
    return false;
  }

  // Yields messages such as "Levels[2].Id is a string where an integer belongs". The result is
  // false, so a typed read can return it directly.
  bool Mismatch(const char* expected) {
    return Refuse(PathText() + " is " + KindName(Here()) + " where " + expected + " belongs");
  }

  bool OutOfRange() { return Refuse(PathText() + " = " + Here().dump() + " is out of range"); }

  // Any successful typed read sets this, and so does ExpectArray, even for an empty array.
  // ExpectObject does not, so reading {} as a record leaves taken false.
  bool Took() {
    report.taken = true;
    return true;
  }

  // The text, up to a NUL byte (which the parser would take for the end), as one JSON value. An
  // audit also reads a value that other text follows, and counts that text as a fault.
  void Parse(std::string_view text) {
    const std::size_t nul = text.find('\0');
    const std::string_view body = text.substr(0, nul);
    bool after = nul != std::string_view::npos;
    try {
      document = nlohmann::json::parse(body.data(), body.data() + body.size());
    } catch (const nlohmann::json::exception& error) {
      // Only an audit tries again. For {"a":1} x the strict parse throws, the retry reads {"a":1},
      // and the leftover text becomes one fault while parsed still turns true. If the retry fails
      // as well, parsed stays false and no fault is added.
      if (mode != Mode::Audit || !ParseFirstValue(body)) {
        if (mode == Mode::Tolerant) Log::Warning(context + ": not valid JSON (" + error.what() + ")");
        return;
      }
      after = true;
    }
    // Outside an audit only a NUL byte leads here, since a failed parse has already returned
    // above.
    if (after && mode != Mode::Audit) {
      Log::Warning(context + ": not valid JSON (text follows the first value)");
      return;
    }
    if (after) Fault("there is text after the record");
    parsed = true;
    at.push_back(&document);
  }

  bool ParseFirstValue(std::string_view body) {
    try {
      std::istringstream in{std::string(body)};
      in >> document;  // reads one value and leaves the rest
      return true;
    } catch (const nlohmann::json::exception&) {
      return false;
    }
  }
};

Reader::Reader(std::string_view text, std::string_view context, Mode mode) : impl_(std::make_unique<Impl>()) {
  // The context is copied and the mode set before Parse, which uses both. The caller's text need
  // not outlive the constructor, as the document holds its own data.
  impl_->context.assign(context);
  impl_->mode = mode;
  impl_->Parse(text);
}

Reader::~Reader() = default;

bool Reader::Parsed() const { return impl_->parsed; }

Reader::Kind Reader::Current() const {
  switch (impl_->Here().type()) {
    case nlohmann::json::value_t::object: return Kind::Object;
    case nlohmann::json::value_t::array: return Kind::Array;
    case nlohmann::json::value_t::string: return Kind::String;
    case nlohmann::json::value_t::boolean: return Kind::Bool;
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return Kind::Integer;
    case nlohmann::json::value_t::number_float: return Kind::Float;
    default: return Kind::Null;
  }
}

// Both stacks grow only on success, so Leave belongs after a true result and not after a false
// one.
bool Reader::EnterKey(std::string_view name) {
  const nlohmann::json& here = impl_->Here();
  if (!here.is_object()) return false;
  const auto found = here.find(name);
  if (found == here.end()) return false;
  impl_->at.push_back(&*found);
  impl_->path.push_back("." + std::string(name));
  return true;
}

void Reader::EnterIndex(std::size_t index) {
  impl_->at.push_back(&impl_->Here()[index]);
  impl_->path.push_back("[" + std::to_string(index) + "]");
}

// Must pair with a successful EnterKey or an EnterIndex; at the top level path is already empty.
void Reader::Leave() {
  impl_->at.pop_back();
  impl_->path.pop_back();
}

std::vector<std::string> Reader::Keys() const {
  std::vector<std::string> keys;
  const nlohmann::json& here = impl_->Here();
  if (!here.is_object()) return keys;
  for (const auto& item : here.items()) keys.push_back(item.key());
  return keys;
}

bool Reader::ExpectObject() { return impl_->Here().is_object() || impl_->Mismatch("an object"); }

bool Reader::ExpectArray(std::size_t& size) {
  if (!impl_->Here().is_array()) return impl_->Mismatch("an array");
  size = impl_->Here().size();
  return impl_->Took();
}

bool Reader::ReadBool(bool& out) {
  const nlohmann::json& here = impl_->Here();
  if (!here.is_boolean()) return impl_->Mismatch("true or false");
  out = here.get<bool>();
  return impl_->Took();
}

bool Reader::ReadInteger(std::int64_t& out, std::int64_t min, std::int64_t max) {
  const nlohmann::json& here = impl_->Here();
  // True for signed and unsigned storage alike. A number written 3.0 is stored as a float and
  // refused, as is an integer too large for 64 bits.
  if (!here.is_number_integer()) return impl_->Mismatch("an integer");
  bool inRange = false;
  std::int64_t value = 0;
  if (here.is_number_unsigned()) {
    const std::uint64_t raw = here.get<std::uint64_t>();
    // The parser stores non-negative integers as unsigned, so the comparison is made unsigned.
    // Testing max >= 0 first keeps a negative max from turning into a huge limit. With max 127, a
    // raw 200 fails and out keeps its value.
    inRange = max >= 0 && raw <= static_cast<std::uint64_t>(max);
    value = static_cast<std::int64_t>(inRange ? raw : 0);
  } else {
    value = here.get<std::int64_t>();
    inRange = value >= min && value <= max;
  }
  if (!inRange) return impl_->OutOfRange();
  out = value;
  return impl_->Took();
}

bool Reader::ReadUnsigned(std::uint64_t& out, std::uint64_t max) {
  const nlohmann::json& here = impl_->Here();
  if (!here.is_number_integer()) return impl_->Mismatch("an integer");
  std::uint64_t value = 0;
  if (here.is_number_unsigned()) {
    value = here.get<std::uint64_t>();
  } else {
    const std::int64_t signedValue = here.get<std::int64_t>();  // "-0" arrives signed
    // Refused before the conversion, which would turn -1 into 18446744073709551615.
    if (signedValue < 0) return impl_->OutOfRange();
    value = static_cast<std::uint64_t>(signedValue);
  }
  if (value > max) return impl_->OutOfRange();
  out = value;
  return impl_->Took();
}

bool Reader::ReadDouble(double& out) {
  const nlohmann::json& here = impl_->Here();
  // Integers are accepted as well, so a field saved as 3 loads into a double; beyond 2^53 they may
  // be rounded.
  if (!here.is_number()) return impl_->Mismatch("a number");
  out = here.get<double>();
  return impl_->Took();
}

bool Reader::ReadFloat(float& out) {
  const nlohmann::json& here = impl_->Here();
  if (!here.is_number()) return impl_->Mismatch("a number");
  const double value = here.get<double>();
  // Checked before narrowing, which is undefined beyond float's range: 1e39 is refused, while 0.1
  // becomes the nearest float.
  if (std::fabs(value) > std::numeric_limits<float>::max()) return impl_->OutOfRange();
  out = static_cast<float>(value);
  return impl_->Took();
}

bool Reader::ReadString(std::string& out) {
  const nlohmann::json& here = impl_->Here();
  if (!here.is_string()) return impl_->Mismatch("a string");
  out = here.get<std::string>();
  return impl_->Took();
}

// Goes to Fault directly and not through Refuse, so a missing key is reported without a warning
// even in Tolerant mode. The reader must still stand on the object that lacks the key, because the
// path is built from there.
void Reader::NoteMissing(std::string_view name) {
  const std::string path = impl_->PathText(name);
  impl_->Fault(path + " is missing");
  ReadReport& report = impl_->report;
  if (report.missing.size() < ReadReport::kMaxListed) report.missing.push_back(path);
  ++report.missingCount;
}

void Reader::NoteUnknownKeys(const std::vector<std::string_view>& known) {
  const nlohmann::json& here = impl_->Here();
  if (!here.is_object()) return;
  for (const auto& item : here.items()) {
    // With known {x, y} and an object holding x and z, only z is faulted. Like a missing key, it
    // is not logged.
    if (std::find(known.begin(), known.end(), item.key()) == known.end())
      impl_->Fault(impl_->PathText(item.key()) + " is no key of this record");
  }
}

void Reader::NoteTaken() { impl_->Took(); }

ReadReport Reader::Report(bool read) const {
  // Works on a copy, so the reader's own report keeps its state and can be asked for again.
  ReadReport report = impl_->report;
  report.parsed = impl_->parsed && read;
  return report;
}

}  // namespace json_detail
}  // namespace eng
