#pragma once
// The project's physics layer settings: the layers' names and which layer pairs collide. The
// contact handlers of weapons, traps and trucks rely on them (many test no side of their own): a
// part never meets a part of its own side, a truck shape meets only the ground.
namespace Vornik {

struct PhysicsLayers {
  static constexpr int ThrownOffLayer = 9;     // parts thrown off a truck
  static constexpr int BodyPhysicsLayer = 12;  // a body part's body-physics object

  // Names the layers (once per run) and sets the collision matrix of the current World.
  static void Apply();
};

}  // namespace Vornik
