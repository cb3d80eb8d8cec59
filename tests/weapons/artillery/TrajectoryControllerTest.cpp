// The trajectory preview: the path under gravity, the point pairs its hit test casts between, the
// fade that takes a line's points off one by one, and previews set up too short or on a template
// line without points.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "foundation/SharedTypes.hpp"
#include "weapons/artillery/TrajectoryController.hpp"

namespace {

using eng::Vector3;

constexpr int kGroundMask = 1 << Vornik::Layers::GroundLayer;

class TrajectoryControllerTest : public ::testing::Test {
 protected:
  TrajectoryControllerTest() {
    clock = std::make_shared<eng::VirtualClock>();
    world = std::make_unique<eng::World>();
    world->SetClock(clock);
    preview = &TrajectoryController::Ensure();
    logId = eng::Log::AddListener([this](eng::LogLevel level, const std::string& line) {
      if (level >= eng::LogLevel::Warning) warnings.push_back(line);
    });
    Frames(1);  // the controller's first frame
  }
  ~TrajectoryControllerTest() override { eng::Log::RemoveListener(logId); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock->Advance(1.0 / 60);
      world->Frame(1.0 / 60);
    }
  }
  // A preview of `points` points on a template line of `templatePoints`.
  void Shape(int points, int templatePoints, float quality = 0.5f) {
    preview->maxIterations = points;
    preview->quality = quality;
    preview->lineRenderer->SetPositionCount(templatePoints);
  }
  // A thin ground wall across the stage at x.
  void Wall(float x) {
    eng::Object* o = world->CreateObject("Wall");
    o->SetLayer(Vornik::Layers::GroundLayer);
    o->transform().SetPosition(Vector3(x, 0, 0));
    o->AddComponent<eng::BoxCollider>()->SetSize(Vector3(0.05f, 20, 20));
  }
  // The path of a shot straight along +x at 100 units/s without gravity, and where its hit test
  // struck (none: NaN).
  std::vector<Vector3> Level(eng::LineRenderer* line, float* hitX) {
    eng::Physics::SetGravity(Vector3());
    *hitX = std::nanf("");
    int hits = 0;
    auto path = preview->SimulateTrajectory(line, Vector3(), Vector3(100, 0, 0), kGroundMask,
                                            [&](const eng::RaycastHit& hit) {
                                              *hitX = hit.point.x;
                                              ++hits;
                                            });
    EXPECT_LE(hits, 1) << "the test stops at its first hit";
    return path;
  }

  std::shared_ptr<eng::VirtualClock> clock;
  std::unique_ptr<eng::World> world;
  TrajectoryController* preview = nullptr;
  std::vector<std::string> warnings;
  int logId = 0;
};

TEST_F(TrajectoryControllerTest, ThePathFallsUnderTheWorldsGravityInStepsOfTheFixedStep) {
  Shape(60, 2);
  eng::LineRenderer* line = preview->CreateTempLineRenderer();
  EXPECT_EQ(line->gameObject()->name, TrajectoryController::kTempLineName);
  EXPECT_EQ(line->positionCount(), 60);
  const Vector3 start(1, 2, 0), velocity(6, 8, 0), g = eng::Physics::gravity();
  const auto path = preview->SimulateTrajectory(line, start, velocity, kGroundMask);
  ASSERT_EQ(path.size(), 60u);
  for (int i : {0, 1, 30, 59}) {
    const float t = 0.02f * 0.5f * static_cast<float>(i) / 2;  // fixed step × quality × i / template points
    const Vector3 expected = start + velocity * t + g * (t * t / 2);
    EXPECT_NEAR((path[static_cast<size_t>(i)] - expected).magnitude(), 0, 1e-4f) << "point " << i;
  }
  EXPECT_EQ(line->positions(), path);
  EXPECT_TRUE(warnings.empty());
}

