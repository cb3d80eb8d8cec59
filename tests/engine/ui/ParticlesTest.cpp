/*
 * Steps particle systems in 0.05 s frames and checks how many particles live, which state the
 * systems report and what they draw. Systems made by the fixture share a 1 s lifetime and a rate
 * of 10 a second, so expected counts follow from rate, lifetime and elapsed time. They emit
 * without a call to Play.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.hpp"
#include "engine/ui/Particles.hpp"
#include "tests/engine/core/WorldFixture.hpp"

namespace eng::test {
namespace {

constexpr double kDt = 0.05;

class ParticlesTest : public ::testing::Test, public WorldFixture {
 protected:
  // A fixed seed makes each run draw the same random numbers.
  ParticlesTest() { Random::InitState(3); }
  ParticleSystem* Make(const char* name, Transform* parent = nullptr) {
    auto* p = world->CreateObject(name, parent)->AddComponent<ParticleSystem>();
    p->main.startLifetime = 1;
    p->emission.rateOverTime = 10;
    return p;
  }
  // Rounding matters: 0.3 / 0.05 comes out just below 6 in floating point, and a plain cast would
  // lose a frame.
  void Seconds(double s) { Frames(static_cast<int>(std::lround(s / kDt)), kDt); }
};

TEST_F(ParticlesTest, EmitsAtItsRatesAndSimulationSpeed) {
  ParticleSystem* normal = Make("normal");
  ParticleSystem* fast = Make("fast");
  fast->main.simulationSpeed = 2;
  ParticleSystem* trail = Make("trail");
  trail->emission.rateOverTime = 0;
  trail->emission.rateOverDistance = 2;
  Seconds(0.5);
  // 0.5 s at 10 a second gives 5. At double speed the system lives through 1 s and gives 10. The
  // tolerance of 1 allows for a particle born or dying right on a frame's edge.
  EXPECT_NEAR(normal->particleCount(), 5, 1);
  EXPECT_NEAR(fast->particleCount(), 10, 1);
  EXPECT_EQ(trail->particleCount(), 0);
  // The ten steps take 0.5 s in all, less than the 1 s lifetime, so no particle from the first
  // step has died when they are counted.
  for (int i = 0; i < 10; ++i) {
    trail->transform()->Translate({0.5f, 0, 0});
    Frames(1, kDt);
  }
  EXPECT_NEAR(trail->particleCount(), 10, 1);  // 5 units at 2 a unit
  Seconds(2);
  EXPECT_NEAR(normal->particleCount(), 10, 1);  // lifetime 1 s at 10 a second
  EXPECT_TRUE(normal->isEmitting());
}

TEST_F(ParticlesTest, PlayAndStopReachChildrenAndAOneShotStopsByItself) {
  ParticleSystem* fx = Make("fx");
  ParticleSystem* sparks = Make("sparks", fx->transform());
  Seconds(0.5);
  ASSERT_GT(sparks->particleCount(), 0);
  fx->Stop();
  EXPECT_TRUE(fx->isStopped());
  EXPECT_TRUE(sparks->isStopped());
  const int left = sparks->particleCount();
  EXPECT_GT(left, 0);  // they live out their lives
  Seconds(1.1);
  EXPECT_EQ(sparks->particleCount(), 0);
  fx->Play();
  EXPECT_TRUE(sparks->isPlaying());
  Seconds(0.3);
  EXPECT_GT(sparks->particleCount(), 0);
  // The false keeps the call from reaching children, so the sparks go on playing while the parent
  // is emptied at once.
  fx->Stop(false, ParticleSystem::StopBehavior::StopEmittingAndClear);
  EXPECT_EQ(fx->particleCount(), 0);
  EXPECT_TRUE(sparks->isPlaying());

  ParticleSystem* burst = Make("burst");
  burst->main.loop = false;
  burst->main.duration = 0.5f;
  burst->main.startLifetime = 0.5f;
  // The system is already playing, so it is stopped first and Play begins a new run with the
  // settings above.
  burst->Stop();
  burst->Play();
  // Emission lasts 0.5 s and each particle another 0.5 s: at 0.4 s it still emits, at 0.6 s only
  // particles remain, and at 1.2 s the last ones, born by 0.5 s, are gone.
  Seconds(0.4);
  EXPECT_TRUE(burst->isEmitting());
  Seconds(0.2);
  EXPECT_FALSE(burst->isEmitting());
  EXPECT_TRUE(burst->isPlaying());  // its last particles are still out
  Seconds(0.6);
  EXPECT_TRUE(burst->isStopped());
  EXPECT_EQ(burst->particleCount(), 0);
}

TEST_F(ParticlesTest, DrawsBillboardsInStartAndLifetimeColours) {
  ParticleSystem* fx = Make("fx");
  fx->emission.rateOverTime = 0;
  fx->main.startColor = Color(1, 1, 1, 0.5f);
  fx->colorOverLifetime.enabled = true;
  fx->colorOverLifetime.color = Gradient::TwoColor(Color::white(), Color::red());
  fx->Emit(3);
  Seconds(0.5);
  ViewInfo view;  // a camera at the origin looking along +z
  view.cull = false;
  std::vector<DrawCall> draws;
  fx->CollectDraws(view, draws);
  ASSERT_EQ(draws.size(), 1u);
  const Mesh& m = *draws[0].mesh;
  // Three particles make three quads of 4 vertices and 2 triangles each.
  EXPECT_EQ(m.vertexCount(), 12);
  EXPECT_EQ(m.triangleCount(), 6);
  const Color c = m.colors()[0];
  // The start colour is multiplied by the gradient. Half-way from white to red, green is 0.5,
  // while alpha stays at 1 * 0.5.
  EXPECT_NEAR(c.r, 1, 1e-4f);
  EXPECT_NEAR(c.g, 0.5f, 0.06f);  // half-way through its life
  EXPECT_NEAR(c.a, 0.5f, 1e-4f);
  // Each quad faces the camera: its corners differ in x and y only.
  EXPECT_NEAR(m.vertices()[0].z, m.vertices()[2].z, 1e-5f);
}

}  // namespace
}  // namespace eng::test
