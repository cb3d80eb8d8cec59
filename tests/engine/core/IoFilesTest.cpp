#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "IoTestFolder.hpp"
#include "engine/core/Files.hpp"
#include "engine/core/Log.hpp"

namespace iotest {
namespace {

namespace fs = std::filesystem;

struct Coins {
  int Coin = 0;
  std::vector<int> History;
};
QV_FIELDS(Coins, Coin, History)

// The record most of these files hold.
struct Plain {
  int Coin = 0;
};
QV_FIELDS(Plain, Coin)

bool Write(std::string_view name, std::string_view text) {
  return eng::JsonFile::Write(name, text, eng::JsonFile::Check<Plain>);
}
// The text the read settled on.
std::optional<std::string> Read(std::string_view name) {
  std::string texts[2];
  const eng::SaveSource from = eng::JsonFile::Read(name, [&](std::string_view text, std::string_view context, int slot) {
    texts[slot] = std::string(text);
    return eng::JsonFile::Check<Plain>(text, context);
  });
  if (from == eng::SaveSource::None) return std::nullopt;
  return texts[from == eng::SaveSource::File ? 0 : 1];
}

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
  ASSERT_TRUE(Write("Game_data", R"({"Coin":1})"));
  ASSERT_TRUE(Write("Game_data", R"({"Coin":2})"));
  EXPECT_EQ(ReadBytes(folder / "Game_data.json"), R"({"Coin":2})");
  EXPECT_EQ(ReadBytes(folder / "Game_data.json.bak"), R"({"Coin":1})");
  EXPECT_FALSE(fs::exists(folder / "Game_data.json.tmp"));
  EXPECT_EQ(Read("Game_data"), R"({"Coin":2})");
  EXPECT_EQ(eng::JsonFile::PathOf("Game_data"), folder / "Game_data.json");

  Coins coins{120, {5, 7}};
  ASSERT_TRUE(eng::JsonFile::Save("Player Upgrade_data", coins));
  Coins back;
  ASSERT_TRUE(eng::JsonFile::Load("Player Upgrade_data", back));
  EXPECT_EQ(back.Coin, 120);
  EXPECT_EQ(back.History, coins.History);

