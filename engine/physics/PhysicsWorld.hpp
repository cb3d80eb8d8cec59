#pragma once
// The physics of one World: a Bullet world stepped in the frame's physics slot, the game's bodies,
// colliders, joints and wheels mirrored into it, and the contact notices that come out of it.
// Components find it through PhysicsWorld::For(world), which makes it on first use; the World
// owns it and deletes it after its last object.
//
// One physics step (Step):
//   1. sync: poses the game gave transforms since the last step reach Bullet;
//   2. forces, gravity and drag turn into velocities (drag: v *= max(0, 1 - drag*dt), the rule the
//      game's numbers were tuned with; Bullet's own damping is off);
//   3. hinge springs and soft limits, then the wheels, push as impulses;
//   4. Bullet solves contacts and joints and integrates (exactly one internal step of dt);
//   5. welds over their break force or torque break; contacts are compared with the last step's;
//      dynamic bodies write their world pose back to their transforms.
// The notices of step 5 are held until DispatchContacts, the frame's next slot.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/physics/Layers.hpp"
#include "engine/physics/PhysicsTypes.hpp"

class btDiscreteDynamicsWorld;
class btCollisionObject;
class btCollisionShape;
struct btDefaultCollisionConstructionInfo;

namespace eng {

class Rigidbody;
class Collider;
class Joint;
class WheelCollider;

namespace phys {
class BulletWorld;
class ContactTracker;
struct Pose;
}  // namespace phys

class PhysicsWorld final : public FrameModule {
 public:
  // The physics of `world`, made (and handed to the world) on first use.
  static PhysicsWorld& For(World& world);
  static PhysicsWorld* Find(const World& world);
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  World& world() const { return *world_; }

  // ---- settings
  Vector3 gravity() const { return gravity_; }
  void SetGravity(Vector3 g) { gravity_ = g; }
  int defaultSolverIterations() const;
  void SetDefaultSolverIterations(int iterations);
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const { return !matrix_.Collides(a, b); }
  const LayerMatrix& layerMatrix() const { return matrix_; }
  // Welds are held stiff by extra solver iterations and a strong error correction per weld.
  int weldSolverIterations() const { return weldIterations_; }
  void SetWeldSolverIterations(int n) { weldIterations_ = n; }
  float weldStopErp() const { return weldErp_; }
  void SetWeldStopErp(float erp) { weldErp_ = erp; }
  // Bodies slower than these (m/s, rad/s) for two seconds go to sleep.
  void SetSleepThresholds(float linear, float angular);

  // ---- stepping (the frame calls these; tests and tools may call them directly)
  void Step(float dt);
  void DispatchContacts();
  // Makes poses given to transforms since the last step visible to Bullet; every query does it.
  void SyncTransforms();
  float stepDeltaTime() const { return stepDt_; }
  long long stepCount() const { return stepCount_; }

  // ---- queries (Physics:: forwards here). A zero direction or a non-positive length hits nothing.
  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int layerMask,
               QueryTriggerInteraction triggers);
  std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                     QueryTriggerInteraction triggers);
  bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit, float maxDistance,
                  int layerMask, QueryTriggerInteraction triggers);
  std::vector<RaycastHit> SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                        int layerMask, QueryTriggerInteraction triggers);
  std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask,
                                       QueryTriggerInteraction triggers);

  // ---- frame slots
  void OnPhysicsStep(float dt) override { Step(dt); }
  void OnDispatchContacts() override { DispatchContacts(); }
  void OnUpdate() override { ApplyInterpolation(); }

  // ---- for the physics components
  btDiscreteDynamicsWorld& bullet();
  void Add(Rigidbody* body);
  void Remove(Rigidbody* body);
  void Add(Collider* collider);
  void Remove(Collider* collider);
  void Add(Joint* joint);
  void Remove(Joint* joint);
  void Add(WheelCollider* wheel);
  void Remove(WheelCollider* wheel);
  // Something about the collider or body changed; it is rebuilt before the next step or query.
  void MarkDirty(Collider* collider);
  void MarkDirty(Rigidbody* body);
  void MarkJointsDirty() { jointsDirty_ = true; }
  // Layer or trigger changes: Bullet only filters pairs when it makes them, so the pairs go.
  void RefreshFilter(btCollisionObject* object);
  // Bodies linked by joints form one assembly; the wheels' casts skip their own assembly.
  int AssemblyOf(const Rigidbody* body);
  // Puts the triggers a body carries where its Bullet body now stands (after a teleport or move).
  void PlaceTriggers(Rigidbody* body);
  // Drops every pair of the collider from the contact history (it ends without an exit notice).
  void ForgetContacts(const Collider* collider);
  void QueueJointBreak(Joint* joint, float force);
  uint32_t NextId() { return ++nextId_; }
  const std::vector<WheelCollider*>& wheels() const { return wheels_; }
  // Every wheel's sprung mass is to be shared out again (a body or wheel came, went or moved);
  // one count for the whole world, so a change costs the same however many wheels there are.
  void InvalidateSprungMasses() { ++sprungGeneration_; }
  unsigned sprungGeneration() const { return sprungGeneration_; }

  // Used by wheels: the closest solid hit along a ray, skipping one assembly. False for no hit.
  bool CastForWheel(Vector3 origin, Vector3 direction, float length, int layerMask, int skipAssembly,
                    RaycastHit* hit);

 private:
  void PlaceTriggers(Rigidbody* body, const phys::Pose& bodyObjectPose);
  void Prepare();  // resolve what is dirty, then sync transforms
  void ResolveDirty();
  void ResolveCollider(Collider* c);
  void RebuildBody(Rigidbody* b);
  void RebuildJoints();
  void SyncFromTransforms();
  void WriteBack();
  void ApplyInterpolation();
  void CheckJointBreaks();
  void RefreshAllFilters();
  bool QueryPrologue(Vector3 direction, float maxDistance);

  World* world_;
  std::unique_ptr<phys::BulletWorld> bt_;
  std::unique_ptr<phys::ContactTracker> contacts_;
  LayerMatrix matrix_;
  Vector3 gravity_{0, -9.81f, 0};
  bool queriesHitTriggers_ = true;
  int weldIterations_ = 30;
  float weldErp_ = 0.8f;
  float sleepLinear_ = 0.1f;
  float sleepAngular_ = 0.1f;
  float stepDt_ = 0.02f;
  long long stepCount_ = 0;
  uint32_t nextId_ = 0;
  bool inStep_ = false;

  // Registration order is the processing order everywhere, so runs repeat exactly.
  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> colliders_;
  std::vector<Joint*> joints_;
  std::vector<WheelCollider*> wheels_;
  unsigned sprungGeneration_ = 0;
  std::vector<Collider*> dirtyColliders_;
  std::vector<Rigidbody*> dirtyBodies_;
  std::vector<std::unique_ptr<btCollisionShape>> retired_;  // freed once no body uses them
  bool jointsDirty_ = true;
  bool assembliesDirty_ = true;

  struct JointBreak {
    Handle<Joint> joint;
    float force;
  };
  std::vector<JointBreak> pendingBreaks_;
};

}  // namespace eng
