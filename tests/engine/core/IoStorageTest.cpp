#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>

#include "IoTestFolder.hpp"
#include "engine/core/Files.hpp"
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

}  // namespace
}  // namespace iotest
