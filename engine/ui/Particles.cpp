/*
 * Simulates particles on the CPU and builds one mesh of camera-facing squares from them. Update
 * scales the frame time and calls Simulate, which ages and moves the live particles, drops the
 * expired ones, then advances the play clock and asks Spawn for new ones. Play and Stop set the
 * flags and counters that Simulate reads, so particles go on moving after a stop that does not
 * clear them. CollectDraws and bounds read the same list through WorldPosition, which hides
 * whether positions are stored in local or world space.
 */
#include "engine/ui/Particles.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Material.hpp"

namespace eng {

namespace {
constexpr float kGravity = 9.81f;
constexpr int kMaxPerStep = 10000;  // a huge rate or a long step cannot stall a frame
}  // namespace

ParticleSystem::ParticleSystem() {
  wantsUpdate_ = true;
  shadowCastingMode = ShadowCastingMode::Off;
  receiveShadows = false;
  SetSharedMaterial(Material::DefaultSprite());
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
  if (!withChildren) return {this};
  return gameObject()->GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* p : Family(withChildren)) {
    // An effect already playing keeps its clock and its pending fractions.
    if (p->playing_) continue;
    p->playing_ = true;
    p->emitting_ = true;
    p->time_ = 0;
    p->delayLeft_ = std::max(0.0f, p->main.startDelay);
    p->pendingByTime_ = 0;
    p->pendingByDistance_ = 0;
    // Movement made while stopped must not count towards rateOverDistance, so the first emitting
    // step just records the position.
    p->hasLastPosition_ = false;
  }
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
  for (ParticleSystem* p : Family(withChildren)) {
    p->playing_ = false;
    p->emitting_ = false;
    if (behavior == StopBehavior::StopEmittingAndClear) p->particles_.clear();
  }
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* p : Family(withChildren)) p->particles_.clear();
}

bool ParticleSystem::isEmitting() const { return playing_ && emitting_; }

void ParticleSystem::Emit(int count) { Spawn(std::clamp(count, 0, kMaxPerStep)); }

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  // Leaves the descendants alone; their own playOnAwake decides for them.
  if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  Stop(false, StopBehavior::StopEmittingAndClear);
  Renderer::OnDisable();
}

void ParticleSystem::Update() {
  const float dt = main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  Simulate(dt * std::max(0.0f, main.simulationSpeed));
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  return main.simulationSpace == SimulationSpace::World ? p.position : transform()->TransformPoint(p.position);
}

