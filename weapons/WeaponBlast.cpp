/*
 * Builds a blast as a child object whose particle system takes its timing, size and colours from
 * the given look.
 */
#include "weapons/WeaponBlast.hpp"

#include "engine/core/Object.hpp"
#include "engine/ui/Particles.hpp"
#include "truck/parts/PartDesign.hpp"

namespace Vornik::QV::Weapon {

void AddBlast(eng::Object& root, const BlastLook& look) {
  // The burst faces the camera, which looks along +z.
  eng::Object* burst = PartTemplates::AddChild(root, "Burst");
  burst->transform().SetLocalEulerAngles(eng::Vector3(0, 180, 0));
  auto* sparks = burst->AddComponent<eng::ParticleSystem>();
  sparks->main.loop = false;
  sparks->main.duration = look.seconds;
  sparks->main.startLifetime = look.lifetime;
  sparks->main.startSpeed = look.speed;
  sparks->main.startSize = look.size;
  sparks->main.startColor = look.color;
  sparks->main.maxParticles = look.maxParticles;
  // Sparks already emitted stay where they are in the world if the root moves.
  sparks->main.simulationSpace = eng::ParticleSystem::SimulationSpace::World;
  // The default look emits 400 a second for 0.1 seconds, about 40 sparks, which stays under its
  // cap of 60.
  sparks->emission.rateOverTime = look.rate;
  sparks->shape.angle = 90;
  sparks->shape.radius = look.radius;
  sparks->colorOverLifetime.enabled = true;
  // Opacity falls in step with the colour: halfway through its life a spark is half transparent.
  sparks->colorOverLifetime.color.SetKeys({{look.hot, 0}, {look.cold, 1}}, {{1, 0}, {0, 1}});
}

}  // namespace Vornik::QV::Weapon
