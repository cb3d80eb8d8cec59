#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <filesystem>
#include <vector>

#include "IoTestFolder.hpp"
#include "engine/core/Files.hpp"

namespace iotest {
namespace {

namespace fs = std::filesystem;

struct Coins {
  int Coin = 0;
  std::vector<int> History;
};
QV_FIELDS(Coins, Coin, History)

class IoFiles : public ::testing::Test {
 protected:
  void SetUp() override { eng::DataFolder::SetPath(folder.path().string()); }
  void TearDown() override { eng::DataFolder::SetPath(""); }

  // Files in the folder whose names start with prefix.
  std::vector<std::string> Named(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(prefix, 0) == 0) found.push_back(entry.path().string());
    }
    return found;
  }

  TestFolder folder;
};

TEST_F(IoFiles, WriteReplacesWholeAndKeepsThePreviousCopy) {
  ASSERT_TRUE(eng::JsonFile::Write("Game_data", R"({"v":1})"));
  ASSERT_TRUE(eng::JsonFile::Write("Game_data", R"({"v":2})"));
  EXPECT_EQ(ReadBytes(folder / "Game_data.json"), R"({"v":2})");
  EXPECT_EQ(ReadBytes(folder / "Game_data.json.bak"), R"({"v":1})");
  EXPECT_FALSE(fs::exists(folder / "Game_data.json.tmp"));
  EXPECT_EQ(eng::JsonFile::Read("Game_data"), R"({"v":2})");
  EXPECT_EQ(eng::JsonFile::PathOf("Game_data"), folder / "Game_data.json");

  Coins coins{120, {5, 7}};
  ASSERT_TRUE(eng::JsonFile::Save("Player Upgrade_data", coins));
  Coins back;
  ASSERT_TRUE(eng::JsonFile::Load("Player Upgrade_data", back));
  EXPECT_EQ(back.Coin, 120);
  EXPECT_EQ(back.History, coins.History);

  EXPECT_TRUE(eng::JsonFile::Delete("Game_data"));
  EXPECT_FALSE(eng::JsonFile::Exists("Game_data"));
  EXPECT_FALSE(eng::JsonFile::Read("Game_data").has_value());
}

TEST_F(IoFiles, MissingOrEmptyFileGivesNoRecord) {
  Coins coins{3, {}};
  EXPECT_FALSE(eng::JsonFile::Load("Map_data", coins));
  WriteBytes(folder / "Map_data.json", "");
  EXPECT_FALSE(eng::JsonFile::Load("Map_data", coins));
  EXPECT_EQ(coins.Coin, 3);
  EXPECT_TRUE(Named("Map_data.json.corrupt").empty());
}

// What a write cut off at any point can leave behind, and what a read then finds.
TEST_F(IoFiles, WriteKilledHalfWayLeavesTheOldContentReadable) {
  const std::string good = R"({"Coin":41,"History":[1,2,3]})";
  struct Case {
    const char* what;
    const char* target;  // nullptr: no file
    const char* backup;
    const char* temp;
  };
  const Case cases[] = {
      {"temporary file cut short", R"({"Coin":41,"History":[1,2,3]})", nullptr, R"({"Coin":42,"Hist)"},
      {"between the two renames", nullptr, R"({"Coin":41,"History":[1,2,3]})", R"({"Coin":42})"},
      {"target cut short", R"({"Coin":42,"Hi)", R"({"Coin":41,"History":[1,2,3]})", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove(entry.path());
    if (c.target) WriteBytes(folder / "Game_data.json", c.target);
    if (c.backup) WriteBytes(folder / "Game_data.json.bak", c.backup);
    if (c.temp) WriteBytes(folder / "Game_data.json.tmp", c.temp);

    EXPECT_EQ(eng::JsonFile::Read("Game_data"), good);
    Coins coins;
    ASSERT_TRUE(eng::JsonFile::Load("Game_data", coins));
    EXPECT_EQ(coins.Coin, 41);
    // The next save goes through and the good copy stays as its backup.
    coins.Coin = 43;
    ASSERT_TRUE(eng::JsonFile::Save("Game_data", coins));
    EXPECT_EQ(ReadBytes(folder / "Game_data.json"), R"({"Coin":43,"History":[1,2,3]})");
    EXPECT_EQ(ReadBytes(folder / "Game_data.json.bak"), good);
  }
}

TEST_F(IoFiles, CorruptFileIsMovedAsideNeverLost) {
  const std::string first = "{\"Coin\":5,\x01garbage";
  const std::string second = "not json at all";
  WriteBytes(folder / "Game_data.json", first);
  EXPECT_FALSE(eng::JsonFile::Read("Game_data").has_value());
  EXPECT_FALSE(fs::exists(folder / "Game_data.json"));

  // A second corruption within the same second gets its own name.
  WriteBytes(folder / "Game_data.json", second);
  Coins coins;
  EXPECT_FALSE(eng::JsonFile::Load("Game_data", coins));

  // A corrupt file that a write meets before any read is kept too, and does not become the backup.
  ASSERT_TRUE(eng::JsonFile::Write("Game_data", R"({"Coin":1})"));
  ASSERT_TRUE(eng::JsonFile::Write("Game_data", R"({"Coin":2})"));
  const std::string third = "{\"Coin\":";
  WriteBytes(folder / "Game_data.json", third);
  ASSERT_TRUE(eng::JsonFile::Write("Game_data", R"({"Coin":3})"));
  EXPECT_EQ(ReadBytes(folder / "Game_data.json"), R"({"Coin":3})");
  EXPECT_EQ(ReadBytes(folder / "Game_data.json.bak"), R"({"Coin":1})");

  std::vector<std::string> kept;
  for (const std::string& path : Named("Game_data.json.corrupt-")) kept.push_back(ReadBytes(path));
  std::sort(kept.begin(), kept.end());
  std::vector<std::string> expected{first, second, third};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(kept, expected);
}

