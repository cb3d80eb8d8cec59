#pragma once
// Saved records to compact JSON text and back. A record is a plain struct whose public fields are
// the JSON keys, in declaration order; it is made serialisable by naming its fields once, after the
// struct and in the struct's own namespace:
//
//   struct LevelData { int EnemyDataIndex = 0; int LevelNO = 0; int ChapterId = 0; };
//   QV_FIELDS(LevelData, EnemyDataIndex, LevelNO, ChapterId)
//
// The key is the field's name exactly. Field types: bool, integers, float, double, enums (stored
// as their integer value), std::string, std::vector of any of these, std::optional of any of these
// (an empty one is written as a default-constructed value, and JSON null reads as empty), other
// records, and Vector2, Vector3, Quaternion and Color (objects of their components).
//
// Reading keeps the value a field already holds for a key the text lacks, ignores keys the record
// lacks, and keeps the value (with a warning naming the context and the key path) for a value of
// the wrong type. Floats are written in the shortest form that reads back to the same bits.
//
// Save files are read more strictly than content: every key of a saved record was written, so a
// key missing, a key the record does not know, a value of the wrong type or text after the record
// is a fault of the file. ReadRecord reads as much as it can and reports each fault.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.hpp"

// ---- Field lists -------------------------------------------------------------------------------

#define QV_FIELDS(Type, ...)                                                    \
  template <class QvVisitor>                                                    \
  void QvFields(Type& qvRecord, QvVisitor& qvVisit) {                           \
    (void)qvRecord, (void)qvVisit;                                              \
    QV_JSON_FOR_EACH_(QV_JSON_FIELD_, __VA_ARGS__)                              \
  }                                                                             \
  template <class QvVisitor>                                                    \
  void QvFields(const Type& qvRecord, QvVisitor& qvVisit) {                     \
    (void)qvRecord, (void)qvVisit;                                              \
    QV_JSON_FOR_EACH_(QV_JSON_FIELD_, __VA_ARGS__)                              \
  }

#define QV_JSON_FIELD_(field) qvVisit(#field, qvRecord.field);

// Applies macro to each argument (up to 256); the repeated rescans let the list recurse.
#define QV_JSON_PARENS_ ()
#define QV_JSON_EXPAND_(...) QV_JSON_EXPAND4_(QV_JSON_EXPAND4_(QV_JSON_EXPAND4_(QV_JSON_EXPAND4_(__VA_ARGS__))))
#define QV_JSON_EXPAND4_(...) QV_JSON_EXPAND3_(QV_JSON_EXPAND3_(QV_JSON_EXPAND3_(QV_JSON_EXPAND3_(__VA_ARGS__))))
#define QV_JSON_EXPAND3_(...) QV_JSON_EXPAND2_(QV_JSON_EXPAND2_(QV_JSON_EXPAND2_(QV_JSON_EXPAND2_(__VA_ARGS__))))
#define QV_JSON_EXPAND2_(...) QV_JSON_EXPAND1_(QV_JSON_EXPAND1_(QV_JSON_EXPAND1_(QV_JSON_EXPAND1_(__VA_ARGS__))))
#define QV_JSON_EXPAND1_(...) __VA_ARGS__
#define QV_JSON_FOR_EACH_(macro, ...) __VA_OPT__(QV_JSON_EXPAND_(QV_JSON_FOR_EACH_STEP_(macro, __VA_ARGS__)))
#define QV_JSON_FOR_EACH_STEP_(macro, first, ...) \
  macro(first) __VA_OPT__(QV_JSON_FOR_EACH_AGAIN_ QV_JSON_PARENS_(macro, __VA_ARGS__))
#define QV_JSON_FOR_EACH_AGAIN_() QV_JSON_FOR_EACH_STEP_

