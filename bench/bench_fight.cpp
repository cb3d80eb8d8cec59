// One simulated second of a fight between two 40-part trucks (8 x 5 parts each: wheels under the
// bottom row, cannons along the roof, the body inside), from the fight start on, the player's
// truck driven at the enemy's: 60 frames of the whole game (game logic, 50 physics steps,
// contacts) against bare Bullet stepping a copy of the same bodies, welds, ground and solver
// settings, taken from the game's world just before, for the same second: the physics bound. A
// part's death slows the fight down, and the physics step with it; the copy then steps the game's
// shorter step, as many times a second ("game_steps" and "bare_steps" per simulated second).
// "vs_bare" is the ratio of the two; "realtime_x" how many times faster than real time the fight
// runs headless; "game_ms" and "bare_ms" the two times per simulated second. The game's second
// includes the part and truck boxes, the truck shapes, the upright stabilisers, the truck pushes
// and the fight camera; "pushes" counts the pushes made, "on_ground" the truck shapes touching the
// ground at the end.
//
// The debris burst: 20 props at once in the cannon-only fight against a second without them
// ("vs_none").
//
// The guns and saws: the same fight with an artillery gun, a shotgun, a rocket launcher and a
// minigun on each roof in place of the cannons and both saws in front, against as many seconds of
// the cannon-only fight in the same run ("vs_cannon").
//
// The traps: the cannon-only fight on a stage holding every trap kind under both trucks (ice, mud,
// a spike pit, a spring and a sky rocket under each, placed in build mode as a level's traps
// are), from the fight start for as long as each rocket takes to blow up once, against as many
// seconds of the same fight without traps in the same run ("vs_none"). Every part outlasts both
// fights and both draw the same random numbers, so they differ only by what the traps do; each
// runs three times in turns and the quickest runs are compared. The counters say how often the
// rockets blew up and how many part colliders their blasts struck.
//
// The beams and flames: the same fight with a laser, a tesla gun, a flamethrower and a hammer on
// each roof in place of the cannons and a blazer and a long saw in front, against as many seconds
// of the cannon-only fight in the same run ("vs_cannon").
//
// The bounds pass: one frame's box check of 40 parts standing still (one comparison each) and of
// 40 parts that moved (each box recomputed from its origin and corners), per part.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "bench/HeadlessGame.hpp"
#include "engine/core/Random.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/GameSetup.hpp"
#include "opponents/EnemyManager.hpp"
#include "opponents/NuclearRocket.hpp"
#include "opponents/TrapManager.hpp"
#include "opponents/TrapTemplates.hpp"
#include "screens/effects/EffectTemplates.hpp"
#include "screens/effects/PropItem.hpp"
#include "screens/effects/PropsManager.hpp"
#include "truck/driving/BoundShape.hpp"
#include "truck/camera/CameraManager.hpp"
#include "truck/driving/CollisionManager.hpp"
#include "truck/parts/GameItemClasses.hpp"
#include "truck/parts/PartTemplates.hpp"
#include "truck/driving/PlayerManager.hpp"
#include "truck/driving/TruckManager.hpp"
#include "truck/driving/TruckShapeManager.hpp"
#include "weapons/Missile.hpp"
#include "weapons/WeaponContract.hpp"
#include "weapons/rocket/RocketMissile.hpp"