TEST_F(IoFiles, JsonThatIsNoRecordIsSetAsideAndTheBackupRead) {
  // Every save file holds one object: an array or a bare value in its place (a hand edit) must
  // neither read as a record nor push the good backup out at the next write.
  for (const char* notARecord : {"[]", "[1,2]", "42", "\"text\""}) {
    for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove(entry.path());
    WriteBytes(folder / "Game_data.json.bak", R"({"Coin":7})");
    WriteBytes(folder / "Game_data.json", notARecord);
    Coins coins;
    ASSERT_TRUE(eng::JsonFile::Load("Game_data", coins)) << notARecord;
    EXPECT_EQ(coins.Coin, 7) << notARecord;
    ASSERT_EQ(Named("Game_data.json.corrupt-").size(), 1u) << notARecord;
    EXPECT_EQ(ReadBytes(Named("Game_data.json.corrupt-")[0]), notARecord);
    ASSERT_TRUE(eng::JsonFile::Write("Game_data", R"({"Coin":8})"));
    EXPECT_EQ(ReadBytes(folder / "Game_data.json.bak"), R"({"Coin":7})") << notARecord;
  }
}

TEST_F(IoFiles, CorruptBackupIsMovedAsideToo) {
  WriteBytes(folder / "Game_data.json", "{");
  WriteBytes(folder / "Game_data.json.bak", "[");
  EXPECT_FALSE(eng::JsonFile::Read("Game_data").has_value());
  EXPECT_EQ(Named("Game_data.json.corrupt-").size(), 1u);
  EXPECT_EQ(Named("Game_data.json.bak.corrupt-").size(), 1u);

  // A write that rotates a good file over a corrupt backup keeps the backup's bytes aside first.
  for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove(entry.path());
  WriteBytes(folder / "Game_data.json", R"({"Coin":1})");
  WriteBytes(folder / "Game_data.json.bak", "{\"Coin\":0,");
  ASSERT_TRUE(eng::JsonFile::Write("Game_data", R"({"Coin":2})"));
  EXPECT_EQ(ReadBytes(folder / "Game_data.json.bak"), R"({"Coin":1})");
  const std::vector<std::string> kept = Named("Game_data.json.bak.corrupt-");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(ReadBytes(kept[0]), "{\"Coin\":0,");
}

// A full disk or a folder that refuses the temporary file: the write reports failure and the good
// file and its backup are untouched.
TEST_F(IoFiles, FailedWriteIsReportedAndKeepsTheGoodFile) {
  ASSERT_TRUE(eng::JsonFile::Write("Game_data", R"({"Coin":1})"));
  ASSERT_TRUE(eng::JsonFile::Write("Game_data", R"({"Coin":2})"));
  fs::create_directory(folder / "Game_data.json.tmp");  // the temporary file cannot be created
  EXPECT_FALSE(eng::JsonFile::Write("Game_data", R"({"Coin":3})"));
  EXPECT_EQ(ReadBytes(folder / "Game_data.json"), R"({"Coin":2})");
  EXPECT_EQ(ReadBytes(folder / "Game_data.json.bak"), R"({"Coin":1})");
  EXPECT_EQ(eng::JsonFile::Read("Game_data"), R"({"Coin":2})");
}

TEST_F(IoFiles, NamesThatArePathsAreRefused) {
  fs::create_directories(folder / "sub");
  eng::DataFolder::SetPath(folder / "sub");
  for (const char* name : {"", "../escape", "a/b", "a\\b", "/tmp/x", "..", "x..y"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(eng::JsonFile::Write(name, "{}"));
    EXPECT_FALSE(eng::JsonFile::Read(name).has_value());
    EXPECT_FALSE(eng::JsonFile::Exists(name));
    EXPECT_FALSE(eng::DataFolder::WriteText(name, "x"));
    EXPECT_FALSE(eng::DataFolder::ReadText(name).has_value());
  }
  EXPECT_FALSE(fs::exists(folder / "escape.json"));
  EXPECT_TRUE(fs::is_empty(folder / "sub"));
}

TEST_F(IoFiles, PlainTextFilesAndFolderCreatedOnDemand) {
  eng::DataFolder::SetPath(folder / "deeper/data");
  ASSERT_TRUE(eng::DataFolder::WriteText("notes.txt", "line one\nline two\n"));
  EXPECT_EQ(ReadBytes(folder / "deeper/data/notes.txt"), "line one\nline two\n");
  EXPECT_EQ(eng::DataFolder::ReadText("notes.txt"), "line one\nline two\n");
  EXPECT_FALSE(eng::DataFolder::ReadText("absent.txt").has_value());
}

}  // namespace
}  // namespace iotest

namespace iotest {
namespace {

// A FIFO where a file should be has no writer: opening it for reading the ordinary way would wait
// forever. It must be refused at once, like a file that cannot be read.
TEST(IoRegularFiles, AFifoOrAFolderIsRefusedWithoutBlocking) {
  TestFolder folder;
  const std::string fifo = folder / "input.txt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(eng::ReadWholeFile(fifo).has_value());
  EXPECT_FALSE(eng::ReadWholeFile(folder.path().string()).has_value());
  const std::string plain = folder / "plain.txt";
  { std::ofstream(plain) << "hello"; }
  EXPECT_EQ(eng::ReadWholeFile(plain), "hello");
}

}  // namespace
}  // namespace iotest