void ParticleSystem::Spawn(int count) {
  // maxParticles caps the live count; what does not fit is dropped, not queued.
  const int room = std::max(0, main.maxParticles - static_cast<int>(particles_.size()));
  count = std::min(count, room);
  const bool world = main.simulationSpace == SimulationSpace::World;
  const float angle = std::clamp(shape.angle, 0.0f, 90.0f);
  for (int i = 0; i < count; ++i) {
    // A direction within the cone around forward, and a start point within the disc across it.
    const float spin = Random::Range(0.0f, 360.0f);
    const Quaternion tilt = Quaternion::AngleAxis(spin, Vector3::forward()) *
                            Quaternion::AngleAxis(Random::Range(0.0f, angle), Vector3::right());
    const Vector3 dir = tilt * Vector3::forward();
    // The square root spreads the points evenly over the disc's area, a quarter of which lies
    // within half the radius: a draw of 0.25 gives 0.5 x radius.
    const float r = shape.radius * std::sqrt(Random::value());
    const Vector3 at = Quaternion::AngleAxis(spin, Vector3::forward()) * Vector3(0, r, 0);
    Particle p;
    p.position = world ? transform()->TransformPoint(at) : at;
    const Vector3 v = dir * main.startSpeed;
    p.velocity = world ? transform()->TransformDirection(v) : v;
    p.color = main.startColor;
    p.size = main.startSize;
    // Kept above zero because Simulate divides age by lifetime.
    p.lifetime = std::max(1e-3f, main.startLifetime);
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  // The negated test also turns away a NaN step.
  if (!(dt > 0)) return;
  // Age and move what is alive.
  const Vector3 gravityWorld = Vector3(0, -kGravity * main.gravityModifier, 0) * dt;
  // Local-space velocities need the world's down turned into the object's axes, or a tilted
  // emitter's particles would fall sideways.
  const Vector3 gravity = main.simulationSpace == SimulationSpace::World
                              ? gravityWorld
                              : transform()->InverseTransformDirection(gravityWorld);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity;
    p.position += p.velocity * dt;
  }
  // Done before Spawn, so the places freed count as room in the same step.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (playing_) {
    float step = dt;
    if (delayLeft_ > 0) {
      delayLeft_ -= step;
      // Only the time past the delay counts: with 0.03 s left, a step of 0.05 s emits for 0.02 s.
      step = delayLeft_ < 0 ? -delayLeft_ : 0.0f;
      if (delayLeft_ < 0) delayLeft_ = 0;
    }
    if (step > 0 && emitting_) {
      const float duration = std::max(1e-3f, main.duration);
      float emitTime = step;
      time_ += step;
      if (time_ >= duration) {
        if (main.loop) {
          time_ = std::fmod(time_, duration);
        } else {
          // A one-shot emits only up to its end: at 4.9 s of 5, a step of 0.25 s overshoots by
          // 0.15 s and emits for 0.1 s.
          emitTime = std::max(0.0f, step - (time_ - duration));
          time_ = duration;
          emitting_ = false;
        }
      }
      if (emission.enabled) {
        pendingByTime_ += std::max(0.0f, emission.rateOverTime) * emitTime;
        const Vector3 here = transform()->position();
        if (hasLastPosition_) pendingByDistance_ += std::max(0.0f, emission.rateOverDistance) * Vector3::Distance(here, lastPosition_);
        lastPosition_ = here;
        hasLastPosition_ = true;
        const float pending = pendingByTime_ + pendingByDistance_;
        const int n = static_cast<int>(std::floor(pending));
        if (n > 0) {
          Spawn(std::min(n, kMaxPerStep));
          // Takes the whole particles from the time share first and leaves the rest in the
          // distance share: 0.6 and 0.7 make 1.3, so one is emitted and 0 and 0.3 stay. n is
          // subtracted in full even when Spawn makes fewer, so no backlog builds up.
          pendingByTime_ -= std::min(pendingByTime_, static_cast<float>(n));
          pendingByDistance_ = std::max(0.0f, pending - static_cast<float>(n) - pendingByTime_);
        }
      }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;  // a one-shot that has run its course
  }
  // Recomputed from the current startColor, replacing the colour given at spawn.
  if (colorOverLifetime.enabled)
    for (Particle& p : particles_) p.color = main.startColor * colorOverLifetime.color.Evaluate(p.age / p.lifetime);
}

Bounds ParticleSystem::bounds() const {
  if (particles_.empty()) return Bounds(transform()->position(), Vector3::zero());
  Bounds b(WorldPosition(particles_.front()), Vector3::zero());
  float size = 0;
  for (const Particle& p : particles_) {
    b.Encapsulate(WorldPosition(p));
    size = std::max(size, p.size);
  }
  b.Expand(size);
  return b;
}

void ParticleSystem::CollectDraws(const ViewInfo& view, std::vector<DrawCall>& out) {
  if (particles_.empty()) return;
  // The camera's right and up in world space: the view matrix's rotation rows.
  const Vector3 right(view.view.at(0, 0), view.view.at(0, 1), view.view.at(0, 2));
  const Vector3 up(view.view.at(1, 0), view.view.at(1, 1), view.view.at(1, 2));
  // Local-space sizes follow the object's x scale; world-space sizes ignore its scale.
  const float lossy = main.simulationSpace == SimulationSpace::World ? 1.0f : std::abs(transform()->lossyScale().x);
  std::vector<Vector3> verts;
  std::vector<Vector2> uv;
  std::vector<Color> colors;
  std::vector<int> tris;
  verts.reserve(particles_.size() * 4);
  for (const Particle& p : particles_) {
    const Vector3 c = WorldPosition(p);
    const float h = p.size * lossy / 2;
    const int base = static_cast<int>(verts.size());
    verts.push_back(c - right * h - up * h);
    verts.push_back(c - right * h + up * h);
    verts.push_back(c + right * h + up * h);
    verts.push_back(c + right * h - up * h);
    uv.insert(uv.end(), {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)});
    colors.insert(colors.end(), 4, p.color);
    tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  if (!mesh_) {
    mesh_ = std::make_shared<Mesh>();
    mesh_->name = name() + " (Particles)";
  }
  mesh_->Clear();
  mesh_->SetVertices(std::move(verts));
  mesh_->SetUV(std::move(uv));
  mesh_->SetColors(std::move(colors));
  mesh_->SetTriangles(std::move(tris));
  mesh_->RecalculateBounds();
  // The vertices are already in world space, hence the identity matrix.
  AppendMeshDraws(*mesh_, Matrix4x4::identity(), view, out, nullptr, true);
}

}  // namespace eng
