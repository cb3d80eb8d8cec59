// Two welded trucks driving into each other, timed per physics step: once through the engine's
// physics layer (components, contact notices, poses written back, the layer's wheels) and once
// as the same bodies, welds and solver settings stepped in Bullet alone, with the same wheel
// rule written straight against Bullet. The layer should cost at most 1.3 times bare Bullet.
//
// Each truck: 8 × 5 boxes of 1 m and 10 kg, each welded to its right and upper neighbour, held
// to the plane; under the bottom row four wheel parts (40 kg balls, free in all six degrees),
// each welded to the box above and carrying a wheel. The trucks start 6 m apart and drive
// at each other; after the crash they keep pushing. Scenes are rebuilt every 400 steps.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/Storage.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Joint.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/WheelCollider.hpp"

namespace {

// Builds the same two-truck crash twice from one set of constants; RunTrucks drives either scene
// through its constructor and Step(). LayerScene makes engine objects and leaves the wheel work to
// PhysicsWorld, while BareScene applies the wheel impulses itself in Wheels() and then steps the
// Bullet world. The two setups must stay matched: a mass, friction, weld or collision filter
// changed in one scene but not in the other makes the timings incomparable.
constexpr int kCols = 8;
constexpr int kRows = 5;
constexpr float kDt = 0.02f;
constexpr int kEpisode = 400;
constexpr float kPartMass = 10;
constexpr float kWheelMass = 40;
constexpr float kBallRadius = 0.45f;
constexpr float kWheelRadius = 0.55f;
constexpr float kTravel = 0.4f;
constexpr float kSpring = 20000;
constexpr float kDamper = 2000;
constexpr float kTarget = 0.5f;
constexpr float kMotor = 150;
constexpr float kTyreGrip = 1.0f;
// The columns mirror each other (0 with 7, 2 with 5), so both trucks meet with the same wheel
// layout although they face opposite ways.
constexpr int kWheelColumns[4] = {0, 2, 5, 7};
// The suspension starts at its target: the ground's top is y = 0, so the ray hits at 0.75, and
// 0.75 - 0.55 leaves 0.2 of the 0.4 travel compressed, which equals kTarget * kTravel.
constexpr float kWheelY = 0.75f;
constexpr float kRow0Y = kWheelY + 1.0f;

// Column 0 is the left end on both sides. Side 0 spans x = -0.5 to 7.5 and side 1 spans 13.5 to
// 21.5, counting the half metre of box beyond each end centre.
float TruckX(int side) { return side == 0 ? 0.0f : 14.0f; }
float Heading(int side) { return side == 0 ? 1.0f : -1.0f; }

// ---------------------------------------------------------------- through the layer

class LayerScene {
 public:
  LayerScene() {
    eng::Storage::ResetForTests();
    world_.SetClock(std::make_shared<eng::VirtualClock>());
    physics_ = &eng::PhysicsWorld::For(world_);
    // Parts of one truck overlap or touch by design, so each truck's layer ignores itself; the two
    // layers still collide with each other and with the ground. BareScene gets the same from its
    // group and mask bits.
    physics_->IgnoreLayerCollision(6, 6);
    physics_->IgnoreLayerCollision(7, 7);
    eng::Object* ground = world_.CreateObject("Ground");
    ground->SetLayer(10);
    ground->transform().SetPosition({0, -0.5f, 0});
    auto* gc = ground->AddComponent<eng::BoxCollider>();
    gc->SetSize({400, 1, 40});
    gc->SetFriction(0.8f);
    for (int side = 0; side < 2; ++side) BuildTruck(side);
  }

  void Step() {
    for (size_t i = 0; i < wheels_.size(); ++i) wheels_[i]->SetMotorTorque(kMotor);
    physics_->Step(kDt);
    // Contact delivery is inside the timed step on purpose of comparison: it belongs to what the
    // layer costs on top of Bullet.
    physics_->DispatchContacts();
  }

