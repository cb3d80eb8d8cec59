// One simulated second of a fight between two 40-part trucks (8 x 5 parts each: wheels under the
// bottom row, cannons along the roof, the body inside), from the fight start on, the player's
// truck driven at the enemy's: 60 frames of the whole game (game logic, 50 physics steps,
// contacts) against bare Bullet stepping the same bodies, welds, ground and solver settings for
// the same second, the physics bound. "vs_bare" is the ratio of the two; "realtime_x" how many
// times faster than real time the fight runs headless.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "bench/HeadlessGame.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Joint.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/GameSetup.hpp"
#include "opponents/EnemyManager.hpp"
#include "truck/PlayerManager.hpp"

namespace {

constexpr float kStep = 0.02f;
constexpr int kCols = 8;
constexpr int kRows = 5;
constexpr int kSimulatedSeconds = 5;

using T = GameItemTypeEnum;

// Wheels under both ends and the middle, cannons on every other roof cell, the body inside.
T PartAt(int c, int r) {
  if (r == 0) return (c == 0 || c == 2 || c == 5 || c == 7) ? T::Wheel : T::Block;
  if (r == kRows - 1) return c % 2 == 0 ? T::Gun : T::Block;
  if (r == 2 && c == 4) return T::Body;
  return T::Block;
}

using benchgame::HeadlessWorld;

// The player's build on the larger grid, column by column.
Vornik::JsonData SavedGame() {
  Vornik::JsonData saved;
  // The larger grid opens at level 20.
  saved.CurrentLevelData = Vornik::LevelData(20, 20, 1);
  saved.GridSize = GridSizeData(true);
  saved.GridSize.Width = 10;
  saved.GridSize.Height = 8;
  saved.GridData = GameItemsGridData(true);
  for (int c = 0; c < kCols; ++c)
    for (int r = 0; r < kRows; ++r) {
      GridItemData entry;
      entry.ItemType = PartAt(c, r);
      entry.GridPoint = eng::Vector3(c + 0.5f, r + 0.5f, 0);
      saved.GridData.Data.push_back(entry);
    }
  return saved;
}

// The same truck facing left: the body towards the right, the cannons pointing at the player.
EnemyData EnemyRecord() {
  EnemyData record;
  record.ID = 900;
  record.EnemyName = "Benchmark";
  for (int c = 0; c < kCols; ++c)
    for (int r = 0; r < kRows; ++r) {
      EnemyGameItemData entry;
      entry.ItemType = PartAt(kCols - 1 - c, r);
      entry.GridPoint = eng::Vector3(c + 0.5f, r + 0.5f, 0);
      record.PrefabData.EnemyGameItems.push_back(entry);
    }
  return record;
}

// ---------------------------------------------------------------- Bullet alone

// The bodies, welds and static boxes of a World, copied into a bare Bullet world with the same
// gravity, layers and weld settings.
class BareCopy {
 public:
  explicit BareCopy(eng::World& world) {
    const eng::PhysicsWorld& physics = eng::PhysicsWorld::For(world);
    world_.setGravity(Bt(eng::Physics::gravity()));
    world_.getSolverInfo().m_numIterations = eng::Physics::defaultSolverIterations();
    std::map<const eng::Rigidbody*, btRigidBody*> copies;
    for (eng::BoxCollider* box : world.FindObjectsOfType<eng::BoxCollider>()) {
      if (!box->enabled() || box->isTrigger()) continue;
      const eng::Rigidbody* rb = box->attachedRigidbody();
      if (rb && copies.count(rb)) continue;  // one shape a body: its first box
      eng::Transform& t = rb ? rb->gameObject()->transform() : box->gameObject()->transform();
      const eng::Vector3 s = t.lossyScale();
      const eng::Vector3 half = eng::Vector3(box->size().x * s.x, box->size().y * s.y, box->size().z * s.z) * 0.5f;
      auto shape = std::make_unique<btBoxShape>(btVector3(std::abs(half.x), std::abs(half.y), std::abs(half.z)));
      const bool dynamic = rb && !rb->isKinematic();
      const float mass = dynamic ? rb->mass() : 0;
      btVector3 inertia(0, 0, 0);
      if (mass > 0) shape->calculateLocalInertia(mass, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
      info.m_startWorldTransform = btTransform(BtQ(t.rotation()), Bt(t.TransformPoint(box->center())));
      auto body = std::make_unique<btRigidBody>(info);
      if (rb) {
        const auto c = rb->constraints();
        auto free = [c](eng::RigidbodyConstraints f) { return (c & f) == eng::RigidbodyConstraints::None ? 1.0f : 0.0f; };
        body->setLinearFactor(btVector3(free(eng::RigidbodyConstraints::FreezePositionX),
                                        free(eng::RigidbodyConstraints::FreezePositionY),
                                        free(eng::RigidbodyConstraints::FreezePositionZ)));
        body->setAngularFactor(btVector3(free(eng::RigidbodyConstraints::FreezeRotationX),
                                         free(eng::RigidbodyConstraints::FreezeRotationY),
                                         free(eng::RigidbodyConstraints::FreezeRotationZ)));
      }
      const int layer = box->gameObject()->layer();
      world_.addRigidBody(body.get(), 1 << layer, static_cast<int>(physics.layerMatrix().Row(layer)));
      if (rb) copies[rb] = body.get();
      shapes_.push_back(std::move(shape));
      bodies_.push_back(std::move(body));
    }
    for (eng::FixedJoint* joint : world.FindObjectsOfType<eng::FixedJoint>()) {
      auto a = copies.find(joint->ownBody());
      auto b = copies.find(joint->connectedBody());
      if (a == copies.end() || b == copies.end()) continue;
      const btTransform frameB = b->second->getWorldTransform().inverse() * a->second->getWorldTransform();
      auto weld = std::make_unique<btFixedConstraint>(*a->second, *b->second, btTransform::getIdentity(), frameB);
      weld->setOverrideNumSolverIterations(physics.weldSolverIterations());
      for (int axis = 0; axis < 6; ++axis) weld->setParam(BT_CONSTRAINT_STOP_ERP, physics.weldStopErp(), axis);
      world_.addConstraint(weld.get(), true);
      welds_.push_back(std::move(weld));
    }
  }
  void Second() {
    for (int i = 0; i < 50; ++i) world_.stepSimulation(kStep, 0, kStep);
  }
  size_t bodies() const { return bodies_.size(); }
  size_t welds() const { return welds_.size(); }

 private:
  static btVector3 Bt(eng::Vector3 v) { return btVector3(v.x, v.y, v.z); }
  static btQuaternion BtQ(eng::Quaternion q) { return btQuaternion(q.x, q.y, q.z, q.w); }
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btTypedConstraint>> welds_;
};

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_FightTwo40PartTrucks(benchmark::State& state) {
  const benchgame::HeadlessRun run("fight", SavedGame());
  HeadlessWorld game;
  Vornik::RegisterGame(game.world, {true});
  for (int i = 0; i < 240; ++i) game.Frame();  // loading scene, switch, start routine, fade-in
  auto* gm = Vornik::GameManager::Instance();
  if (game.world.GetActiveScene().name != Vornik::kGameSceneName || !gm) {
    state.SkipWithError("the game scene did not start");
    return;
  }
  Vornik::QV::Manager::EnemyManager::CreateOrEnableBattleQuestEnemy(EnemyRecord());
  gm->FightButtonClicked();
  for (int i = 0; i < 150 && !gm->IsFightLive(); ++i) game.Frame();
  for (int i = 0; i < 70; ++i) game.Frame();  // the first frame's switch to physics and the fade-in
  if (!gm->IsFightLive()) {
    state.SkipWithError("the fight did not start");
    return;
  }
  BareCopy bare(game.world);
  // The player holds the joystick towards the enemy for the whole run.
  eng::InputEvent down;
  down.kind = eng::InputEvent::Kind::FingerDown;
  down.id = 1;
  down.position = eng::Vector2(540, 450);
  eng::Input::PushEvent(down);
  game.Frame();
  eng::InputEvent move = down;
  move.kind = eng::InputEvent::Kind::FingerMove;
  move.position = eng::Vector2(800, 450);
  eng::Input::PushEvent(move);

  double gameSeconds = 0, bareSeconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 60; ++i) game.Frame();
    const double g = Seconds(start);
    start = std::chrono::steady_clock::now();
    bare.Second();
    const double b = Seconds(start);
    gameSeconds += g;
    bareSeconds += b;
    state.SetIterationTime(g);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["game_ms"] = gameSeconds / n * 1e3;
  state.counters["bare_ms"] = bareSeconds / n * 1e3;
  state.counters["vs_bare"] = gameSeconds / bareSeconds;
  state.counters["realtime_x"] = n / gameSeconds;
  state.counters["bodies"] = static_cast<double>(bare.bodies());
  state.counters["welds"] = static_cast<double>(bare.welds());
  state.counters["player_parts"] = static_cast<double>(Vornik::QV::Manager::PlayerManager::PlayerItems().size());
  state.counters["enemy_parts"] = static_cast<double>(Vornik::QV::Manager::EnemyManager::EnemyItems().size());
}
BENCHMARK(BM_FightTwo40PartTrucks)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kSimulatedSeconds);

}  // namespace