  EXPECT_TRUE(eng::JsonFile::Delete("Game_data"));
  EXPECT_FALSE(eng::JsonFile::Exists("Game_data"));
  EXPECT_FALSE(Read("Game_data").has_value());
}

TEST_F(IoFiles, MissingOrEmptyFileGivesNoRecord) {
  Coins coins{3, {}};
  EXPECT_FALSE(eng::JsonFile::Load("Map_data", coins));
  WriteBytes(folder / "Map_data.json", "");
  EXPECT_FALSE(eng::JsonFile::Load("Map_data", coins));
  EXPECT_EQ(coins.Coin, 3);
  EXPECT_TRUE(Named("Map_data.json.corrupt").empty());
}

// What a save cut off at any point can leave behind, and what a read then finds: the newest
// complete save, which the next save keeps as its backup.
TEST_F(IoFiles, WriteKilledHalfWayLeavesTheNewestCompleteSaveReadable) {
  const std::string old = R"({"Coin":41,"History":[1,2,3]})";
  const std::string fresh = R"({"Coin":42,"History":[1,2,3]})";
  struct Case {
    const char* what;
    const char* target;  // nullptr: no file
    const char* backup;
    const char* temp;
    int read;
  };
  const Case cases[] = {
      {"temporary file cut short", old.c_str(), nullptr, R"({"Coin":42,"Hist)", 41},
      {"temporary file complete, not yet renamed", old.c_str(), old.c_str(), fresh.c_str(), 42},
      {"between an older writer's two renames", nullptr, old.c_str(), fresh.c_str(), 42},
      {"target cut short", R"({"Coin":42,"Hi)", old.c_str(), nullptr, 41},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove(entry.path());
    if (c.target) WriteBytes(folder / "Game_data.json", c.target);
    if (c.backup) WriteBytes(folder / "Game_data.json.bak", c.backup);
    if (c.temp) WriteBytes(folder / "Game_data.json.tmp", c.temp);

    Coins coins;
    ASSERT_TRUE(eng::JsonFile::Load("Game_data", coins));
    EXPECT_EQ(coins.Coin, c.read);
    coins.Coin = 43;
    ASSERT_TRUE(eng::JsonFile::Save("Game_data", coins));
    EXPECT_EQ(ReadBytes(folder / "Game_data.json"), R"({"Coin":43,"History":[1,2,3]})");
    EXPECT_EQ(ReadBytes(folder / "Game_data.json.bak"), c.read == 42 ? fresh : old);
  }
}

// A kill can come at any moment of a save. At each, a read must find the newest complete save:
// the new one once its whole text is on disk, the previous one until then, never an older one.
TEST_F(IoFiles, AtEveryMomentOfASaveTheNewestCompleteSaveIsRead) {
  using Files = std::map<std::string, std::string>;
  const auto look = [this] {
    Files files;
    for (const auto& entry : fs::directory_iterator(folder.path()))
      files[entry.path().filename().string()] = ReadBytes(entry.path().string());
    return files;
  };
  Coins coins{1, {}};
  ASSERT_TRUE(eng::JsonFile::Save("Game_data", coins));
  coins.Coin = 2;
  ASSERT_TRUE(eng::JsonFile::Save("Game_data", coins));
  std::vector<Files> moments;
  eng::BeforeDataFolderChange = [&] { moments.push_back(look()); };
  coins.Coin = 3;
  const bool saved = eng::JsonFile::Save("Game_data", coins);
  eng::BeforeDataFolderChange = nullptr;
  ASSERT_TRUE(saved);
  moments.push_back(look());
  const std::string third = eng::ToJson(coins);

  for (std::size_t i = 0; i < moments.size(); ++i) {
    SCOPED_TRACE("moment " + std::to_string(i));
    for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove(entry.path());
    bool complete = false;
    for (const auto& [name, bytes] : moments[i]) {
      WriteBytes(folder / name, bytes);
      complete = complete || ((name == "Game_data.json" || name == "Game_data.json.tmp") && bytes == third);
    }
    Coins back;
    ASSERT_TRUE(eng::JsonFile::Load("Game_data", back));
    EXPECT_EQ(back.Coin, complete ? 3 : 2);
  }
}

// A record with faults never pushes a sound backup out. With a sound backup beside it the backup
// is read and the faulty file kept aside, both logged; without one it is read as far as it goes,
// each fault logged with the file's name, and the save that replaces it keeps its bytes aside
// instead of making it the backup.
TEST_F(IoFiles, ARecordWithFaultsGivesWayToASoundBackupAndNeverBecomesTheBackup) {
  const std::pair<std::string, const char*> cases[] = {
      {R"({"Coin":5})", "History is missing"},
      {R"({"Coin":5,"History":[],"Coim":1})", "Coim is no key"},
      {R"({"Coin":5,"Histosy":[]})", "Histosy is no key"},
      {R"({"Coin":5,"History":"1,2"})", "History is a string"},
      {std::string("{\"Coin\":5,\"History\":[]}\0garbage", 31), "text after the record"},
      {R"({"Coin":5,"History":[]} {"Coin":6})", "text after the record"},
  };
  const std::string good = R"({"Coin":7,"History":[]})";
  for (const bool soundBackup : {true, false}) {
    for (const auto& [text, fault] : cases) {
      SCOPED_TRACE(std::string(fault) + (soundBackup ? ", a sound backup" : ", a backup with faults"));
      for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove(entry.path());
      const std::string backup = soundBackup ? good : R"({"Coin":7})";
      WriteBytes(folder / "Game_data.json", text);
      WriteBytes(folder / "Game_data.json.bak", backup);
      std::vector<std::string> lines;
      const int id = eng::Log::AddListener([&](eng::LogLevel, const std::string& line) { lines.push_back(line); });
      Coins coins;
      const bool loaded = eng::JsonFile::Load("Game_data", coins);
      eng::Log::RemoveListener(id);
      ASSERT_TRUE(loaded);
      EXPECT_EQ(coins.Coin, soundBackup ? 7 : 5);
      const auto logged = [&lines](const std::string& a, const std::string& b) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
          return line.find(a) != std::string::npos && line.find(b) != std::string::npos;
        });
      };
      EXPECT_TRUE(logged("Game_data.json: ", fault));
      EXPECT_EQ(logged("Game_data.json.bak is sound and is read instead", ""), soundBackup);
      coins.Coin = 8;
      ASSERT_TRUE(eng::JsonFile::Save("Game_data", coins));
      EXPECT_EQ(ReadBytes(folder / "Game_data.json.bak"), backup);
      const std::vector<std::string> kept = Named("Game_data.json.corrupt-");
      ASSERT_EQ(kept.size(), 1u);
      EXPECT_EQ(ReadBytes(kept[0]), text);
    }
  }
}

