/*
 * Checks how eng::Content finds assets under a root folder, which spellings of a path it accepts,
 * and what it logs when a load fails or falls short. The fixture builds a small tree on disk,
 * points the process-wide root at it and counts log lines above Info. A test then loads by path
 * and compares the record or text, and in most tests the count as well.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "IoTestFolder.hpp"
#include "engine/core/Content.hpp"
#include "engine/core/Log.hpp"

namespace iotest {
namespace {

namespace fs = std::filesystem;

struct Enemy {
  int EnemyID = 0;
  std::vector<int> Parts;
};
QV_FIELDS(Enemy, EnemyID, Parts)

class IoContent : public ::testing::Test {
 protected:
  void SetUp() override {
    // Makes root and the folder inside it in one call.
    fs::create_directories(folder / "root/Enemy_Databases");
    WriteBytes(folder / "root/Enemy_Databases/3_enemy.json", R"({"EnemyID":3,"Parts":[4,21]})");
    WriteBytes(folder / "root/Level 30 Map data.txt", "map");
    WriteBytes(folder / "root/exact", "as named");
    // This file lies beside root, not in it, and link.json leads to it from inside. EnemyID 99
    // would show up in a record if a load ever got out.
    WriteBytes(folder / "secret.json", R"({"EnemyID":99})");
    fs::create_symlink(folder / "secret.json", folder / "root/link.json");
    eng::Content::SetRoot(folder / "root");
    // The listener captures this, so TearDown has to remove it before the fixture is destroyed.
    listener = eng::Log::AddListener([this](eng::LogLevel level, const std::string&) {
      if (level != eng::LogLevel::Info) ++complaints;
    });
  }
  void TearDown() override {
    eng::Log::RemoveListener(listener);
    eng::Content::SetRoot("content");
  }

  TestFolder folder;
  int listener = 0;
  int complaints = 0;
};

TEST_F(IoContent, LoadsByPathTryingJsonThenTxt) {
  Enemy enemy;
  ASSERT_TRUE(eng::Content::Load("Enemy_Databases/3_enemy", enemy));
  EXPECT_EQ(enemy.EnemyID, 3);
  EXPECT_EQ(enemy.Parts, (std::vector<int>{4, 21}));
  EXPECT_EQ(eng::Content::LoadText("Level 30 Map data"), "map");
  EXPECT_EQ(eng::Content::LoadText("exact"), "as named");
  EXPECT_EQ(complaints, 0);
}

// Spellings of a path inside the root, and links that stay inside, load like the plain path.
TEST_F(IoContent, EquivalentSpellingsAndInnerLinksLoad) {
  fs::create_symlink(folder / "root/Enemy_Databases", folder / "root/Enemies");
  // A relative link target is resolved from the link's own folder, so this one names its
  // neighbour.
  fs::create_symlink("3_enemy.json", folder / "root/Enemy_Databases/latest.json");
  for (const char* path : {"./Enemy_Databases/3_enemy", "Enemy_Databases//3_enemy", "Enemy_Databases/./3_enemy",
                           "Enemies/3_enemy", "Enemy_Databases/latest"}) {
    SCOPED_TRACE(path);
    Enemy enemy;
    EXPECT_TRUE(eng::Content::Load(path, enemy));
    EXPECT_EQ(enemy.EnemyID, 3);
  }
  EXPECT_EQ(complaints, 0);
}

// An asset of the wrong shape (an empty object, another record's text, a record cut short) is
// read with the record's defaults, never silently: one line names the asset and the keys it lacks.
TEST_F(IoContent, AnAssetLackingKeysIsNamedWithThemInOneLine) {
  std::vector<std::string> lines;
  const int id = eng::Log::AddListener([&lines](eng::LogLevel, const std::string& line) { lines.push_back(line); });
  const std::pair<const char*, const char*> cases[] = {
      {"{}", "lacks the keys EnemyID, Parts; their defaults are used"},
      {R"({"name":"Starter"})", "lacks the keys EnemyID, Parts; their defaults are used"},
      {R"({"EnemyID":5})", "lacks the key Parts; its default is used"},
  };
  for (const auto& [text, logged] : cases) {
    SCOPED_TRACE(text);
    // Each case expects exactly one line, so those of the case before must go.
    lines.clear();
    WriteBytes(folder / "root/Enemy_Databases/5_enemy.json", text);
    Enemy enemy;
    EXPECT_TRUE(eng::Content::Load("Enemy_Databases/5_enemy", enemy));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], std::string("Content asset \"Enemy_Databases/5_enemy\" ") + logged);
  }
  eng::Log::RemoveListener(id);
}

TEST_F(IoContent, MissingAssetReadsAsNone) {
  Enemy enemy;
  // 7 differs from the default 0, so the check below tells an untouched record from a reset one.
  enemy.EnemyID = 7;
  EXPECT_FALSE(eng::Content::Load("Enemy_Databases/4_enemy", enemy));
  EXPECT_EQ(enemy.EnemyID, 7);
  EXPECT_FALSE(eng::Content::LoadText("Enemy_Databases").has_value());  // a folder is no asset
  EXPECT_EQ(complaints, 2);
}

TEST_F(IoContent, PathsThatClimbOutAreRefused) {
  // This link leads to the parent of root, so "up/secret" escapes through a linked folder, while
  // "link" escapes through a linked file.
  fs::create_symlink(folder.path(), folder / "root/up");
  const char* paths[] = {"../x", "../secret", "/etc/passwd", "a/../../x", "a\\b", "Enemy_Databases/..", "", "link",
                         "up/secret", ".", "./", "Enemy_Databases/3_enemy/"};
  for (const char* path : paths) {
    SCOPED_TRACE(path);
    // Two loads follow for each path, LoadText and Load, and each must add one complaint, hence 2.
    complaints = 0;
    Enemy enemy;
    EXPECT_FALSE(eng::Content::LoadText(path).has_value());
    EXPECT_FALSE(eng::Content::Load(path, enemy));
    EXPECT_EQ(enemy.EnemyID, 0);
    EXPECT_EQ(complaints, 2);
  }
}

}  // namespace
}  // namespace iotest
