#pragma once
// What a weapon's blast looks like: a one-shot burst of sparks in the world, facing the camera,
// fading from a hot colour to a dark one. The cannon's and the rocket's blasts differ only in
// these values; the defaults are the cannon's.
#include "engine/core/Math.hpp"

namespace eng {
class Object;
}  // namespace eng

namespace Vornik::QV::Weapon {

struct BlastLook {
  float seconds = 0.1f;    // how long it emits
  float lifetime = 0.35f;  // of a spark, seconds
  float speed = 4;         // units/s
  float size = 0.3f;       // units
  eng::Color color{1.0f, 0.7f, 0.25f};
  int maxParticles = 60;
  float rate = 400;      // sparks/s
  float radius = 0.1f;   // units, of the disc the sparks leave
  eng::Color hot{1.0f, 0.85f, 0.4f};   // at a spark's birth
  eng::Color cold{0.6f, 0.15f, 0.05f};  // at its end, faded out
};

// The burst, as a child "Burst" of root.
void AddBlast(eng::Object& root, const BlastLook& look);

}  // namespace Vornik::QV::Weapon
