/*
 * Keeps the transform tree, passes active state down it and ties components to the World.
 * Transforms store a local pose only; world values are worked out by walking up the parents, so
 * the world setters first convert into the parent's space. A change of active state or parent runs
 * through RefreshHierarchyActive, which refreshes an object's components before its children.
 * Callbacks may run in the middle of that, so the loops work on copies or by index. Coroutines and
 * delayed calls are handed to the World's scheduler and invoker with the component as host.
 */
#include "engine/core/Object.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/Scheduler.hpp"
#include "engine/core/World.hpp"

namespace eng {

// ---------------------------------------------------------------- Transform

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // IsChildOf is also true for the transform itself, so self-parenting is refused as well. A cycle
  // would leave root() and position() walking up for ever.
  if (newParent && newParent->IsChildOf(this)) {
    Log::Error("SetParent refused: '" + owner_->name + "' cannot become a child of its own descendant");
    return;
  }
  // Read before parent_ changes, because these getters walk up through the current parent.
  const Vector3 wp = position();
  const Quaternion wr = rotation();
  const Vector3 ws = lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    if (parent_) {
      localPosition_ = parent_->InverseTransformPoint(wp);
      localRotation_ = Quaternion::Inverse(parent_->rotation()) * wr;
      // A world scale of 6 under a parent scale of 2 gives a local scale of 3. Where the parent's
      // scale is 0 no division is possible, so the world value is used as the local one.
      const Vector3 ps = parent_->lossyScale();
      localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                     ps.z != 0 ? ws.z / ps.z : ws.z};
    } else {
      localPosition_ = wp;
      localRotation_ = wr;
      localScale_ = ws;
    }
  }
  // Needed even when the local pose is kept, since the new parent moves the object in the world.
  // The children's own versions do not change.
  Touch();
  owner_->NotifyParentChanged();
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    Log::Error("GetChild: index " + std::to_string(index) + " out of range on '" + owner_->name + "'");
    return nullptr;
  }
  return children_[index];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) {
    int i = 0;
    // Roots have no sibling list, so the index is the number of other roots ahead of this one in
    // the World's object list, skipping empty entries.
    for (Object* o : owner_->world().objects()) {
      if (!o || o->transform().parent_) continue;
      if (o == owner_) return i;
      ++i;
    }
    return 0;
  }
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  // Clamped after the removal, against the shortened list: moving A to 2 in A, B, C leaves B, C
  // and then gives B, C, A.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  // The full count is one past the last valid slot once this child is taken out; SetSiblingIndex
  // clamps it back.
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

// Each part of the path is matched against direct children only, and the first match is final: if
// the first "a" has no "b", a second "a" is not tried for "a/b".
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->owner_->name == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  // cur is still this only for an empty path, which finds nothing.
  return cur == this ? nullptr : const_cast<Transform*>(cur);
}

void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  Touch();
}
void Transform::SetLocalRotation(Quaternion q) {
  // Rotating a vector assumes a unit quaternion, and repeated Rotate calls would otherwise pile up
  // rounding error.
  localRotation_ = q.normalized();
  Touch();
}
void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  Touch();
}

void Transform::SetPosition(Vector3 p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Touch();
}

void Transform::SetRotation(Quaternion q) {
  // rotation() is parent times local, so the local part is the parent's inverse times the wanted
  // world rotation, in that order.
  localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized();
  Touch();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  SetPosition(p);
  SetRotation(q);
}

void Transform::SetUp(Vector3 up) {
  // Built from world up and not from the current rotation, so an earlier spin about the up axis is
  // lost.
  SetRotation(Quaternion::FromToRotation(Vector3::up(), up));
}

void Transform::SetRight(Vector3 right) {
  SetRotation(Quaternion::FromToRotation(Vector3::right(), right));
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  Vector3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
  // Undoes TransformPoint in reverse: ancestors first, then position, rotation and scale. With
  // local position (1, 0, 0) and x scale 2, x = 5 becomes 4 and then 2. An axis scaled to 0 cannot
  // be undone and gives 0.
  local = Quaternion::Inverse(localRotation_) * (local - localPosition_);
  return {localScale_.x != 0 ? local.x / localScale_.x : 0, localScale_.y != 0 ? local.y / localScale_.y : 0,
          localScale_.z != 0 ? local.z / localScale_.z : 0};
}

Vector3 Transform::TransformDirection(Vector3 d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }

Vector3 Transform::TransformVector(Vector3 v) const {
  // Scale comes before rotation at each level, as in TransformPoint, but position is left out.
  Vector3 r = localRotation_ * Vector3::Scale(localScale_, v);
  return parent_ ? parent_->TransformVector(r) : r;
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
  Vector3 local = parent_ ? parent_->InverseTransformVector(v) : v;
  local = Quaternion::Inverse(localRotation_) * local;
  return {localScale_.x != 0 ? local.x / localScale_.x : 0, localScale_.y != 0 ? local.y / localScale_.y : 0,
          localScale_.z != 0 ? local.z / localScale_.z : 0};
}

