/*
 * Builds a World on a virtual clock and moves both by hand, so that a test can tie a pose or a
 * notice to an exact step number. SceneWorld itself needs nothing from gtest; PhysicsScene joins
 * it to a fixture, which gives each test its own world. A test places objects with Box and Ground,
 * calls Steps or Seconds, then checks poses or the entries of a ContactLog. Those entries carry
 * the same fixedStepCount that tests read from the world's time, so the two compare directly.
 */
#pragma once
// A fresh World with its physics, stepped one physics step per frame, and builders for the
// bodies the physics tests use.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Storage.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Joint.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/WheelCollider.hpp"

namespace eng::test {

class SceneWorld {
 public:
  SceneWorld() {
    Storage::ResetForTests();
    clock_ = std::make_shared<VirtualClock>();
    world = std::make_unique<World>();
    world->SetClock(clock_);
    world->time().fixedDeltaTime = 0.02f;
    physics = &PhysicsWorld::For(*world);
  }
  // Ends the world while clock_ is still held: clock_ is declared after world, so the default
  // member order would let go of the clock first.
  virtual ~SceneWorld() { world.reset(); }

  // One frame per physics step.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) {
      const double dt = world->time().fixedDeltaTime;
      clock_->Advance(dt);
      world->Frame(dt);
    }
  }
  // Rounds to the nearest step: at 0.02 s, Seconds(4) is 200 steps even if the float quotient
  // lands just below 200.
  void Seconds(float s) { Steps(static_cast<int>(s / world->time().fixedDeltaTime + 0.5f)); }

  // A box at `pos`; static without a mass.
  Object* Box(const std::string& name, Vector3 pos, Vector3 size, float mass = 0, int layer = 0,
              Quaternion rot = Quaternion::identity()) {
    Object* o = world->CreateObject(name);
    o->SetLayer(layer);
    o->transform().SetPositionAndRotation(pos, rot);
    o->AddComponent<BoxCollider>()->SetSize(size);
    if (mass > 0) o->AddComponent<Rigidbody>()->SetMass(mass);
    return o;
  }
  Object* Ground(float y = 0, int layer = 10) {
    // The box is 1 thick, so its centre lies half a unit under the wanted top y.
    Object* g = Box("Ground", {0, y - 0.5f, 0}, {400, 1, 40}, 0, layer);
    g->SetTag("Ground");
    g->GetComponent<Collider>()->SetFriction(0.8f);
    return g;
  }
  static constexpr RigidbodyConstraints kPlanar = RigidbodyConstraints::FreezePositionZ |
                                                  RigidbodyConstraints::FreezeRotationX |
                                                  RigidbodyConstraints::FreezeRotationY;

  std::unique_ptr<World> world;
  PhysicsWorld* physics = nullptr;

 private:
  std::shared_ptr<VirtualClock> clock_;
};

class PhysicsScene : public ::testing::Test, public SceneWorld {};

// Writes what the physics tells its object, with the step it came in.
class ContactLog : public Component {
 public:
  struct Entry {
    std::string what;
    std::string other;
    long long step;
  };
  // The vector stays the caller's and must outlive every notice this component can still get.
  explicit ContactLog(std::vector<Entry>* out) : out_(out) {}
  void OnTriggerEnter(Collider* c) override { Add("TriggerEnter", c); }
  void OnTriggerStay(Collider* c) override { Add("TriggerStay", c); }
  void OnTriggerExit(Collider* c) override { Add("TriggerExit", c); }
  void OnCollisionEnter(const Collision& c) override {
    Add("CollisionEnter", c.collider());
    lastEnter = c;
  }
  void OnCollisionStay(const Collision& c) override { Add("CollisionStay", c.collider()); }
  void OnCollisionExit(const Collision& c) override { Add("CollisionExit", c.collider()); }
  void OnJointBreak(float force) override {
    out_->push_back({"JointBreak", std::to_string(force), Step()});
    breakForce = force;
  }
  Collision lastEnter;
  float breakForce = -1;

 private:
  long long Step() const { return gameObject()->world().time().fixedStepCount; }
  void Add(const char* what, Collider* c) { out_->push_back({what, c ? c->gameObject()->name : "?", Step()}); }
  std::vector<Entry>* out_;
};

}  // namespace eng::test
