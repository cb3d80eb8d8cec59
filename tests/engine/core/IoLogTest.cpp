#include <gtest/gtest.h>

#include "IoTestFolder.hpp"
#include "engine/core/Log.hpp"

namespace iotest {
namespace {

TEST(IoLog, RichTextTagsAreStripped) {
  const std::pair<const char*, const char*> cases[] = {
      {"<color=#FF0000>x</color>", "x"},
      {"<color=green>Current Level 5 Setted Succes!</color>", "Current Level 5 Setted Succes!"},
      {"<b>bold</b> <i>it</i> <size=20>big</size>", "bold it big"},
      {"<COLOR=red>up</COLOR>", "up"},
      {"a < b > c", "a < b > c"},
      {"<color>no value</color=x>", "<color>no value</color=x>"},
      {"<unknown>kept", "<unknown>kept"},
      {"open <b", "open <b"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(eng::Log::StripRichText(text), expected) << text;
}

TEST(IoLog, FileKeepsTagsAndAppends) {
  TestFolder folder;
  const std::string path = folder / "quarvel.log";
  WriteBytes(path, "earlier run\n");
  eng::Log::SetConsole(false, false);
  std::vector<std::pair<eng::LogLevel, std::string>> heard;
  const int id = eng::Log::AddListener([&](eng::LogLevel level, const std::string& text) {
    heard.emplace_back(level, text);
  });
  eng::Log::SetFile(path);
  eng::Log::Info("VORN| start");
  eng::Log::Warning("<color=yellow>careful</color>");
  eng::Log::Error("broken");
  // Each line is flushed as it is written, so the file is complete before it is closed.
  EXPECT_EQ(ReadBytes(path), "earlier run\n[I] VORN| start\n[W] <color=yellow>careful</color>\n[E] broken\n");
  eng::Log::SetFile("");
  eng::Log::RemoveListener(id);
  eng::Log::Info("not heard");
  eng::Log::SetConsole(true, false);
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[1].first, eng::LogLevel::Warning);
  EXPECT_EQ(heard[1].second, "<color=yellow>careful</color>");
}

// The log file is kept across runs, so it is capped: once it reaches a megabyte it becomes
// "<name>.1" (replacing the previous one) and a fresh file starts, whether at start-up or mid-run.
TEST(IoLog, FileIsCappedWithOneOlderCopy) {
  constexpr std::size_t kCap = 1u << 20;
  TestFolder folder;
  const std::string path = folder / "quarvel.log";
  const std::string earlier(kCap, 'e');
  WriteBytes(path, earlier);
  WriteBytes(path + ".1", "oldest");
  eng::Log::SetConsole(false, false);
  eng::Log::SetFile(path);
  eng::Log::Info("first");
  EXPECT_TRUE(ReadBytes(path + ".1") == earlier);  // not printed: a megabyte
  EXPECT_EQ(ReadBytes(path), "[I] first\n");

  const std::string line(1000, 'x');
  for (std::size_t written = 0; written <= 2 * kCap; written += line.size()) eng::Log::Info(line);
  eng::Log::SetFile("");
  eng::Log::SetConsole(true, false);
  EXPECT_LE(std::filesystem::file_size(path), kCap);
  EXPECT_LE(std::filesystem::file_size(path + ".1"), kCap);
  EXPECT_EQ(ReadBytes(path + ".1").rfind("[I] xxx", 0), 0u);
}

}  // namespace
}  // namespace iotest
