#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>

#include "IoTestFolder.hpp"
#include "engine/core/Files.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Storage.hpp"

namespace iotest {
namespace {

namespace fs = std::filesystem;

class IoStorage : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::DataFolder::SetPath(folder.path().string());
    eng::Storage::ResetForTests();
  }
  void TearDown() override {
    eng::Storage::ResetForTests();
    eng::DataFolder::SetPath("");
  }

  std::string prefs() const { return folder / "prefs.json"; }
  TestFolder folder;
};

TEST_F(IoStorage, ValuesSurviveAReloadWithTheirTypes) {
  eng::Storage::SetInt("sounds_Active_key", 5);
  eng::Storage::SetFloat("volume", 0.1f);
  eng::Storage::SetString("Target_Time_Saved_KEY", "03/14/2024 09:26:53");
  eng::Storage::SetString("switched", "text first");
  eng::Storage::SetInt("switched", 2);  // a key holds one type: the last one set
  eng::Storage::SetInt("gone", 1);
  eng::Storage::DeleteKey("gone");
  ASSERT_TRUE(eng::Storage::Save());

  eng::Storage::ResetForTests();
  EXPECT_FALSE(eng::Storage::HasKey("sounds_Active_key"));
  ASSERT_TRUE(eng::Storage::Load());
  EXPECT_EQ(eng::Storage::GetInt("sounds_Active_key"), 5);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(eng::Storage::GetFloat("volume")), std::bit_cast<std::uint32_t>(0.1f));
  EXPECT_EQ(eng::Storage::GetString("Target_Time_Saved_KEY", "default"), "03/14/2024 09:26:53");
  EXPECT_EQ(eng::Storage::GetInt("switched"), 2);
  EXPECT_FALSE(eng::Storage::HasKey("gone"));

  // Another type, or no key, reads as the default.
  EXPECT_EQ(eng::Storage::GetInt("volume", -1), -1);
  EXPECT_EQ(eng::Storage::GetFloat("sounds_Active_key", 2.5f), 2.5f);
  EXPECT_EQ(eng::Storage::GetString("switched", "default"), "default");
  EXPECT_EQ(eng::Storage::GetInt("never set"), 0);
  EXPECT_TRUE(eng::Storage::HasKey("volume"));

  eng::Storage::DeleteAll();
  ASSERT_TRUE(eng::Storage::Save());
  ASSERT_FALSE(eng::Storage::Load() && eng::Storage::HasKey("volume"));
}

TEST_F(IoStorage, FlushWritesOnlyAfterAChange) {
  EXPECT_FALSE(eng::Storage::FlushIfDirty());
  EXPECT_FALSE(fs::exists(prefs()));

  eng::Storage::SetInt("Vibration_Active_key", 5);
  EXPECT_TRUE(eng::Storage::FlushIfDirty());
  EXPECT_TRUE(fs::exists(prefs()));
  EXPECT_FALSE(eng::Storage::FlushIfDirty());

  // Setting a value a key already holds, or deleting what is not there, is no change.
  fs::remove(prefs());
  eng::Storage::SetInt("Vibration_Active_key", 5);
  eng::Storage::DeleteKey("absent");
  EXPECT_FALSE(eng::Storage::FlushIfDirty());
  EXPECT_FALSE(fs::exists(prefs()));

  eng::Storage::SetInt("Vibration_Active_key", 0);
  EXPECT_TRUE(eng::Storage::FlushIfDirty());
  eng::Storage::ResetForTests();
  ASSERT_TRUE(eng::Storage::Load());
  EXPECT_EQ(eng::Storage::GetInt("Vibration_Active_key", 7), 0);
}

// A failed write keeps the change pending and the old file in place; the frame flush backs off
// instead of retrying every frame, and once a write goes through again (pause and quit save
// directly) the next change is flushed in its own frame.
TEST_F(IoStorage, FailedWriteStaysPendingAndBacksOff) {
  int errors = 0;
  const int id = eng::Log::AddListener([&](eng::LogLevel level, const std::string&) {
    if (level == eng::LogLevel::Error) ++errors;
  });
  eng::Storage::SetInt("coins", 1);
  ASSERT_TRUE(eng::Storage::Save());
  const std::string saved = ReadBytes(prefs());

  fs::create_directory(prefs() + ".tmp");  // the write cannot create its temporary file
  eng::Storage::SetInt("coins", 2);
  EXPECT_FALSE(eng::Storage::FlushIfDirty());
  EXPECT_EQ(errors, 1);
  EXPECT_FALSE(eng::Storage::FlushIfDirty());
  EXPECT_EQ(errors, 1);  // no second attempt straight away
  EXPECT_EQ(ReadBytes(prefs()), saved);
  EXPECT_FALSE(eng::Storage::Save());

  fs::remove(prefs() + ".tmp");
  EXPECT_TRUE(eng::Storage::Save());
  eng::Storage::SetInt("coins", 3);
  EXPECT_TRUE(eng::Storage::FlushIfDirty());
  eng::Log::RemoveListener(id);
  eng::Storage::ResetForTests();
  ASSERT_TRUE(eng::Storage::Load());
  EXPECT_EQ(eng::Storage::GetInt("coins"), 3);
}