// A file far larger than any save is refused unread, as a file of no record: moved aside whole
// (never copied), logged with its size, and the backup read in its place. The same holds for a
// save that meets one, and for content.
TEST_F(IoFiles, AFileAboveTheBoundIsRefusedUnreadAndKeptAside) {
  constexpr std::uintmax_t kHuge = std::uintmax_t{192} << 20;
  const std::string sound = R"({"Coin":9,"History":[]})";
  const auto plant = [&](const std::string& path) {
    WriteBytes(path, sound);
    fs::resize_file(path, kHuge);  // a sound record, then a sparse tail of NUL bytes
  };
  plant(folder / "Game_data.json");
  WriteBytes(folder / "Game_data.json.bak", R"({"Coin":7,"History":[]})");
  std::vector<std::string> lines;
  const int id = eng::Log::AddListener([&](eng::LogLevel, const std::string& line) { lines.push_back(line); });
  Coins coins;
  ASSERT_TRUE(eng::JsonFile::Load("Game_data", coins));
  EXPECT_EQ(coins.Coin, 7);
  ASSERT_EQ(Named("Game_data.json.corrupt-").size(), 1u);
  EXPECT_EQ(fs::file_size(Named("Game_data.json.corrupt-")[0]), kHuge);

  // A save over one moves it aside too, and keeps the good backup.
  plant(folder / "Game_data.json");
  ASSERT_TRUE(eng::JsonFile::Save("Game_data", coins));
  EXPECT_EQ(ReadBytes(folder / "Game_data.json"), R"({"Coin":7,"History":[]})");
  EXPECT_EQ(ReadBytes(folder / "Game_data.json.bak"), R"({"Coin":7,"History":[]})");
  EXPECT_EQ(Named("Game_data.json.corrupt-").size(), 2u);

  plant(folder / "asset.json");
  EXPECT_FALSE(eng::ReadWholeFile(folder / "asset.json", eng::kMaxDataFileBytes).has_value());
  eng::Log::RemoveListener(id);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& line) {
                            return line.find("holds " + std::to_string(kHuge) + " bytes, more than the " +
                                             std::to_string(eng::kMaxDataFileBytes)) != std::string::npos;
                          }),
            3);
}