 private:
  void BuildTruck(int side) {
    const int layer = 6 + side;
    std::vector<eng::Rigidbody*> grid;
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) {
        eng::Object* o = world_.CreateObject("Part");
        o->SetLayer(layer);
        o->transform().SetPosition({TruckX(side) + static_cast<float>(c), kRow0Y + static_cast<float>(r), 0});
        o->AddComponent<eng::BoxCollider>();
        auto* rb = o->AddComponent<eng::Rigidbody>();
        rb->SetMass(kPartMass);
        rb->SetDrag(0);
        rb->SetAngularDrag(0);
        // Leaves x, y and the turn about z free, the same freedom BareScene gives through its
        // linear and angular factors.
        rb->SetConstraints(eng::RigidbodyConstraints::FreezePositionZ | eng::RigidbodyConstraints::FreezeRotationX |
                           eng::RigidbodyConstraints::FreezeRotationY);
        grid.push_back(rb);
      }
    // The grid is filled row by row, so column 3 of row 2 is entry 2 * 8 + 3 = 19.
    auto at = [&](int c, int r) { return grid[static_cast<size_t>(r * kCols + c)]; };
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) {
        // Each box welds only to its right and upper neighbour, so no pair is welded twice: 7 * 5
        // + 8 * 4 = 67 welds, plus one per wheel.
        if (c + 1 < kCols) at(c, r)->gameObject()->AddComponent<eng::FixedJoint>()->SetConnectedBody(at(c + 1, r));
        if (r + 1 < kRows) at(c, r)->gameObject()->AddComponent<eng::FixedJoint>()->SetConnectedBody(at(c, r + 1));
      }
    for (int c : kWheelColumns) {
      eng::Object* o = world_.CreateObject("Wheel");
      o->SetLayer(layer);
      // The wheel drives along its object's forward axis: turned to face the other truck.
      o->transform().SetPositionAndRotation({TruckX(side) + static_cast<float>(c), kWheelY, 0},
                                            eng::Quaternion::AngleAxis(90 * Heading(side), eng::Vector3::up()));
      o->AddComponent<eng::SphereCollider>()->SetRadius(kBallRadius);
      auto* rb = o->AddComponent<eng::Rigidbody>();
      rb->SetMass(kWheelMass);
      rb->SetAngularDrag(0);
      auto* w = o->AddComponent<eng::WheelCollider>();
      w->SetRadius(kWheelRadius);
      w->SetSuspensionDistance(kTravel);
      w->SetSuspensionSpring({kSpring, kDamper, kTarget});
      w->SetMass(20);
      w->SetWheelDampingRate(0);
      // Matches the kWheelMass * 9.81 load term in BareScene::Wheels().
      w->SetSprungMass(kWheelMass);
      // The grip value is the same at both points of the curve, to match the single cap used in
      // BareScene.
      eng::WheelFrictionCurve grip{0.4f, kTyreGrip, 0.8f, kTyreGrip, 1};
      w->SetForwardFriction(grip);
      w->SetSidewaysFriction(grip);
      o->AddComponent<eng::FixedJoint>()->SetConnectedBody(at(c, 0));
      wheels_.push_back(w);
    }
  }

  eng::World world_;
  eng::PhysicsWorld* physics_ = nullptr;
  std::vector<eng::WheelCollider*> wheels_;
};

// ---------------------------------------------------------------- Bullet alone

class BareScene {
 public:
  BareScene() {
    world_.setGravity(btVector3(0, -9.81f, 0));
    // Bullet takes half extents, so this is the layer's 400 by 1 by 40 box. Mass 0 makes it
    // static.
    AddBody(std::make_unique<btBoxShape>(btVector3(200, 0.5f, 20)), 0, btVector3(0, -0.5f, 0), btQuaternion::getIdentity(),
            1 << 10, ~0, false)
        ->setFriction(0.7f / 0.6f);  // Bullet multiplies: with the parts' 0.6 this is the layer's average, 0.7
    for (int side = 0; side < 2; ++side) BuildTruck(side);
  }

  void Step() {
    Wheels();
    // With zero substeps allowed, Bullet advances by exactly one step of kDt without accumulating
    // time. Wheels() goes first so that the solver sees the velocities its impulses produced.
    world_.stepSimulation(kDt, 0, kDt);
  }

 private:
  struct Wheel {
    btRigidBody* body;
    int group, mask;
    float spin = 0;
  };