namespace eng {

QV_FIELDS(Vector2, x, y)
QV_FIELDS(Vector3, x, y, z)
QV_FIELDS(Quaternion, x, y, z, w)
QV_FIELDS(Color, r, g, b, a)

// True for a text that parses as a JSON object or array, and holds nothing after it.
bool IsJson(std::string_view text);

// What reading a saved record met.
struct ReadReport {
  bool parsed = false;  // JSON whose top level has the record's type
  bool taken = false;   // at least one value of the record was read
  // Why a record that was read is still of no use, when the record's own check refuses it.
  std::string refused;
  // Key path and problem of each fault, the first kMaxListed of them; faultCount counts them all.
  std::vector<std::string> faults;
  std::size_t faultCount = 0;
  // The key paths of the record that the text lacks, the first kMaxListed of them; missingCount
  // counts them all.
  std::vector<std::string> missing;
  std::size_t missingCount = 0;
  static constexpr std::size_t kMaxListed = 20;
};

namespace json_detail {

// Builds one JSON document; the text comes out compact. Keeps the JSON library out of this header.
class Writer {
 public:
  Writer();
  ~Writer();
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  void Key(std::string_view name);  // names the next value inside an object
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  void Bool(bool value);
  void Int(std::int64_t value);
  void UInt(std::uint64_t value);
  void Float(float value);
  void Double(double value);
  void String(std::string_view value);
  std::string Text() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Walks a parsed document. Every typed read checks the value's type and, on a mismatch, leaves the
// target alone and records a fault naming the key path (logged as a warning with the context,
// unless auditing).
class Reader {
 public:
  enum class Kind { Null, Object, Array, Bool, Integer, Float, String };
  // Tolerant: content and replies; text after the first value makes the text no JSON.
  // Audit: save files; nothing is logged, and a record that text follows is read, that text being
  // a fault.
  enum class Mode { Tolerant, Audit };

  Reader(std::string_view text, std::string_view context, Mode mode = Mode::Tolerant);
  ~Reader();
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  bool Parsed() const;  // false when the text is not JSON (already logged)
  Kind Current() const;
  bool EnterKey(std::string_view name);  // false, staying put, when the object lacks the key
  void EnterIndex(std::size_t index);    // index below the size ExpectArray gave
  void Leave();
  std::vector<std::string> Keys() const;  // of the current object, sorted

  bool ExpectObject();
  bool ExpectArray(std::size_t& size);
  bool ReadBool(bool& out);
  bool ReadInteger(std::int64_t& out, std::int64_t min, std::int64_t max);
  bool ReadUnsigned(std::uint64_t& out, std::uint64_t max);
  bool ReadFloat(float& out);
  bool ReadDouble(double& out);
  bool ReadString(std::string& out);