TEST_F(IoFiles, CorruptFileIsMovedAsideNeverLost) {
  const std::string first = "{\"Coin\":5,\x01garbage";
  const std::string second = "not json at all";
  WriteBytes(folder / "Game_data.json", first);
  EXPECT_FALSE(Read("Game_data").has_value());
  EXPECT_FALSE(fs::exists(folder / "Game_data.json"));

  // A second corruption within the same second gets its own name.
  WriteBytes(folder / "Game_data.json", second);
  Coins coins;
  EXPECT_FALSE(eng::JsonFile::Load("Game_data", coins));

  // A corrupt file that a write meets before any read is kept too, and does not become the backup.
  ASSERT_TRUE(Write("Game_data", R"({"Coin":1})"));
  ASSERT_TRUE(Write("Game_data", R"({"Coin":2})"));
  const std::string third = "{\"Coin\":";
  WriteBytes(folder / "Game_data.json", third);
  ASSERT_TRUE(Write("Game_data", R"({"Coin":3})"));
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
  // So is an object of which not one key is the record's.
  for (const char* notARecord : {"[]", "[1,2]", "42", "\"text\"", "{}", R"({"int":{"Coin":1}})", R"({"Coin":"1"})"}) {
    for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove(entry.path());
    WriteBytes(folder / "Game_data.json.bak", R"({"Coin":7})");
    WriteBytes(folder / "Game_data.json", notARecord);
    Coins coins;
    ASSERT_TRUE(eng::JsonFile::Load("Game_data", coins)) << notARecord;
    EXPECT_EQ(coins.Coin, 7) << notARecord;
    ASSERT_EQ(Named("Game_data.json.corrupt-").size(), 1u) << notARecord;
    EXPECT_EQ(ReadBytes(Named("Game_data.json.corrupt-")[0]), notARecord);
    ASSERT_TRUE(Write("Game_data", R"({"Coin":8})"));
    EXPECT_EQ(ReadBytes(folder / "Game_data.json.bak"), R"({"Coin":7})") << notARecord;
  }
}

TEST_F(IoFiles, CorruptBackupIsMovedAsideToo) {
  WriteBytes(folder / "Game_data.json", "{");
  WriteBytes(folder / "Game_data.json.bak", "[");
  EXPECT_FALSE(Read("Game_data").has_value());
  EXPECT_EQ(Named("Game_data.json.corrupt-").size(), 1u);
  EXPECT_EQ(Named("Game_data.json.bak.corrupt-").size(), 1u);

  // A write that rotates a good file over a corrupt backup keeps the backup's bytes aside first.
  for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove(entry.path());
  WriteBytes(folder / "Game_data.json", R"({"Coin":1})");
  WriteBytes(folder / "Game_data.json.bak", "{\"Coin\":0,");
  ASSERT_TRUE(Write("Game_data", R"({"Coin":2})"));
  EXPECT_EQ(ReadBytes(folder / "Game_data.json.bak"), R"({"Coin":1})");
  const std::vector<std::string> kept = Named("Game_data.json.bak.corrupt-");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(ReadBytes(kept[0]), "{\"Coin\":0,");
}

// A full disk or a folder that refuses the temporary file: the write reports failure and the good
// file and its backup are untouched.
TEST_F(IoFiles, FailedWriteIsReportedAndKeepsTheGoodFile) {
  ASSERT_TRUE(Write("Game_data", R"({"Coin":1})"));
  ASSERT_TRUE(Write("Game_data", R"({"Coin":2})"));
  fs::create_directory(folder / "Game_data.json.tmp");  // the temporary file cannot be created
  EXPECT_FALSE(Write("Game_data", R"({"Coin":3})"));
  EXPECT_EQ(ReadBytes(folder / "Game_data.json"), R"({"Coin":2})");
  EXPECT_EQ(ReadBytes(folder / "Game_data.json.bak"), R"({"Coin":1})");
  EXPECT_EQ(Read("Game_data"), R"({"Coin":2})");
}

TEST_F(IoFiles, NamesThatArePathsAreRefused) {
  fs::create_directories(folder / "sub");
  eng::DataFolder::SetPath(folder / "sub");
  for (const char* name : {"", "../escape", "a/b", "a\\b", "/tmp/x", "..", "x..y"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Write(name, "{}"));
    EXPECT_FALSE(Read(name).has_value());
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