  // Creates a body, adds it to the world and keeps both shape and body alive in the member
  // vectors; the returned pointer is not owned. Inertia is computed only for a positive mass. A
  // planar body is held to the xy plane, while wheels pass false and are kept there only by their
  // welds.
  btRigidBody* AddBody(std::unique_ptr<btCollisionShape> shape, float mass, const btVector3& pos, const btQuaternion& rot,
                       int group, int mask, bool planar) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
    info.m_startWorldTransform = btTransform(rot, pos);
    info.m_friction = 0.6f;
    auto body = std::make_unique<btRigidBody>(info);
    if (planar) {
      body->setLinearFactor(btVector3(1, 1, 0));
      body->setAngularFactor(btVector3(0, 0, 1));
    }
    body->setFlags(body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    body->setSleepingThresholds(0.1f, 0.1f);
    world_.addRigidBody(body.get(), group, mask);
    btRigidBody* raw = body.get();
    shapes_.push_back(std::move(shape));
    bodies_.push_back(std::move(body));
    return raw;
  }

  void Weld(btRigidBody* a, btRigidBody* b) {
    // Expresses a's pose in b's space, so the two joint frames coincide at a's centre and the weld
    // starts without error. For a box at x = 0 welded to one at x = 1, frameB has its origin at
    // (-1, 0, 0).
    const btTransform frameB = b->getWorldTransform().inverse() * a->getWorldTransform();
    auto weld = std::make_unique<btFixedConstraint>(*a, *b, btTransform::getIdentity(), frameB);
    weld->setOverrideNumSolverIterations(30);
    for (int axis = 0; axis < 6; ++axis) weld->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, axis);
    // The second argument turns off collision between the two welded bodies.
    world_.addConstraint(weld.get(), true);
    welds_.push_back(std::move(weld));
  }

  void BuildTruck(int side) {
    const int group = 1 << (6 + side);
    const int mask = ~group;
    std::vector<btRigidBody*> grid;
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c)
        grid.push_back(AddBody(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)), kPartMass,
                               btVector3(TruckX(side) + static_cast<float>(c), kRow0Y + static_cast<float>(r), 0),
                               btQuaternion::getIdentity(), group, mask, true));
    auto at = [&](int c, int r) { return grid[static_cast<size_t>(r * kCols + c)]; };
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) {
        if (c + 1 < kCols) Weld(at(c, r), at(c + 1, r));
        if (r + 1 < kRows) Weld(at(c, r), at(c, r + 1));
      }
    for (int c : kWheelColumns) {
      btRigidBody* w = AddBody(std::make_unique<btSphereShape>(kBallRadius), kWheelMass,
                               btVector3(TruckX(side) + static_cast<float>(c), kWheelY, 0),
                               btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI * Heading(side)), group, mask, false);
      Weld(w, at(c, 0));
      wheels_.push_back({w, group, mask});
    }
  }

  // The layer's wheel rule, for one wheel per body: a ray down the suspension, spring and damper
  // along the normal, and the tyre's stick impulse within its grip.
  void Wheels() {
    // Solid disc, half m r squared: 0.5 * 20 * 0.3025 = 3.025. The 20 is the wheel mass set in
    // LayerScene and must change with it.
    const float inertia = 0.5f * 20 * kWheelRadius * kWheelRadius;
    for (Wheel& w : wheels_) {
      btRigidBody* b = w.body;
      const btMatrix3x3& basis = b->getWorldTransform().getBasis();
      const btVector3 up = basis.getColumn(1);
      const btVector3 from = b->getCenterOfMassPosition();
      const btVector3 to = from - up * (kTravel + kWheelRadius);
      btCollisionWorld::ClosestRayResultCallback ray(from, to);
      ray.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
      // The ray starts inside the wheel's own ball; using the body's group and mask keeps it from
      // hitting that ball or any other part of its truck.
      ray.m_collisionFilterGroup = w.group;
      ray.m_collisionFilterMask = w.mask;
      world_.rayTest(from, to, ray);
      // Torque is added before the hit test, so a wheel in the air keeps spinning up, by 150 /
      // 3.025 * 0.02, about 0.99 rad/s a step.
      w.spin += kMotor / inertia * kDt;
      if (!ray.hasHit()) continue;
      const float dist = ray.m_closestHitFraction * (kTravel + kWheelRadius);
      // Compression runs from 0 with the wheel fully extended to kTravel when the hit is at or
      // inside the wheel radius.
      const float x = kTravel - std::clamp(dist - kWheelRadius, 0.0f, kTravel);
      const btVector3 n = ray.m_hitNormalWorld;
      const btVector3 p = ray.m_hitPointWorld;
      const btVector3 rel = p - from;
      const float compressionSpeed = -b->getVelocityInLocalPoint(rel).dot(up);
      // At the target compression and at rest only the load remains: 40 * 9.81 = 392.4 N, an
      // impulse of 7.848 per step. The damper adds force while the hub sinks and removes it while
      // it rises; the floor at zero keeps the suspension from pulling the truck down.
      const float force = std::max(0.0f, kWheelMass * 9.81f + kSpring * (x - kTarget * kTravel) + kDamper * compressionSpeed);
      const float normalImpulse = force * kDt;
      b->applyImpulse(n * normalImpulse, rel);
      btVector3 fwd = basis.getColumn(2);
      // Flattens the forward axis into the contact plane, so drive and grip act along the surface
      // even when the body is pitched.
      fwd = (fwd - n * fwd.dot(n)).normalized();
      const btVector3 sideways = n.cross(fwd).normalized();
      const float kf = b->computeImpulseDenominator(p, fwd);
      const float ks = b->computeImpulseDenominator(p, sideways);
      const float cap = kTyreGrip * normalImpulse;
      float accF = 0, accS = 0;
      // Forward and sideways impulses both change the velocity at the same point, so they are
      // solved in turns. The running totals are clamped, not each change, so a later round can
      // take back part of an earlier impulse; only the difference is applied.
      for (int round = 0; round < 8; ++round) {
        const float u = w.spin * kWheelRadius - b->getVelocityInLocalPoint(rel).dot(fwd);
        // Slip is closed by both the body and the spinning wheel, so the wheel's share r * r /
        // inertia = 0.1 is added to the body's. The opposite reaction is taken from spin below.
        const float nf = std::clamp(accF + u / (kf + kWheelRadius * kWheelRadius / inertia), -cap, cap);
        b->applyImpulse(fwd * (nf - accF), rel);
        w.spin -= (nf - accF) * kWheelRadius / inertia;
        accF = nf;
        const float vs = b->getVelocityInLocalPoint(rel).dot(sideways);
        const float ns = std::clamp(accS - vs / ks, -cap, cap);
        b->applyImpulse(sideways * (ns - accS), rel);
        accS = ns;
      }
    }
  }

  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  // Declared after the world, these vectors are destroyed before it, which is why the destructor
  // must first take their contents out. Shapes come before bodies so that they outlive the bodies
  // using them.
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btTypedConstraint>> welds_;
  std::vector<Wheel> wheels_;

 public:
  ~BareScene() {
    // Welds leave before the bodies they refer to.
    for (auto& w : welds_) world_.removeConstraint(w.get());
    for (auto& b : bodies_) world_.removeRigidBody(b.get());
  }
};

template <class Scene>
void RunTrucks(benchmark::State& state) {
  auto scene = std::make_unique<Scene>();
  int steps = 0;
  for (auto _ : state) {
    if (steps == kEpisode) {
      state.PauseTiming();
      // Destroys the old scene before building the next; plain assignment would construct the new
      // one while the old was still alive. Both steps stay outside the timing.
      scene.reset();
      scene = std::make_unique<Scene>();
      steps = 0;
      state.ResumeTiming();
    }
    scene->Step();
    ++steps;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_TwoTrucks_Layer(benchmark::State& state) { RunTrucks<LayerScene>(state); }
void BM_TwoTrucks_BareBullet(benchmark::State& state) { RunTrucks<BareScene>(state); }

// A fixed 800 steps gives two whole episodes with one rebuild between them, so both benchmarks
// time the same mix of approach, crash and pushing.
BENCHMARK(BM_TwoTrucks_Layer)->Unit(benchmark::kMicrosecond)->Iterations(2 * kEpisode);
BENCHMARK(BM_TwoTrucks_BareBullet)->Unit(benchmark::kMicrosecond)->Iterations(2 * kEpisode);

}  // namespace
