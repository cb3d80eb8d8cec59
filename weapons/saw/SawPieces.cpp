/*
 * Builds the drawn pieces of a saw blade as child objects from primitive meshes and particle
 * systems. The two effects share one setup routine, AddGrit, which reads their settings from
 * constant tables. The disc and its teeth sit on one child, so turning that child spins them
 * together.
 */
#include "weapons/saw/SawPieces.hpp"

#include "engine/core/Object.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/ui/Particles.hpp"
#include "truck/parts/PartDesign.hpp"

namespace PartTemplates {
namespace {

using eng::Vector3;
using P = eng::PrimitiveType;

constexpr int kTeeth = 8;
constexpr float kDiscThickness = 0.03f;

void AddMesh(eng::Object& parent, P mesh, Vector3 at, Vector3 scale, Vector3 euler, Paint paint) {
  PartTemplates::AddMesh(parent, mesh, at, scale, euler, PaintMaterial(paint, ItemLevelType::Plastic));
}

// What tells the blade's two effects apart; both throw world-space particles from a cone.
struct Grit {
  bool loop;
  float duration, lifetime, speed, size, gravity;
  int maxParticles;
  float rate, coneAngle, coneRadius;
  eng::Color from, to;  // over each particle's life, fading out
};

// At 90 a second living 0.25 seconds, about 23 sparks are alive at once, well under the cap of 60.
constexpr Grit kSparks{true, 1, 0.25f, 3.5f, 0.07f, 0.5f, 60, 90, 35, 0.05f,
                       eng::Color(1.0f, 0.95f, 0.6f), eng::Color(0.9f, 0.3f, 0.05f)};
// One puff gives about 30 grains, 50 a second for 0.6 seconds, within the cap of 40.
constexpr Grit kDust{false, 0.6f, 0.45f, 1.6f, 0.22f, 0.3f, 40, 50, 55, 0.15f,
                     eng::Color(0.6f, 0.52f, 0.42f), eng::Color(0.45f, 0.4f, 0.35f)};

eng::ParticleSystem* AddGrit(eng::Object& o, const Grit& g) {
  auto* p = o.AddComponent<eng::ParticleSystem>();
  p->main.loop = g.loop;
  p->main.playOnAwake = !g.loop;  // the sparks wait for a bite; the dust puffs as it is made
  p->main.duration = g.duration;
  p->main.startLifetime = g.lifetime;
  p->main.startSpeed = g.speed;
  p->main.startSize = g.size;
  p->main.startColor = g.from;
  p->main.gravityModifier = g.gravity;
  p->main.maxParticles = g.maxParticles;
  p->main.simulationSpace = eng::ParticleSystem::SimulationSpace::World;
  p->emission.rateOverTime = g.rate;
  p->shape.angle = g.coneAngle;
  p->shape.radius = g.coneRadius;
  p->colorOverLifetime.enabled = true;
  // A key is a value followed by its time, so the second list takes opacity from 1 at birth to 0
  // at the end.
  p->colorOverLifetime.color.SetKeys({{g.from, 0}, {g.to, 1}}, {{1, 0}, {0, 1}});
  return p;
}

}  // namespace

eng::Object* AddSawSparks(eng::Object& blade, float radius) {
  eng::Object* o = AddChild(blade, "Sparks", Vector3(radius, 0, 0));
  o->transform().SetLocalEulerAngles(Vector3(-60, 90, 0));  // up and forward, out of the cut
  AddGrit(*o, kSparks);
  // Left inactive and with playOnAwake off, so the caller has to activate the object and also play
  // the effect.
  o->SetActive(false);
  return o;
}

eng::Object* AddSawDisc(eng::Object& parent, float radius) {
  eng::Object* spin = AddChild(parent, "Blade Spin");
  AddMesh(*spin, P::Cylinder, {}, {2 * radius * 0.92f, kDiscThickness, 2 * radius * 0.92f}, kFacingZ, Paint::Steel);
  for (int i = 0; i < kTeeth; ++i) {
    // Eight teeth stand 45 degrees apart: tooth 2 sits at 90, straight up, and its box is turned
    // to 120.
    const float degrees = 360.0f * static_cast<float>(i) / kTeeth;
    const Vector3 at = eng::Quaternion::Euler(0, 0, degrees) * Vector3(radius * 0.9f, 0, 0);
    AddMesh(*spin, P::Box, at, {0.16f, 0.1f, kDiscThickness * 1.5f}, {0, 0, degrees + 30}, Paint::Dark);
  }
  return spin;
}

void AddSawDust(eng::Object& root) {
  eng::Object* puff = AddChild(root, "Dust");
  puff->transform().SetLocalEulerAngles(Vector3(-90, 0, 0));  // up
  AddGrit(*puff, kDust);
}

}  // namespace PartTemplates