namespace {

constexpr int kStepsPerSecond = 50;
constexpr int kCols = 8;
constexpr int kRows = 5;
constexpr int kSimulatedSeconds = 5;
// The guns' fight runs longer: the artillery's first volley comes some seconds in, later still
// when parts' deaths slow the fight down.
constexpr int kGunsSeconds = 10;
// The traps' fight: long enough for each rocket's first blast, which comes 11.5 to 21.5 s after
// the traps are placed, some seconds before the fight starts.
constexpr int kTrapSeconds = 15;
// The tesla's first strike comes more than 5 s in.
constexpr int kBeamsSeconds = 10;

using T = GameItemTypeEnum;

// What stands on the roof and at the front: the cannons everywhere, or, on the roof, an artillery
// gun, a shotgun, a rocket launcher and a minigun in the cannons' cells and both saws in front, or
// a laser and a tesla gun there and a blazer, a long saw, a flamethrower and a hammer in front:
// the flame and the hammer's head reach no further than the cell before them, so in a roof cell
// behind a block they would never touch the enemy.
enum class Loadout { Cannons, GunsAndSaws, BeamsAndFlames };

// Wheels under both ends and the middle, weapons on every other roof cell, the body inside. The
// front is the right-hand column of a truck facing right.
T PartAt(Loadout loadout, int c, int r) {
  if (r == 0) return (c == 0 || c == 2 || c == 5 || c == 7) ? T::Wheel : T::Block;
  if (c == kCols - 1 && loadout == Loadout::BeamsAndFlames) {
    constexpr T kBeamsFront[] = {T::Wheel, T::Blazer, T::LongCircularSaw, T::FireGun, T::Hammer};
    return kBeamsFront[r];
  }
  if (r == kRows - 1) {
    if (c % 2 != 0) return T::Block;
    if (loadout == Loadout::Cannons) return T::Gun;
    constexpr T kGunsRoof[] = {T::ArtilleryGun, T::Shotgun, T::Rocket, T::MiniGun};
    constexpr T kBeamsRoof[] = {T::Laser, T::TeslaGun, T::Block, T::Block};
    return loadout == Loadout::GunsAndSaws ? kGunsRoof[c / 2] : kBeamsRoof[c / 2];
  }
  if (c == kCols - 1 && r == 1 && loadout == Loadout::GunsAndSaws) return T::ShortCircularSaw;
  if (c == kCols - 1 && r == 2 && loadout == Loadout::GunsAndSaws) return T::LongCircularSaw;
  if (r == 2 && c == 4) return T::Body;
  return T::Block;
}

using benchgame::HeadlessWorld;

// The player's build on the larger grid, column by column.
Vornik::JsonData SavedGame(Loadout loadout) {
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
      entry.ItemType = PartAt(loadout, c, r);
      entry.GridPoint = eng::Vector3(c + 0.5f, r + 0.5f, 0);
      saved.GridData.Data.push_back(entry);
    }
  return saved;
}

// The same truck facing left: the body towards the right, the weapons pointing at the player.
EnemyData EnemyRecord(Loadout loadout) {
  EnemyData record;
  record.ID = 900;
  record.EnemyName = "Benchmark";
  for (int c = 0; c < kCols; ++c)
    for (int r = 0; r < kRows; ++r) {
      EnemyGameItemData entry;
      entry.ItemType = PartAt(loadout, kCols - 1 - c, r);
      entry.GridPoint = eng::Vector3(c + 0.5f, r + 0.5f, 0);
      record.PrefabData.EnemyGameItems.push_back(entry);
    }
  return record;
}

// Processor time this thread has used, in seconds.
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// A fight of the two trucks of a loadout from its start on, with everything the game scene runs,
// the player holding the joystick towards the enemy throughout.
class LiveFight {
 public:
  // beforeFight runs in build mode, once the game scene stands, just before Fight is pressed.
  explicit LiveFight(Loadout loadout, const std::function<void()>& beforeFight = {}) : run_("fight", SavedGame(loadout)) {
    Vornik::RegisterGame(game.world, {true});
    for (int i = 0; i < 240; ++i) game.Frame();  // loading scene, switch, start routine, fade-in
    auto* gm = Vornik::GameManager::Instance();
    if (game.world.GetActiveScene().name != Vornik::kGameSceneName || !gm) {
      error_ = "the game scene did not start";
      return;
    }
    Vornik::QV::Manager::EnemyManager::CreateOrEnableBattleQuestEnemy(EnemyRecord(loadout));
    if (beforeFight) beforeFight();
    gm->FightButtonClicked();
    for (int i = 0; i < 150 && !gm->IsFightLive(); ++i) game.Frame();
    for (int i = 0; i < 70; ++i) game.Frame();  // the first frame's switch to physics and the fade-in
    if (!gm->IsFightLive()) {
      error_ = "the fight did not start";
      return;
    }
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
  }
  // Why the fight could not start, or none.
  const char* error() const { return error_; }
  // One simulated second: 60 frames; its wall time in seconds.
  double Second(const std::function<void()>& afterFrame = {}) {
    double spent = 0;
    for (int i = 0; i < 60; ++i) {
      const auto start = std::chrono::steady_clock::now();
      game.Frame();
      spent += Seconds(start);
      if (afterFrame) afterFrame();
    }
    return spent;
  }