// Keys and values are arbitrary text.
TEST_F(IoStorage, UnusualKeysAndValuesSurvive) {
  const std::string keys[] = {"", " ", "a.b", "a/b", "\"quoted\"", "tab\tnew\nline", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC",
                              std::string("nul\0inside", 10), "int", "{}"};
  int n = 0;
  for (const std::string& key : keys) eng::Storage::SetInt(key, ++n);
  eng::Storage::SetString("text", "\xF0\x9F\x9A\x97 \"x\"\n");
  eng::Storage::SetInt("max", 2147483647);
  eng::Storage::SetInt("min", -2147483647 - 1);
  ASSERT_TRUE(eng::Storage::Save());
  eng::Storage::ResetForTests();
  ASSERT_TRUE(eng::Storage::Load());
  n = 0;
  for (const std::string& key : keys) EXPECT_EQ(eng::Storage::GetInt(key, -1), ++n) << key;
  EXPECT_EQ(eng::Storage::GetString("text"), "\xF0\x9F\x9A\x97 \"x\"\n");
  EXPECT_EQ(eng::Storage::GetInt("max"), 2147483647);
  EXPECT_EQ(eng::Storage::GetInt("min"), -2147483647 - 1);
}

TEST_F(IoStorage, CorruptFileStartsEmptyAndIsKept) {
  WriteBytes(prefs(), R"({"int":{"a":1)");
  eng::Storage::SetInt("in memory only", 1);
  EXPECT_FALSE(eng::Storage::Load());
  EXPECT_FALSE(eng::Storage::HasKey("in memory only"));
  EXPECT_FALSE(eng::Storage::HasKey("a"));
  bool kept = false;
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    kept = kept || (entry.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0 &&
                    ReadBytes(entry.path().string()) == R"({"int":{"a":1)");
  }
  EXPECT_TRUE(kept);

  // Entries of the wrong type are dropped one by one; the rest load.
  WriteBytes(prefs(), R"({"int":{"a":"x","b":2},"float":{"c":1},"string":{"d":3,"e":"ok"}})");
  ASSERT_TRUE(eng::Storage::Load());
  EXPECT_FALSE(eng::Storage::HasKey("a"));
  EXPECT_EQ(eng::Storage::GetInt("b"), 2);
  EXPECT_EQ(eng::Storage::GetFloat("c"), 1.0f);
  EXPECT_FALSE(eng::Storage::HasKey("d"));
  EXPECT_EQ(eng::Storage::GetString("e"), "ok");
}

// A file that parses but holds no section of the storage (empty, or another file's record) is no
// storage, and one with faults (a flipped bit in a name will do) is not trusted over a sound
// backup: the backup is read. Without one, the file with faults is read as far as it goes. None
// of them ever becomes the backup when the next write replaces it.
TEST_F(IoStorage, AFileWithNoUsableKeyOrWithFaultsNeverReplacesTheBackup) {
  eng::Storage::SetInt("terms_accepted", 2);
  eng::Storage::SetInt("sounds_Active_key", 0);
  ASSERT_TRUE(eng::Storage::Save());
  const std::string good = ReadBytes(prefs());
  struct Case {
    const char* text;
    bool backup;
    int terms, sounds;
  };
  const Case cases[] = {
      {"{}", true, 2, 0},
      {R"({"CoinData":{"Coin":420},"NoAds":false})", true, 2, 0},
      {R"({"int":{"terms_accepted":"2","sounds_Active_key":5},"float":{},"string":{}})", true, 2, 0},
      {R"({"int":{"terms_accepted":2,"sounds_Active_key":5},"float":{},"strinw":{}})", true, 2, 0},
      {R"({"int":{"terms_accepted":"2","sounds_Active_key":5},"float":{},"string":{}})", false, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.backup ? " beside a sound backup" : " alone"));
    std::filesystem::remove(prefs() + ".bak");
    if (c.backup) WriteBytes(prefs() + ".bak", good);
    WriteBytes(prefs(), c.text);
    ASSERT_TRUE(eng::Storage::Load());
    EXPECT_EQ(eng::Storage::GetInt("terms_accepted"), c.terms);
    EXPECT_EQ(eng::Storage::GetInt("sounds_Active_key"), c.sounds);
    eng::Storage::SetInt("sounds_Active_key", 7);
    ASSERT_TRUE(eng::Storage::Save());
    EXPECT_EQ(std::filesystem::exists(prefs() + ".bak"), c.backup);
    if (c.backup) {
      EXPECT_EQ(ReadBytes(prefs() + ".bak"), good);
    }
  }
}

}  // namespace
}  // namespace iotest
