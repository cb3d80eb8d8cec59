#pragma once
// Particle effects, drawn as camera-facing square billboards in the particle material (the
// default sprite material when none is set), each in its particle's colour.
//
// Timeline: Play starts the effect's `duration` (again from 0 when it was stopped); a looping
// effect starts over at the end, a one-shot stops emitting and counts as stopped once its last
// particle is gone. Stop ends emission at once (isStopped is true right away); the particles
// alive live out their lives unless the stop clears them. Play and Stop reach the effects on the
// descendants too unless told otherwise. Particles are emitted rateOverTime a second, and
// rateOverDistance per unit the effect's object moved; each leaves the emitter's cone (around its
// forward axis) at startSpeed with startColor, and is tinted by colorOverLifetime when enabled.
// The effect runs on scaled time (real time with useUnscaledTime) times simulationSpeed.
#include <memory>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/Curves.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"

namespace eng {

class ParticleSystem : public Renderer {
 public:
  enum class StopBehavior { StopEmitting, StopEmittingAndClear };
  enum class SimulationSpace { Local, World };

  struct MainModule {
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    float startDelay = 0;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::white();
    float gravityModifier = 0;
    float simulationSpeed = 1;
    bool useUnscaledTime = false;
    int maxParticles = 1000;
    SimulationSpace simulationSpace = SimulationSpace::Local;
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10;
    float rateOverDistance = 0;
  };
  struct ShapeModule {
    float angle = 25;   // cone half-angle, degrees
    float radius = 1;   // particles start within this disc across the cone
  };
  struct ColorOverLifetimeModule {
    bool enabled = false;
    Gradient color;
  };

  ParticleSystem();

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  ColorOverLifetimeModule colorOverLifetime;

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
  void Clear(bool withChildren = true);
  // Emits count particles now, playing or not.
  void Emit(int count);

  bool isPlaying() const { return playing_; }
  bool isStopped() const { return !playing_; }
  bool isEmitting() const;
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return time_; }  // seconds into the current pass of the duration

  // One step of simulation by dt seconds of the effect's own time (the frame's Update does this).
  void Simulate(float dt);

  Bounds bounds() const override;
  void CollectDraws(const ViewInfo& view, std::vector<DrawCall>& out) override;

  // playOnAwake plays it whenever its object becomes active; going inactive stops and clears it.
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Particle {
    Vector3 position;  // world, or the effect's local space
    Vector3 velocity;
    Color color;
    float size = 1;
    float age = 0;
    float lifetime = 1;
  };
  std::vector<ParticleSystem*> Family(bool withChildren);
  void Spawn(int count);
  Vector3 WorldPosition(const Particle& p) const;

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  float time_ = 0;
  float delayLeft_ = 0;
  float pendingByTime_ = 0;
  float pendingByDistance_ = 0;
  Vector3 lastPosition_;
  bool hasLastPosition_ = false;
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace eng