 private:
  const benchgame::HeadlessRun run_;  // the data folder outlives the game that reads it

 public:
  HeadlessWorld game;

 private:
  const char* error_ = nullptr;
};

// ---------------------------------------------------------------- Bullet alone

// The solid bodies, statics and welds of a World's Bullet world as they stand now (poses,
// velocities, sleep state), copied into a bare Bullet world with the same shapes (shared, so a
// body made of several solids keeps all of them), masses, inertia, factors, materials, layer
// filters, weld frames and settings, and solver settings. Gravity is Bullet's own here; the game
// adds it per body with its other forces. The game's world must not change while the copy lives:
// the shapes are the game's.
class BareCopy {
 public:
  explicit BareCopy(eng::World& world) {
    btDiscreteDynamicsWorld& game = eng::PhysicsWorld::For(world).bullet();
    world_.getSolverInfo() = game.getSolverInfo();
    world_.setForceUpdateAllAabbs(game.getForceUpdateAllAabbs());
    world_.setGravity(Bt(eng::Physics::gravity()));
    std::map<const btCollisionObject*, btRigidBody*> copies;
    const btCollisionObjectArray& objects = game.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
      const btCollisionObject* o = objects[i];
      if (!o->hasContactResponse() || !o->getBroadphaseHandle()) continue;  // triggers: the game's own
      const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
      const btRigidBody* rb = btRigidBody::upcast(o);
      if (!rb) {
        auto copy = std::make_unique<btCollisionObject>();
        copy->setCollisionShape(const_cast<btCollisionShape*>(o->getCollisionShape()));
        CopyObject(*o, *copy);
        world_.addCollisionObject(copy.get(), proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask);
        statics_.push_back(std::move(copy));
        continue;
      }
      const btScalar mass = rb->getInvMass() > 0 ? 1 / rb->getInvMass() : 0;
      btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, const_cast<btCollisionShape*>(rb->getCollisionShape()),
                                                    rb->getLocalInertia());
      auto body = std::make_unique<btRigidBody>(info);
      CopyObject(*rb, *body);
      body->setLinearFactor(rb->getLinearFactor());
      body->setAngularFactor(rb->getAngularFactor());
      body->setDamping(rb->getLinearDamping(), rb->getAngularDamping());
      body->setSleepingThresholds(rb->getLinearSleepingThreshold(), rb->getAngularSleepingThreshold());
      world_.addRigidBody(body.get(), proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask);
      // addRigidBody gives the world's gravity and wakes the body: the snapshot's state again
      body->setLinearVelocity(rb->getLinearVelocity());
      body->setAngularVelocity(rb->getAngularVelocity());
      body->forceActivationState(rb->getActivationState());
      body->setDeactivationTime(rb->getDeactivationTime());
      body->updateInertiaTensor();
      copies[rb] = body.get();
      bodies_.push_back(std::move(body));
    }
    for (int i = 0; i < game.getNumConstraints(); ++i) {
      auto* weld = dynamic_cast<btFixedConstraint*>(game.getConstraint(i));
      if (!weld || !weld->isEnabled()) continue;
      auto a = copies.find(&weld->getRigidBodyA());
      auto b = copies.find(&weld->getRigidBodyB());
      if (a == copies.end() || b == copies.end()) continue;
      auto copy = std::make_unique<btFixedConstraint>(*a->second, *b->second, weld->getFrameOffsetA(), weld->getFrameOffsetB());
      copy->setOverrideNumSolverIterations(weld->getOverrideNumSolverIterations());
      for (int axis = 0; axis < 6; ++axis)
        copy->setParam(BT_CONSTRAINT_STOP_ERP, weld->getParam(BT_CONSTRAINT_STOP_ERP, axis), axis);
      copy->setJointFeedback(&feedback_.emplace_back());  // the game reads the weld forces for breaks
      bool linkedDoNotCollide = false;
      for (int r = 0; r < weld->getRigidBodyA().getNumConstraintRefs(); ++r)
        linkedDoNotCollide = linkedDoNotCollide || weld->getRigidBodyA().getConstraintRef(r) == weld;
      world_.addConstraint(copy.get(), linkedDoNotCollide);
      welds_.push_back(std::move(copy));
    }
  }
  ~BareCopy() {
    for (auto& w : welds_) world_.removeConstraint(w.get());
    for (auto& b : bodies_) world_.removeRigidBody(b.get());
    for (auto& s : statics_) world_.removeCollisionObject(s.get());
  }
  BareCopy(const BareCopy&) = delete;
  BareCopy& operator=(const BareCopy&) = delete;
  // The steps the game takes in one real second: 50 of its physics step, which follows the time
  // scale (0.001 s at the slow motion's floor).
  void Second(float step) {
    for (int i = 0; i < kStepsPerSecond; ++i) {
      for (btJointFeedback& f : feedback_) f = btJointFeedback();
      world_.stepSimulation(step, 0, step);
    }
  }
  size_t bodies() const { return bodies_.size(); }
  size_t welds() const { return welds_.size(); }

 private:
  static btVector3 Bt(eng::Vector3 v) { return btVector3(v.x, v.y, v.z); }
  static void CopyObject(const btCollisionObject& from, btCollisionObject& to) {
    to.setWorldTransform(from.getWorldTransform());
    to.setInterpolationWorldTransform(from.getInterpolationWorldTransform());
    to.setCollisionFlags(from.getCollisionFlags());  // with the game's material hook, as there
    to.setFriction(from.getFriction());
    to.setRestitution(from.getRestitution());
    to.setRollingFriction(from.getRollingFriction());
    to.setCcdMotionThreshold(from.getCcdMotionThreshold());
    to.setCcdSweptSphereRadius(from.getCcdSweptSphereRadius());
    to.forceActivationState(from.getActivationState());
  }
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  std::vector<std::unique_ptr<btCollisionObject>> statics_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btTypedConstraint>> welds_;
  std::deque<btJointFeedback> feedback_;
};

