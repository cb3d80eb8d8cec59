/*
 * Checks the JSON reader and writer on records declared with QV_FIELDS. Records are written with
 * ToJson and read back with FromJson, or FromJson is given hand-written text, and the fields are
 * compared, floats by their bits where exactness matters. FromJson has two outcomes to keep apart:
 * text that is no record returns false and changes nothing, while a bad value inside a record
 * costs only that field and logs a warning. The Warnings helper gathers those log lines.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <limits>

#include "engine/core/Json.hpp"
#include "engine/core/Log.hpp"

namespace iotest {

// The values have gaps, so a number written for a part differs from its position: Body is written
// as 4, though it comes second.
enum class PartType { Wheel = 0, Body = 4, Saw = 21 };

struct Level {
  int EnemyDataIndex = 0;
  int LevelNO = 0;
  int ChapterId = 0;
};
QV_FIELDS(Level, EnemyDataIndex, LevelNO, ChapterId)

struct GridItem {
  PartType ItemType = PartType::Wheel;
  eng::Vector3 GridPoint;
  eng::Quaternion Rotation;
  std::string Name;
  std::vector<int> Counts;
};
QV_FIELDS(GridItem, ItemType, GridPoint, Rotation, Name, Counts)

struct Saved {
  std::optional<Level> CurrentLevelData;
  bool NoAds = false;
  std::vector<GridItem> GridData;
  float EnemyDecreaseHPPercent = 0;
  double Precise = 0;
  eng::Color Tint;
  eng::Vector2 Offset;
  std::vector<std::string> Tags;
  // The default is not zero, so a kept default can be told from a value that was zeroed.
  int PlayerPresetIndex = 1;
  // Three integer widths, so that a number too large or too small for its field can be tried on
  // each.
  std::uint8_t Small = 0;
  std::uint64_t Big = 0;
  std::int64_t Wide = 0;
};
QV_FIELDS(Saved, CurrentLevelData, NoAds, GridData, EnemyDecreaseHPPercent, Precise, Tint, Offset, Tags,
          PlayerPresetIndex, Small, Big, Wide)

std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Collects warnings for the duration of a test.
struct Warnings {
  std::vector<std::string> lines;
  // The lambda holds this object's address, so a Warnings must stay where it was made until its
  // destructor removes the listener. The vector is declared first and so exists before a line can
  // arrive.
  int id = eng::Log::AddListener([this](eng::LogLevel level, const std::string& text) {
    if (level != eng::LogLevel::Info) lines.push_back(text);
  });
  ~Warnings() { eng::Log::RemoveListener(id); }
};

TEST(IoJson, NestedRecordRoundTripsBitExactly) {
  Saved saved;
  saved.CurrentLevelData = Level{3, 27, 2};
  saved.NoAds = true;
  // Values that a careless conversion would alter: a negative zero, a subnormal (FLT_MIN / 8), the
  // largest finite float, and fractions with no exact binary form. 16777217 is 2^24 + 1, which a
  // float cannot hold, so it is already 16777216 here.
  const float awkward[] = {0.1f, -0.0f, 1e-30f, FLT_MIN / 8, FLT_MAX, 16777217.0f, 1.0f / 3.0f};
  for (float f : awkward) {
    GridItem item;
    item.ItemType = PartType::Saw;
    item.GridPoint = {f, -f, 2.5f};
    item.Rotation = {0.70710677f, f, 0, 0.70710677f};
    // The quotes need escaping in JSON, and the last character takes two bytes in UTF-8.
    item.Name = "Saw \"tier\" \xC3\xA9";
    item.Counts = {1, -2, 2147483647};
    saved.GridData.push_back(item);
  }
  saved.EnemyDecreaseHPPercent = 0.3f;
  // The sum is not the double nearest to 0.3, so writing too few digits would read back as a
  // different number.
  saved.Precise = 0.1 + 0.2;
  saved.Tint = {0.1f, 0.2f, 0.3f, 0.4f};
  saved.Offset = {-1.5f, 1e10f};
  saved.Tags = {"", "a"};
  saved.PlayerPresetIndex = -7;
  saved.Small = 255;
  // The ends of the 64-bit ranges. A double has 53 bits of precision, so passing this maximum
  // through one would change it.
  saved.Big = std::numeric_limits<std::uint64_t>::max();
  saved.Wide = std::numeric_limits<std::int64_t>::min();

  Saved back;
  ASSERT_TRUE(eng::FromJson(eng::ToJson(saved), back, "round trip"));
  ASSERT_TRUE(back.CurrentLevelData.has_value());
  EXPECT_EQ(back.CurrentLevelData->LevelNO, 27);
  EXPECT_EQ(back.CurrentLevelData->ChapterId, 2);
  EXPECT_TRUE(back.NoAds);
  // The loop below indexes back.GridData by the size of saved.GridData, so a mismatch has to end
  // the test here.
  ASSERT_EQ(back.GridData.size(), saved.GridData.size());
  for (std::size_t i = 0; i < saved.GridData.size(); ++i) {
    const GridItem& a = saved.GridData[i];
    const GridItem& b = back.GridData[i];
    EXPECT_EQ(b.ItemType, PartType::Saw);
    // Comparing with == would take -0.0f and 0.0f as equal, but their bits differ in the sign.
    EXPECT_EQ(Bits(b.GridPoint.x), Bits(a.GridPoint.x)) << i;
    EXPECT_EQ(Bits(b.GridPoint.y), Bits(a.GridPoint.y)) << i;
    EXPECT_EQ(Bits(b.Rotation.x), Bits(a.Rotation.x)) << i;
    EXPECT_EQ(Bits(b.Rotation.w), Bits(a.Rotation.w)) << i;
    EXPECT_EQ(b.Name, a.Name);
    EXPECT_EQ(b.Counts, a.Counts);
  }
  EXPECT_EQ(Bits(back.EnemyDecreaseHPPercent), Bits(0.3f));
  EXPECT_EQ(back.Precise, saved.Precise);
  EXPECT_EQ(Bits(back.Tint.a), Bits(0.4f));
  EXPECT_EQ(Bits(back.Offset.y), Bits(1e10f));
  EXPECT_EQ(back.Tags, saved.Tags);
  EXPECT_EQ(back.PlayerPresetIndex, -7);
  EXPECT_EQ(back.Small, 255);
  EXPECT_EQ(back.Big, saved.Big);
  EXPECT_EQ(back.Wide, saved.Wide);
}

// JSON has no NaN or infinity: such a float is written as null, the text stays JSON, and reading
// it back keeps the field's default with a warning.
TEST(IoJson, NonFiniteFloatsKeepTheTextValid) {
  Saved saved;
  saved.EnemyDecreaseHPPercent = std::numeric_limits<float>::quiet_NaN();
  saved.Offset = {std::numeric_limits<float>::infinity(), 1.0f};
  const std::string text = eng::ToJson(saved);
  EXPECT_TRUE(eng::IsJson(text)) << text;
  Warnings warnings;
  Saved back;
  // Set to something other than the declared default 0, which shows that a null leaves what the
  // record already held.
  back.EnemyDecreaseHPPercent = 0.5f;
  ASSERT_TRUE(eng::FromJson(text, back, "Game_data.json"));
  EXPECT_EQ(back.EnemyDecreaseHPPercent, 0.5f);
  EXPECT_EQ(back.Offset.x, 0.0f);
  EXPECT_EQ(back.Offset.y, 1.0f);
  // One warning for the NaN and one for Offset.x. Offset.y is still read, so a bad member does not
  // spoil its neighbours.
  EXPECT_EQ(warnings.lines.size(), 2u);
}

struct Small {
  // The names are not in alphabetical order, so a writer that sorted its keys would fail the
  // comparison below.
  int Zebra = 1;
  std::string Apple = "a";
  bool Mango = true;
  // Expected in the text as 0.1, not as the longer decimal expansion of the nearest float.
  float Half = 0.1f;
  PartType Type = PartType::Body;
  eng::Vector3 Pos{1, 2.5f, -3};
  std::vector<Level> Levels;
  std::optional<Level> Current;
};
QV_FIELDS(Small, Zebra, Apple, Mango, Half, Type, Pos, Levels, Current)

TEST(IoJson, CompactTextInDeclarationOrder) {
  // An absent sub-record is written as a fresh one, so it reads back present with zeros.
  EXPECT_EQ(eng::ToJson(Small{}),
            R"({"Zebra":1,"Apple":"a","Mango":true,"Half":0.1,"Type":4,"Pos":{"x":1.0,"y":2.5,"z":-3.0},)"
            R"("Levels":[],"Current":{"EnemyDataIndex":0,"LevelNO":0,"ChapterId":0}})");
  Small back;
  ASSERT_TRUE(eng::FromJson(eng::ToJson(Small{}), back, "fresh"));
  ASSERT_TRUE(back.Current.has_value());
  EXPECT_EQ(back.Current->LevelNO, 0);
}

TEST(IoJson, MissingUnknownAndMistypedKeysKeepDefaults) {
  struct Case {
    const char* text;
    int preset;                 // PlayerPresetIndex afterwards
    std::size_t gridItems;      // GridData.size() afterwards
    bool hasLevel;              // CurrentLevelData afterwards
    const char* warningPath;    // key path the warning names, or nullptr for no warning
  };
  // Missing and unknown keys pass without a warning, wrong types and numbers out of range do not.
  // 3000000000 is above the int limit 2147483647, 256 is above 255, 1e39 is above the float limit
  // of about 3.4e38, and 18446744073709551615 fits an unsigned 64-bit field but not the signed
  // Wide. An array item with a bad field still counts, so the case with GridData[1].Name ends with
  // two items.
  const Case cases[] = {
      {R"({})", 1, 0, false, nullptr},
      {R"({"Unknown":{"deep":[1,2]},"PlayerPresetIndex":7})", 7, 0, false, nullptr},
      {R"({"PlayerPresetIndex":"7"})", 1, 0, false, "PlayerPresetIndex"},
      {R"({"PlayerPresetIndex":2.5})", 1, 0, false, "PlayerPresetIndex"},
      {R"({"PlayerPresetIndex":3000000000})", 1, 0, false, "PlayerPresetIndex"},
      {R"({"NoAds":1,"PlayerPresetIndex":2})", 2, 0, false, "NoAds"},
      {R"({"GridData":{}})", 1, 0, false, "GridData"},
      {R"({"GridData":[{},{"Name":5,"Counts":[1]}]})", 1, 2, false, "GridData[1].Name"},
      {R"({"GridData":[{"GridPoint":{"x":"left"}}]})", 1, 1, false, "GridData[0].GridPoint.x"},
      {R"({"CurrentLevelData":{"LevelNO":4}})", 1, 0, true, nullptr},
      {R"({"CurrentLevelData":null})", 1, 0, false, nullptr},
      {R"({"CurrentLevelData":[]})", 1, 0, false, "CurrentLevelData"},
      {R"({"Small":256})", 1, 0, false, "Small"},
      {R"({"EnemyDecreaseHPPercent":1e39})", 1, 0, false, "EnemyDecreaseHPPercent"},
      {R"({"Big":-1})", 1, 0, false, "Big"},
      {R"({"Wide":18446744073709551615})", 1, 0, false, "Wide"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Warnings warnings;
    Saved saved;
    // True even for the cases with a warning, because the text as a whole is still an object.
    ASSERT_TRUE(eng::FromJson(c.text, saved, "Game_data.json"));
    EXPECT_EQ(saved.PlayerPresetIndex, c.preset);
    EXPECT_EQ(saved.GridData.size(), c.gridItems);
    EXPECT_EQ(saved.CurrentLevelData.has_value(), c.hasLevel);
    EXPECT_EQ(saved.Small, 0);
    EXPECT_EQ(saved.Big, 0u);
    EXPECT_EQ(saved.Wide, 0);
    EXPECT_EQ(saved.EnemyDecreaseHPPercent, 0.0f);
    if (c.warningPath == nullptr) {
      // The message after << is evaluated only when the check fails, so front() is never called on
      // an empty vector.
      EXPECT_TRUE(warnings.lines.empty()) << warnings.lines.front();
    } else {
      ASSERT_EQ(warnings.lines.size(), 1u);
      EXPECT_NE(warnings.lines[0].find("Game_data.json"), std::string::npos) << warnings.lines[0];
      // The colon before and the space after pin the whole key path: a warning that named only
      // GridPoint.x would not match GridData[0].GridPoint.x.
      EXPECT_NE(warnings.lines[0].find(": " + std::string(c.warningPath) + " "), std::string::npos) << warnings.lines[0];
    }
  }
}

TEST(IoJson, TextThatIsNoRecordLeavesTheRecordAlone) {
  // The last text needs its length given: 23 characters of record, a NUL and an x make 25. Without
  // it the string would end at the NUL and look like a valid record.
  const std::string texts[] = {"", "not json", R"({"PlayerPresetIndex":5)", "[1,2]", "42",
                               R"({"PlayerPresetIndex":5} x)", std::string("{\"PlayerPresetIndex\":5}\0x", 25)};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    Warnings warnings;
    Saved saved;
    // 9 is neither the default 1 nor the 5 in the texts, so both a reset and a partial read would
    // show.
    saved.PlayerPresetIndex = 9;
    EXPECT_FALSE(eng::FromJson(text, saved, "asset"));
    EXPECT_EQ(saved.PlayerPresetIndex, 9);
    EXPECT_EQ(warnings.lines.size(), 1u);
  }
}

// This test is wider than the one for a record: an array passes here, while FromJson refuses
// "[1,2]" for a Saved. White space around the value is allowed, a second value after it is not.
TEST(IoJson, IsJsonAcceptsObjectsAndArraysOnly) {
  const std::pair<std::string, bool> cases[] = {
      {"{}", true},        {" [1, {\"a\": null}]\n", true}, {R"({"datetime":"2024"})", true},
      {"", false},         {"42", false},                    {"\"text\"", false},
      {"{", false},        {"{} {}", false},                 {"Service unavailable", false},
      {"\xEF\xBB\xBF{\"a\":1}", true},  // a byte-order mark, as some editors save
      {std::string("{}\0{", 4), false},  // the parser would stop at the NUL
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(eng::IsJson(text), expected) << text;
}

}  // namespace iotest