Matrix4x4 Transform::localToWorldMatrix() const {
  Matrix4x4 m = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->localToWorldMatrix() * m : m;
}

void Transform::Translate(Vector3 delta, Space space) {
  // In Self space the delta follows the object's own axes but keeps its length, as
  // TransformDirection ignores scale.
  SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 eulers, Space space) {
  const Quaternion q = Quaternion::Euler(eulers);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space space) {
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis));
  else
    SetRotation(Quaternion::AngleAxis(degrees, axis) * rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
  const Vector3 dir = worldPoint - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation is left alone.
  if (dir.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(dir, worldUp));
}

// ---------------------------------------------------------------- Object

Object::Object(World* world, std::string n) : name(std::move(n)), world_(world), transform_(this) {}

Object::~Object() = default;

bool Object::IsComponentDestroyed(const Component* c) { return !c->IsAlive(); }

void Object::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("SetLayer: layer " + std::to_string(layer) + " is outside 0..31 on '" + name + "'");
    return;
  }
  if (layer == layer_) return;
  layer_ = layer;
  // Indexed with the size read afresh, since a callback may attach a component and reallocate the
  // vector.
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->OnLayerChanged();
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Transform* p = transform_.parent();
  // A root counts as having an active parent. Under an inactive parent only activeSelf_ changes,
  // and the refresh returns early.
  RefreshHierarchyActive(p ? p->gameObject()->activeInHierarchy() : true);
}

void Object::RefreshHierarchyActive(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // OnEnable/OnDisable may destroy components or flip this object back; a flip has already
  // refreshed everything below in the newer state, so this pass stops there.
  std::vector<Component*> comps;
  comps.reserve(components_.size());
  for (auto& c : components_) comps.push_back(c.get());
  for (Component* c : comps) {
    if (!c->IsAlive()) continue;
    // Coroutines are stopped before the component is refreshed, and just when the object goes
    // inactive.
    if (!now) world_->scheduler().StopAllHostedBy(c);
    world_->RefreshComponent(c);
    if (!IsAlive() || activeInHierarchy_ != now) return;
  }
  const auto kids = transform_.children();  // callbacks may re-parent
  for (Transform* k : kids) {
    if (k->gameObject()->IsAlive()) k->gameObject()->RefreshHierarchyActive(now);
    if (!IsAlive() || activeInHierarchy_ != now) return;
  }
}

void Object::NotifyParentChanged() {
  Transform* p = transform_.parent();
  // Active state is settled first, so OnTransformParentChanged already sees the new one.
  RefreshHierarchyActive(p ? p->gameObject()->activeInHierarchy() : true);
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->OnTransformParentChanged();
  const auto kids = transform_.children();
  for (Transform* k : kids) k->gameObject()->NotifyParentChanged();
}

void Object::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // Until this point object_ is null, so a component's constructor must not use gameObject() or
  // transform().
  raw->object_ = this;
  components_.push_back(std::move(c));
  world_->components_.push_back(raw);
  if (raw->wantsFixedUpdate_) world_->fixedUpdaters_.push_back(raw);
  if (raw->wantsUpdate_) world_->updaters_.push_back(raw);
  if (raw->wantsLateUpdate_) world_->lateUpdaters_.push_back(raw);
  // Queued last, when the component is already owned and listed for its per-frame calls.
  world_->QueueAwake(raw);
}

// ---------------------------------------------------------------- Component

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  object_->world().RefreshComponent(this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  return object_->world().scheduler().Start(this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) {
  if (handle) object_->world().scheduler().Stop(handle.id());
}

void Component::StopAllCoroutines() { object_->world().scheduler().StopAllHostedBy(this); }

void Component::Invoke(std::string name, std::function<void()> fn, float delay) {
  World& w = object_->world();
  // The invoker gets an absolute due time: a delay of 0.5 at time 12 is due at 12.5.
  w.invoker().Add(this, std::move(name), std::move(fn), w.time().time + delay, 0, false);
}

void Component::InvokeRepeating(std::string name, std::function<void()> fn, float delay, float rate) {
  World& w = object_->world();
  // delay sets the first due time alone; rate is passed on separately for the repeats.
  w.invoker().Add(this, std::move(name), std::move(fn), w.time().time + delay, rate, true);
}

void Component::CancelInvoke() { object_->world().invoker().Cancel(this); }
void Component::CancelInvoke(const std::string& name) { object_->world().invoker().Cancel(this, name); }
bool Component::IsInvoking() const { return object_->world().invoker().IsInvoking(this); }
bool Component::IsInvoking(const std::string& name) const {
  return object_->world().invoker().IsInvoking(this, name);
}

}  // namespace eng
