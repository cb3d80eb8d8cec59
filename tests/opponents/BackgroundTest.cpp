// The fight's stage by level: the arena on boss levels, the chapter's background elsewhere, and
// the colours that turn blue at fight start and come back with the next level.
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "opponents/TrapManager.hpp"
#include "tests/opponents/StageFixture.hpp"
#include "truck/camera/CameraManager.hpp"

namespace {

using stagetest::StageFixture;

class BackgroundTest : public StageFixture {
 protected:
  BackgroundTest() {
    logId = eng::Log::AddListener([this](eng::LogLevel, const std::string& line) { log.push_back(line); });
  }
  ~BackgroundTest() override { eng::Log::RemoveListener(logId); }
  // The index of the one chapter background shown, -1 for none, -2 for several.
  static int ShownBackground() {
    int shown = -1;
    const auto& list = Stage()->DefaultLevelEnvironmentBackgrounds;
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i]->activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
    return shown;
  }
  bool Logged(const std::string& part) const {
    for (const auto& line : log)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  int logId = 0;
  std::vector<std::string> log;
};

TEST_F(BackgroundTest, BossLevelsFightInTheArenaOthersBeforeTheirChaptersBackground) {
  struct Case {
    int level, chapter;
    bool arena;
    int shown;
  };
  const Case cases[] = {{20, 1, true, -1}, {1, 0, false, 0}, {4, 3, false, 3}, {9, 5, false, 5},
                        {25, 2, false, 2}, {7, 7, false, 7}, {6, 9, false, 0}, {2, -1, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " chapter " + std::to_string(c.chapter));
    log.clear();
    FightAt(c.level, c.chapter);
    ASSERT_EQ(Stage()->DefaultLevelEnvironmentBackgrounds.size(), 8u);
    EXPECT_EQ(Stage()->BossLevelEnvironment->activeSelf(), c.arena);
    EXPECT_EQ(ShownBackground(), c.shown);
    EXPECT_TRUE(Stage()->place->activeSelf());
    EXPECT_TRUE(TrapManager::Instance()->TrapHolder->activeSelf());
    EXPECT_EQ(Logged("is not one of the 8 backgrounds; background 0 is shown"), c.chapter < 0 || c.chapter > 7);
  }
}

TEST_F(BackgroundTest, BuildModeStandsBeforeTheChaptersBackground) {
  LoadStage(12, 4);
  EXPECT_EQ(ShownBackground(), 4);
  EXPECT_FALSE(Stage()->BossLevelEnvironment->activeSelf());
}

// The sea's material is the stage's own, made with it: a reload starts from the first colours.
TEST_F(BackgroundTest, TheFightTurnsCameraAndSeaBlueAndAReloadRestoresBoth) {
  LoadStage(3);
  auto* cameras = Vornik::QV::Manager::CameraManager::Instance();
  auto* camera = world->FindObjectOfType<eng::Camera>();
  const eng::Color buildSky = camera->backgroundColor;
  const eng::Color buildSea = Gm()->OceanMat->color();
  EXPECT_EQ(buildSky, cameras->camGridMenuColor);
  EXPECT_NE(buildSea, Gm()->BlueColorOfOcean);

  Gm()->FightButtonClicked();
  Seconds(2.2);
  ASSERT_TRUE(Gm()->IsFightLive());
  EXPECT_EQ(camera->backgroundColor, cameras->blueColorOfCamera);
  EXPECT_EQ(Gm()->OceanMat->color(), Gm()->BlueColorOfOcean);

  world->LoadSceneNow(Vornik::kGameSceneName);
  Seconds(1.5);
  EXPECT_EQ(world->FindObjectOfType<eng::Camera>()->backgroundColor, buildSky);
  EXPECT_EQ(Gm()->OceanMat->color(), buildSea);
}

}  // namespace