void BM_FightTwo40PartTrucks(benchmark::State& state) {
  LiveFight fight(Loadout::Cannons);
  if (fight.error()) {
    state.SkipWithError(fight.error());
    return;
  }
  HeadlessWorld& game = fight.game;

  // Everything of the truck physics and the camera runs in the timed seconds.
  const auto* playerRecord = Vornik::QV::Truck::TruckManager::OfSide(PlayerType::Player);
  auto* playerSeat = dynamic_cast<Vornik::QV::GameItems::Seat*>(playerRecord ? playerRecord->GetBody() : nullptr);
  const auto* cameras = Vornik::QV::Manager::CameraManager::Instance();
  if (!TruckShapeManager::GetPlayerTruckShape() || !TruckShapeManager::GetEnemyTruckShape() || !playerSeat ||
      !playerSeat->GetTruckStabilizator() || !CollisionManager::Instance() || !cameras || !cameras->targetA ||
      !cameras->targetB) {
    state.SkipWithError("the truck shapes, stabilisers, pushes or fight camera are missing");
    return;
  }
  int pushes = 0;
  bool wasImpact = CollisionManager::IsImpact();
  auto frame = [&] {
    game.Frame();
    const bool impact = CollisionManager::IsImpact();
    if (impact && !wasImpact) ++pushes;
    wasImpact = impact;
  };

  // Each simulated second: bare Bullet from the game's state of now, then the game from the same
  // state (the game waits meanwhile, so the shapes the copy shares stay as they are).
  // A part's death slows the fight down: both sides then step the game's shorter physics step, as
  // many times a real second.
  double gameSeconds = 0, bareSeconds = 0;
  size_t bodies = 0, welds = 0;
  long long gameSteps = 0, bareSteps = 0;
  for (auto _ : state) {
    double b = 0;
    {
      BareCopy bare(game.world);
      bodies = bare.bodies();
      welds = bare.welds();
      const auto start = std::chrono::steady_clock::now();
      bare.Second(game.world.time().fixedDeltaTime);
      b = Seconds(start);
      bareSteps += kStepsPerSecond;
    }
    const long long stepsBefore = game.world.time().fixedStepCount;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 60; ++i) frame();
    const double g = Seconds(start);
    gameSteps += game.world.time().fixedStepCount - stepsBefore;
    gameSeconds += g;
    bareSeconds += b;
    state.SetIterationTime(g);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["game_ms"] = gameSeconds / n * 1e3;
  state.counters["bare_ms"] = bareSeconds / n * 1e3;
  state.counters["vs_bare"] = gameSeconds / bareSeconds;
  state.counters["realtime_x"] = n / gameSeconds;
  state.counters["bodies"] = static_cast<double>(bodies);
  state.counters["welds"] = static_cast<double>(welds);
  state.counters["player_parts"] = static_cast<double>(Vornik::QV::Manager::PlayerManager::PlayerItems().size());
  state.counters["enemy_parts"] = static_cast<double>(Vornik::QV::Manager::EnemyManager::EnemyItems().size());
  state.counters["pushes"] = pushes;
  state.counters["game_steps"] = static_cast<double>(gameSteps) / n;
  state.counters["bare_steps"] = static_cast<double>(bareSteps) / n;
  state.counters["on_ground"] = (TruckShapeManager::GetPlayerTruckShape()->IsOnGround ? 1 : 0) +
                                (TruckShapeManager::GetEnemyTruckShape()->IsOnGround ? 1 : 0);
}
BENCHMARK(BM_FightTwo40PartTrucks)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kSimulatedSeconds);

