#pragma once
// Colliders: the solid (or trigger) shapes of the physics. A collider belongs to the nearest
// Rigidbody on its object or a parent and moves with it; without one it is static. Each collider
// keeps its own object, so its layer, tag, name and enabled flag count for contacts and queries
// even when several of them, on different child objects, make up one body.
#include <memory>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/physics/PhysicsTypes.hpp"

class btCollisionShape;
class btCollisionObject;

namespace eng {

class PhysicsWorld;
class Rigidbody;
namespace phys {
struct SolidMass;
struct ObjectRef;
}  // namespace phys

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // Combined with the other collider's by averaging, for friction and for bounciness.
  float friction() const { return friction_; }
  void SetFriction(float friction);
  float bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);

  // The body this collider moves with, if any.
  Rigidbody* attachedRigidbody() const;
  // World-space box around the collider.
  Bounds bounds() const;
  // The point of the collider nearest to `position`; `position` itself when it lies inside.
  Vector3 ClosestPoint(Vector3 position) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnLayerChanged() override;
  void OnTransformParentChanged() override;

  // ---- for the physics world
  uint32_t physicsId() const { return id_; }
  PhysicsWorld* physicsWorld() const { return physics_; }
  btCollisionShape* shape() const { return shape_.get(); }
  // The shape's frame relative to the collider's transform (centre offset, capsule direction).
  Vector3 ShapeOffset() const;
  Quaternion ShapeRotation() const;
  // Rebuilds the Bullet shape for the transform's present scale.
  void RebuildShape();
  void DescribeSolid(phys::SolidMass& out) const;  // in the shape's frame
  bool NeedsShapeRebuild() const;

 protected:
  virtual std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const = 0;
  virtual void Solid(Vector3 scale, phys::SolidMass& out) const = 0;
  virtual Vector3 LocalCenter() const { return Vector3::zero(); }
  virtual Quaternion LocalShapeRotation() const { return Quaternion::identity(); }
  // Nearest point in the shape's frame (scaled). The default asks Bullet's distance algorithm.
  virtual Vector3 ClosestPointInShape(Vector3 p) const;
  // Subclasses call this when a size or centre changes.
  void GeometryChanged();
  Vector3 scale() const;

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;
  Rigidbody* FindBody() const;

  bool isTrigger_ = false;
  float friction_ = 0.6f;
  float bounciness_ = 0;

  // Bookkeeping of the physics world.
  PhysicsWorld* physics_ = nullptr;
  uint32_t id_ = 0;
  bool registered_ = false;
  bool dirty_ = true;
  Rigidbody* body_ = nullptr;  // attached body (solid child or followed by a trigger)
  int childIndex_ = -1;        // index in the body's compound, -1 when the body's shape is this one
  std::unique_ptr<btCollisionShape> shape_;
  Vector3 shapeScale_;
  bool geometryDirty_ = true;
  std::unique_ptr<btCollisionObject> object_;  // own object when static or a trigger
  std::unique_ptr<phys::ObjectRef> ref_;
  bool objectInWorld_ = false;
  uint64_t syncedVersion_ = 0;
  // Pose of the shape in the body object's frame (attached colliders).
  Vector3 localPosition_;
  Quaternion localRotation_;
};

class BoxCollider final : public Collider {
 public:
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 c);
  Vector3 size() const { return size_; }
  void SetSize(Vector3 s);

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;
  void Solid(Vector3 scale, phys::SolidMass& out) const override;
  Vector3 LocalCenter() const override { return center_; }
  Vector3 ClosestPointInShape(Vector3 p) const override;

 private:
  Vector3 center_;
  Vector3 size_ = Vector3::one();
};

class SphereCollider final : public Collider {
 public:
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 c);
  float radius() const { return radius_; }
  void SetRadius(float r);

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;
  void Solid(Vector3 scale, phys::SolidMass& out) const override;
  Vector3 LocalCenter() const override { return center_; }
  Vector3 ClosestPointInShape(Vector3 p) const override;

 private:
  float ScaledRadius(Vector3 scale) const;
  Vector3 center_;
  float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
 public:
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 c);
  float radius() const { return radius_; }
  void SetRadius(float r);
  float height() const { return height_; }  // end to end, caps included
  void SetHeight(float h);
  int direction() const { return direction_; }  // axis: 0 x, 1 y, 2 z
  void SetDirection(int axis);

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;
  void Solid(Vector3 scale, phys::SolidMass& out) const override;
  Vector3 LocalCenter() const override { return center_; }
  Quaternion LocalShapeRotation() const override;
  Vector3 ClosestPointInShape(Vector3 p) const override;

 private:
  void Scaled(Vector3 scale, float& radius, float& height) const;
  Vector3 center_;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

// A convex hull around a set of points (the collider is always convex).
class MeshCollider final : public Collider {
 public:
  const std::vector<Vector3>& vertices() const { return vertices_; }
  void SetVertices(std::vector<Vector3> vertices);
  bool convex() const { return true; }

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;
  void Solid(Vector3 scale, phys::SolidMass& out) const override;

 private:
  std::vector<Vector3> vertices_;
};

}  // namespace eng