  // Faults the typed reads cannot see: a key the current object lacks, and keys it holds that
  // are none of known.
  void NoteMissing(std::string_view name);
  void NoteUnknownKeys(const std::vector<std::string_view>& known);
  // A value read whole that no typed read counted (a map-like object).
  void NoteTaken();
  // What the reading met; parsed is false when the text was no JSON or read is false.
  ReadReport Report(bool read) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

struct Probe {
  template <class F>
  void operator()(const char*, F&) {}
};

struct FieldNames {
  std::vector<std::string_view> names;
  template <class F>
  void operator()(const char* name, F&) {
    names.push_back(name);
  }
};

template <class T>
concept Record = requires(T& record, Probe& probe) { QvFields(record, probe); };

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> inline constexpr bool kUnsupported = false;

template <class T>
void WriteValue(Writer& w, const T& value);
template <class T>
bool ReadValue(Reader& r, T& value);

struct FieldWriter {
  Writer& w;
  template <class F>
  void operator()(const char* name, const F& field) {
    w.Key(name);
    WriteValue(w, field);
  }
};

struct FieldReader {
  Reader& r;
  template <class F>
  void operator()(const char* name, F& field) {
    if (!r.EnterKey(name)) {
      r.NoteMissing(name);
      return;
    }
    ReadValue(r, field);
    r.Leave();
  }
};

// Unsigned types read through their own path, so that the top half of std::uint64_t round-trips.
template <class I>
bool ReadIntegral(Reader& r, I& value) {
  if constexpr (std::is_unsigned_v<I>) {
    std::uint64_t raw = 0;
    if (!r.ReadUnsigned(raw, std::numeric_limits<I>::max())) return false;
    value = static_cast<I>(raw);
  } else {
    std::int64_t raw = 0;
    if (!r.ReadInteger(raw, std::numeric_limits<I>::min(), std::numeric_limits<I>::max())) return false;
    value = static_cast<I>(raw);
  }
  return true;
}

template <class T>
void WriteValue(Writer& w, const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    w.Bool(value);
  } else if constexpr (std::is_enum_v<T>) {
    WriteValue(w, static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    w.Int(value);
  } else if constexpr (std::is_integral_v<T>) {
    w.UInt(value);
  } else if constexpr (std::is_same_v<T, float>) {
    w.Float(value);
  } else if constexpr (std::is_same_v<T, double>) {
    w.Double(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    w.String(value);
  } else if constexpr (IsVector<T>::value) {
    w.BeginArray();
    for (const auto& element : value) WriteValue(w, static_cast<const typename T::value_type&>(element));
    w.EndArray();
  } else if constexpr (IsOptional<T>::value) {
    // An absent value is written as a fresh one, so reading never meets a hole where a record was.
    if (value.has_value()) {
      WriteValue(w, *value);
    } else {
      WriteValue(w, typename T::value_type{});
    }
  } else if constexpr (Record<T>) {
    w.BeginObject();
    FieldWriter visit{w};
    QvFields(value, visit);
    w.EndObject();
  } else {
    static_assert(kUnsupported<T>, "no JSON form for this field type; list the record's fields with QV_FIELDS");
  }
}

// False when the value at the reader has the wrong type (logged); value is then left as it was.
template <class T>
bool ReadValue(Reader& r, T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return r.ReadBool(value);
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    if (!ReadIntegral(r, raw)) return false;
    value = static_cast<T>(raw);
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    return ReadIntegral(r, value);
  } else if constexpr (std::is_same_v<T, float>) {
    return r.ReadFloat(value);
  } else if constexpr (std::is_same_v<T, double>) {
    return r.ReadDouble(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return r.ReadString(value);
  } else if constexpr (IsVector<T>::value) {
    std::size_t size = 0;
    if (!r.ExpectArray(size)) return false;
    T elements;
    elements.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
      typename T::value_type element{};
      r.EnterIndex(i);
      ReadValue(r, element);
      r.Leave();
      elements.push_back(std::move(element));
    }
    value = std::move(elements);
    return true;
  } else if constexpr (IsOptional<T>::value) {
    if (r.Current() == Reader::Kind::Null) {
      value.reset();
      return true;
    }
    typename T::value_type inner = value.has_value() ? *value : typename T::value_type{};
    if (!ReadValue(r, inner)) return false;
    value = std::move(inner);
    return true;
  } else if constexpr (Record<T>) {
    if (!r.ExpectObject()) return false;
    FieldReader visit{r};
    QvFields(value, visit);
    FieldNames known;
    QvFields(value, known);
    r.NoteUnknownKeys(known.names);
    return true;
  } else {
    static_assert(kUnsupported<T>, "no JSON form for this field type; list the record's fields with QV_FIELDS");
  }
}

}  // namespace json_detail

// The compact JSON text of a record (or of any value listed above).
template <class T>
std::string ToJson(const T& value) {
  json_detail::Writer writer;
  json_detail::WriteValue(writer, value);
  return writer.Text();
}

// Fills value from text. False (logged, value untouched) when the text is not JSON or its top
// level has the wrong type (for a record: not an object); per-key problems only warn and still
// return true. context names the source (a file or asset name) in the log lines. report, when
// given, receives what the reading met (keys missing among it), which is not logged.
template <class T>
bool FromJson(std::string_view text, T& value, std::string_view context, ReadReport* report = nullptr) {
  json_detail::Reader reader(text, context);
  const bool read = reader.Parsed() && json_detail::ReadValue(reader, value);
  if (report) *report = reader.Report(read);
  return read;
}

// Fills value from a save file's text as far as it goes, logging nothing, and reports what it met.
template <class T>
ReadReport ReadRecord(std::string_view text, T& value, std::string_view context) {
  json_detail::Reader reader(text, context, json_detail::Reader::Mode::Audit);
  const bool read = reader.Parsed() && json_detail::ReadValue(reader, value);
  return reader.Report(read);
}

}  // namespace eng