// The wall time of that many simulated seconds of the cannon-only fight from its start; a negative
// time, with the state skipped, when the fight could not start.
double CannonSeconds(benchmark::State& state, int seconds) {
  LiveFight cannons(Loadout::Cannons);
  if (cannons.error()) {
    state.SkipWithError(cannons.error());
    return -1;
  }
  double spent = 0;
  for (int i = 0; i < seconds; ++i) spent += cannons.Second();
  return spent;
}

// Times the loadout's fight a simulated second an iteration and writes what every loadout against
// the cannons reports: "game_ms", "cannon_ms", "vs_cannon" and "realtime_x". afterFrame runs
// after each frame, outside the timing.
void TimeAgainstCannons(benchmark::State& state, LiveFight& fight, double cannonSeconds, int seconds,
                        const std::function<void()>& afterFrame = {}) {
  double spent = 0;
  for (auto _ : state) {
    const double g = fight.Second(afterFrame);
    spent += g;
    state.SetIterationTime(g);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["game_ms"] = spent / n * 1e3;
  state.counters["cannon_ms"] = cannonSeconds / seconds * 1e3;
  state.counters["vs_cannon"] = (spent / n) / (cannonSeconds / seconds);
  state.counters["realtime_x"] = n / spent;
}

// The same trucks with the guns and saws on them, and as many seconds of the cannon-only trucks
// before, in the same run: "vs_cannon" is the loadout's time over the cannons' time. From the fight
// start it counts the shells, pellets and rockets launched, the minigun's damage ticks and the
// saws' damage slices, both sides together.
void BM_FightGunsAndSaws(benchmark::State& state) {
  const double cannonSeconds = CannonSeconds(state, kGunsSeconds);
  if (cannonSeconds < 0) return;
  LiveFight fight(Loadout::GunsAndSaws);
  if (fight.error()) {
    state.SkipWithError(fight.error());
    return;
  }
  std::map<std::string, int> launches, hits;
  const eng::ListenerId listening = Vornik::QV::Weapon::DamageEntries().AddListener(
      [&hits](const GameItem&, const std::string& cause, float) { ++hits[cause]; });
  std::set<const void*> flying;
  // A projectile counts once per launch: when it is seen flying and was not the frame before.
  auto countLaunches = [&] {
    std::set<const void*> now;
    auto seen = [&](const void* projectile, const std::string& cause) {
      now.insert(projectile);
      if (!flying.count(projectile)) ++launches[cause];
    };
    for (const Missile* m : fight.game.world.FindObjectsOfType<Missile>())
      if (m->IsFlying()) seen(m, m->attacker().cause);
    for (const RocketMissile* r : fight.game.world.FindObjectsOfType<RocketMissile>())
      if (r->IsMissileFire) seen(r, "Rocket");
    flying = std::move(now);
  };
  TimeAgainstCannons(state, fight, cannonSeconds, kGunsSeconds, countLaunches);
  Vornik::QV::Weapon::DamageEntries().RemoveListener(listening);
  state.counters["artillery_missiles"] = launches["ArtilleryGun"];
  state.counters["pellets"] = launches["Shotgun"];
  state.counters["rockets"] = launches["Rocket"];
  state.counters["minigun_ticks"] = hits["MiniGun"];
  state.counters["saw_slices"] = hits["ShortCircularSaw"] + hits["LongCircularSaw"];
}
BENCHMARK(BM_FightGunsAndSaws)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kGunsSeconds);

