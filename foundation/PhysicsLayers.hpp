#pragma once
// The project's physics layer settings: the layers' names and which layer pairs collide. The
// contact handlers of weapons, traps and trucks rely on them (many test no side of their own): a
// part never meets a part of its own side, a truck shape meets only the ground.
namespace Vornik {

struct PhysicsLayers {
  static constexpr int ThrownOffLayer = 9;     // parts thrown off a truck
  static constexpr int BodyPhysicsLayer = 12;  // a body part's body-physics object

  // Names the layers and sets the collision matrix of the current World. The game scene's builder
  // calls it, so every World that holds a fight has them.
  static void Apply();
};

}  // namespace Vornik