// Along the level test shot, point i lies at x = i: the pairs (10, 19), (20, 29), (30, 39) and
// (40, 49) cover x 10 to 19, 20 to 29, 30 to 39 and 40 to 49, in that order. What lies
// between the pairs or beyond them is not seen, and a hit does not shorten the line.
TEST_F(TrajectoryControllerTest, OnlyTheFourPointPairsAreTestedInOrder) {
  struct Case {
    std::vector<float> walls;
    float hitAt;  // NaN: none
  };
  const float none = std::nanf("");
  const std::vector<Case> cases{{{12}, 12},        {{35, 15}, 15},  {{19.5f}, none},
                                {{55}, none},      {{5}, none},     {{45}, 45}};
  Shape(60, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE("walls from " + std::to_string(c.walls.front()));
    for (float x : c.walls) Wall(x);
    Frames(1);
    eng::LineRenderer* line = preview->CreateTempLineRenderer();
    float hitX = 0;
    Level(line, &hitX);
    if (std::isnan(c.hitAt))
      EXPECT_TRUE(std::isnan(hitX)) << "struck at " << hitX;
    else
      EXPECT_NEAR(hitX, c.hitAt, 0.05f);
    EXPECT_EQ(line->positionCount(), 60) << "the preview runs on through its hit";
    for (eng::BoxCollider* wall : world->FindObjectsOfType<eng::BoxCollider>()) eng::Destroy(wall->gameObject());
    eng::Destroy(line->gameObject());
    Frames(1);
  }
}

// A preview shorter than its hit test or on a template without points still makes a whole, finite
// path and tests the pairs it has; each shortcoming is told once.
TEST_F(TrajectoryControllerTest, AShortPreviewOrAnEmptyTemplateTestsThePairsItHasAndSaysSoOnce) {
  struct Case {
    int points;
    int templatePoints;
    float hitAt;  // the wall at 22 seen: NaN when the path has no pair across it
    const char* told;
  };
  const float none = std::nanf("");
  const std::vector<Case> cases{{30, 1, 22, "fewer than the 50"},
                                {25, 1, none, "fewer than the 50"},
                                {0, 1, none, "fewer than the 50"},
                                {60, 0, 22, "template line has no points"}};
  Wall(22);
  Frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.points) + " points on a template of " + std::to_string(c.templatePoints));
    world->DestroyImmediate(preview->gameObject());
    preview = &TrajectoryController::Ensure();
    Frames(1);
    Shape(c.points, c.templatePoints);
    warnings.clear();
    eng::LineRenderer* line = preview->CreateTempLineRenderer();
    float hitX = 0;
    for (int call = 0; call < 3; ++call) {
      const auto path = Level(line, &hitX);
      ASSERT_EQ(path.size(), static_cast<size_t>(c.points));
      for (const Vector3& p : path) ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << "a point off the stage";
    }
    if (std::isnan(c.hitAt))
      EXPECT_TRUE(std::isnan(hitX)) << "struck at " << hitX;
    else
      EXPECT_NEAR(hitX, c.hitAt, 0.05f);
    ASSERT_EQ(warnings.size(), 1u) << "told once, not once a frame";
    EXPECT_NE(warnings[0].find(c.told), std::string::npos) << warnings[0];
    eng::Destroy(line->gameObject());
  }
}

// Half a second after it is asked, the fade takes the line's first point off, one a frame, until
// one point is left, and then destroys the line; a line destroyed meanwhile ends the fade quietly.
TEST_F(TrajectoryControllerTest, AFadeTakesThePointsOffOneByOneAndDestroysTheLine) {
  Shape(60, 1);
  eng::LineRenderer* line = preview->CreateTempLineRenderer();
  const auto path = preview->SimulateTrajectory(line, Vector3(), Vector3(5, 5, 0), kGroundMask);
  const eng::Handle<eng::LineRenderer> fading(line);
  preview->TrajectoryFadeOut(line, path);
  Frames(29);
  ASSERT_TRUE(fading);
  EXPECT_EQ(fading->positionCount(), 60);
  std::vector<int> counts;
  for (int i = 0; i < 120 && fading; ++i) {
    Frames(1);
    if (fading) counts.push_back(fading->positionCount());
  }
  EXPECT_FALSE(fading) << "the line is destroyed at the end";
  ASSERT_FALSE(counts.empty());
  EXPECT_EQ(counts.back(), 1) << "its last point is the last to go";
  EXPECT_GE(counts.front(), 59);
  for (size_t i = 1; i < counts.size(); ++i) EXPECT_EQ(counts[i], counts[i - 1] - 1) << "one point a frame";
  EXPECT_EQ(path.front(), Vector3()) << "the path handed over is the fade's own copy";

  eng::LineRenderer* gone = preview->CreateTempLineRenderer();
  preview->TrajectoryFadeOut(gone, path);
  eng::Destroy(gone->gameObject());
  warnings.clear();
  Frames(90);
  EXPECT_TRUE(warnings.empty());
}

}  // namespace