// Every part of both trucks outlasts the run: nothing dies, nothing slows the fight down.
void Unbreakable() {
  for (const auto* items : {&Vornik::QV::Manager::PlayerManager::PlayerItems(), &Vornik::QV::Manager::EnemyManager::EnemyItems()})
    for (const auto& part : *items)
      if (part) part->Health = 1e9f;
}

// Where the traps stand, from the stage's middle: under the player's truck (its parts from x -7.5
// to -0.5 at the fight's start) and the enemy's (3.4 to 10.5), the spike pits where the trucks,
// driving at each other, meet.
struct TrapAt {
  TrapEnumType type;
  float x;
};
constexpr TrapAt kTrapsUnderTrucks[] = {
    {TrapEnumType::Ice, -6.0f},  {TrapEnumType::Spring, -3.8f}, {TrapEnumType::Mud, -1.7f},
    {TrapEnumType::Spike, 0.8f}, {TrapEnumType::Rocket, -4.0f}, {TrapEnumType::Ice, 9.0f},
    {TrapEnumType::Spring, 6.8f}, {TrapEnumType::Mud, 4.6f},    {TrapEnumType::Spike, 2.2f},
    {TrapEnumType::Rocket, 7.0f}};

// The traps above under the trap holder.
bool PlaceTraps(eng::World& world) {
  const TrapManager* traps = TrapManager::Instance();
  eng::Object* holder = traps ? traps->TrapHolder.Get() : nullptr;
  if (!holder) return false;
  for (const TrapAt& at : kTrapsUnderTrucks) {
    eng::Object* trap = world.Instantiate(TrapTemplates::TemplateName(at.type, 0), &holder->transform());
    if (!trap) return false;
    trap->transform().SetLocalPosition(eng::Vector3(at.x, 0, 0));
  }
  return true;
}

// One whole fight of kTrapSeconds, with or without the traps, every part unbreakable: its wall
// and thread seconds. perStep runs after every frame, outside the timing.
constexpr uint64_t kTrapFightSeed = 5;
struct TimedFight {
  double wall = -1;  // none when the fight could not start
  double cpu = 0;
  const char* error = nullptr;
};
TimedFight TrapsFight(bool withTraps, const std::function<void(LiveFight&)>& started = {},
                      const std::function<void()>& perStep = {}) {
  TimedFight timed;
  // The same draws every time, so a fight's runs differ only by the machine.
  eng::Random::InitState(kTrapFightSeed);
  bool placed = !withTraps;
  LiveFight fight(Loadout::Cannons, [&] {
    if (withTraps) placed = PlaceTraps(eng::World::Current());
  });
  if (fight.error() || !placed) {
    timed.error = fight.error() ? fight.error() : "the traps could not be placed";
    return timed;
  }
  const eng::Object* holder = TrapManager::Instance() ? TrapManager::Instance()->TrapHolder.Get() : nullptr;
  if (withTraps && (!holder || !holder->activeInHierarchy())) {
    timed.error = "the stage hides its traps in this fight";
    return timed;
  }
  Unbreakable();
  if (started) started(fight);
  timed.wall = 0;
  const double cpu = ThreadCpuSeconds();
  for (int i = 0; i < kTrapSeconds; ++i) timed.wall += fight.Second(perStep);
  timed.cpu = ThreadCpuSeconds() - cpu;
  return timed;
}

// Each fight runs three times, in turns, and the quickest run of each is compared: a run's time on a
// shared machine drifts by more than the traps cost.
void BM_FightAmongTraps(benchmark::State& state) {
  int struck = 0, blasts = 0;
  // The rockets are looked up once: a search of the world every step would cost the trap fight
  // more than the rockets do.
  struct Watched {
    eng::Handle<NuclearRocket> rocket;
    bool exploded = false;
  };
  std::vector<Watched> rockets;
  auto watch = [&rockets](LiveFight& fight) {
    rockets.clear();
    for (NuclearRocket* r : fight.game.world.FindObjectsOfType<NuclearRocket>())
      rockets.push_back({eng::Handle<NuclearRocket>(r)});
  };
  auto countBlasts = [&] {
    for (Watched& w : rockets) {
      const NuclearRocket* r = w.rocket.Get();
      const bool exploded = r && r->isRocketExploded;
      if (exploded && !w.exploded) ++blasts;
      w.exploded = exploded;
    }
  };
  const eng::ListenerId listening = Vornik::QV::Weapon::DamageEntries().AddListener(
      [&struck](const GameItem&, const std::string& cause, float) { struck += cause == NuclearRocket::kDamageCause; });
  TimedFight none, traps;
  for (int round = 0; round < 3; ++round) {
    const TimedFight plain = TrapsFight(false);
    struck = blasts = 0;  // the counters are the last trap fight's
    const TimedFight trapped = TrapsFight(true, watch, countBlasts);
    rockets.clear();
    for (const TimedFight* f : {&plain, &trapped})
      if (f->error) {
        Vornik::QV::Weapon::DamageEntries().RemoveListener(listening);
        state.SkipWithError(f->error);
        return;
      }
    if (none.wall < 0 || plain.wall < none.wall) none = plain;
    if (traps.wall < 0 || trapped.wall < traps.wall) traps = trapped;
  }
  Vornik::QV::Weapon::DamageEntries().RemoveListener(listening);
  for (auto _ : state) state.SetIterationTime(traps.wall / kTrapSeconds);
  state.counters["traps_ms"] = traps.wall / kTrapSeconds * 1e3;
  state.counters["none_ms"] = none.wall / kTrapSeconds * 1e3;
  state.counters["vs_none"] = traps.wall / none.wall;
  // The same on the thread's own processor time, which other work on the machine leaves alone.
  state.counters["vs_none_cpu"] = traps.cpu / none.cpu;
  state.counters["traps"] = static_cast<double>(std::size(kTrapsUnderTrucks));
  state.counters["rocket_blasts"] = blasts;
  state.counters["parts_struck"] = struck;
}
BENCHMARK(BM_FightAmongTraps)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kTrapSeconds);
// The same trucks with the beams and flames on them, and as many seconds of the cannon-only trucks
// before, in the same run: "vs_cannon" is the loadout's time over the cannons' time. From the fight
// start it counts the damage entries of each weapon, both sides together: the laser's ticks, the
// tesla's strikes, the blazer's and the flame's slices and the hammer's hits.
void BM_FightBeamsAndFlames(benchmark::State& state) {
  const double cannonSeconds = CannonSeconds(state, kBeamsSeconds);
  if (cannonSeconds < 0) return;
  LiveFight fight(Loadout::BeamsAndFlames);
  if (fight.error()) {
    state.SkipWithError(fight.error());
    return;
  }
  std::map<std::string, int> hits;
  const eng::ListenerId listening = Vornik::QV::Weapon::DamageEntries().AddListener(
      [&hits](const GameItem&, const std::string& cause, float) { ++hits[cause]; });
  TimeAgainstCannons(state, fight, cannonSeconds, kBeamsSeconds);
  Vornik::QV::Weapon::DamageEntries().RemoveListener(listening);
  state.counters["beam_ticks"] = hits["Laser"];
  state.counters["tesla_strikes"] = hits["TeslaGun"];
  state.counters["blazer_slices"] = hits["Blazer"];
  state.counters["flame_slices"] = hits["FireGun"];
  state.counters["hammer_hits"] = hits["Hammer"];
}
BENCHMARK(BM_FightBeamsAndFlames)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kBeamsSeconds);

// A burst of 20 debris props in the cannon-only fight against a second of the same fight without
// one: "vs_none" is the burst's second over the plain second just before it. The props are asked
// for at once between the trucks (the spawner spreads them over 0.38 s) and have gone before the
// next pair; every part is made to outlast the run.
void BM_FightDebrisBurst20Props(benchmark::State& state) {
  LiveFight fight(Loadout::Cannons);
  if (fight.error()) {
    state.SkipWithError(fight.error());
    return;
  }
  // No part dies of the fight itself, so the burst's are the only props and nothing slows down.
  Unbreakable();
  const std::string debris = Vornik::Props::DebrisTemplateName(T::Block);
  double noneSeconds = 0, burstSeconds = 0;
  size_t props = 0;
  for (auto _ : state) {
    noneSeconds += fight.Second();
    const auto* gm = Vornik::GameManager::Instance();
    const eng::Object* a = gm ? gm->PlayerBody.Get() : nullptr;
    const eng::Object* b = gm ? gm->EnemyBody.Get() : nullptr;
    const eng::Vector3 between =
        (a && b ? (a->transform().position() + b->transform().position()) * 0.5f : eng::Vector3::zero()) + eng::Vector3(0, 2, 0);
    for (int i = 0; i < 20; ++i)
      Vornik::Props::PropsManager::CreateInstance(
          {debris, between + eng::Vector3(0.2f * static_cast<float>(i) - 2, 0, 0), eng::Quaternion::identity()});
    const double burst = fight.Second();
    props = fight.game.world.FindObjectsOfType<Vornik::Props::PropItem>().size();
    burstSeconds += burst;
    state.SetIterationTime(burst);
    for (int i = 0; i < 6; ++i) fight.Second();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["none_ms"] = noneSeconds / n * 1e3;
  state.counters["burst_ms"] = burstSeconds / n * 1e3;
  state.counters["vs_none"] = burstSeconds / noneSeconds;
  state.counters["props"] = static_cast<double>(props);
}
BENCHMARK(BM_FightDebrisBurst20Props)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// 40 parts of the game's block template under one truck object; state.range(0) says whether the
// truck moves between passes.
void BM_BoundsPass40Parts(benchmark::State& state) {
  const bool moving = state.range(0) != 0;
  eng::World world;
  PartTemplates::RegisterAll();
  eng::Object* truck = world.CreateObject("Truck");
  std::vector<Vornik::QV::BoundSystem::BoundShape*> shapes;
  for (int c = 0; c < kCols; ++c)
    for (int r = 0; r < kRows; ++r) {
      eng::Object* part = world.Instantiate(PartTemplates::TemplateName(T::Block), eng::Vector3(c + 0.5f, r + 0.5f, 0),
                                            eng::Quaternion::identity());
      part->transform().SetParent(&truck->transform());
      shapes.push_back(part->GetComponent<GameItem>()->ShapeBounds());
    }
  for (auto* shape : shapes) shape->Update();  // the first frame computes every box
  float x = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (moving) truck->transform().SetPosition(eng::Vector3(x += 0.01f, 0, 0));
    for (auto* shape : shapes) shape->Update();
    benchmark::DoNotOptimize(shapes.back()->GetBounds());
  }
  const double parts = static_cast<double>(state.iterations()) * static_cast<double>(shapes.size());
  state.counters["ns_per_part"] = Seconds(start) * 1e9 / parts;
}
BENCHMARK(BM_BoundsPass40Parts)->ArgName("moving")->Arg(0)->Arg(1);

}  // namespace
