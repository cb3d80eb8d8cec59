#include "screens/effects/EffectTemplates.hpp"

#include <algorithm>
#include <memory>

#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Particles.hpp"
#include "foundation/SharedTypes.hpp"
#include "screens/effects/PropItem.hpp"
#include "truck/parts/PartTemplates.hpp"

namespace Vornik::Props {

namespace {

using PartTemplates::Paint;
using PartTemplates::Piece;

// How the pieces fly: a burst of about 6 m/s upwards and up to 3.6 m/s sideways and in depth for a
// piece of 1 kg, so debris lands around the spot the part died on rather than across the stage.
constexpr float kPieceMass = 1;
constexpr float kBurstForce = 5;
constexpr float kBurstHeight = 1.2f;
constexpr float kBurstSpread = 0.6f;

float Volume(const Piece& p) { return std::abs(p.scale.x * p.scale.y * p.scale.z); }

// The piece's extent along each of its own axes.
eng::Vector3 Extent(const Piece& p) {
  const eng::Vector3 mesh = eng::Mesh::Primitive(p.mesh)->bounds().size();
  return eng::Vector3(mesh.x * std::abs(p.scale.x), mesh.y * std::abs(p.scale.y), mesh.z * std::abs(p.scale.z));
}

// Two halves of a piece, cut across its longest side.
std::pair<Piece, Piece> Halves(const Piece& p) {
  const eng::Vector3 extent = Extent(p);
  int axis = 0;
  if (extent.y > extent.x) axis = 1;
  if (extent.z > (axis == 0 ? extent.x : extent.y)) axis = 2;
  eng::Vector3 along;
  (axis == 0 ? along.x : axis == 1 ? along.y : along.z) = 1;
  Piece half = p;
  (axis == 0 ? half.scale.x : axis == 1 ? half.scale.y : half.scale.z) *= 0.5f;
  const float quarter = (axis == 0 ? extent.x : axis == 1 ? extent.y : extent.z) * 0.25f;
  const eng::Vector3 offset = eng::Quaternion::Euler(p.euler) * (along * quarter);
  Piece a = half, b = half;
  a.position = p.position + offset;
  b.position = p.position - offset;
  return {a, b};
}

// Debris is charred: the tier's paint burns dark, the fixed materials keep their look.
std::shared_ptr<eng::Material> DebrisMaterial(Paint paint) {
  if (paint != Paint::Tier) return PartTemplates::PaintMaterial(paint, ItemLevelType::Plastic);
  static const std::shared_ptr<eng::Material> charred =
      eng::Material::Create("Standard", "Charred paint", eng::Color(0.27f, 0.2f, 0.17f));
  return charred;
}

void BuildDebris(eng::Object& root, GameItemTypeEnum type) {
  root.SetLayer(Vornik::Layers::CollideWithJustGroundLayer);
  auto* physics = root.AddComponent<PhysicsProp>();
  physics->ThisTransform.Reset(&root);
  physics->ItemDeathForce = kBurstForce;
  physics->DeathExplosionHeight = kBurstHeight;
  physics->DeathZAxis = kBurstSpread;
  for (const Piece& piece : DebrisPieces(PartTemplates::DesignOf(type))) {
    eng::Object* o = PartTemplates::AddChild(root, "Debris Piece", piece.position);
    o->transform().SetLocalEulerAngles(piece.euler);
    o->transform().SetLocalScale(piece.scale);
    const std::shared_ptr<eng::Mesh>& mesh = eng::Mesh::Primitive(piece.mesh);
    o->AddComponent<eng::MeshRenderer>(mesh, DebrisMaterial(piece.paint));
    auto* box = o->AddComponent<eng::BoxCollider>();
    box->SetCenter(mesh->bounds().center);
    box->SetSize(mesh->bounds().size());
    auto* rb = o->AddComponent<eng::Rigidbody>();
    rb->SetMass(kPieceMass);
    rb->SetUseGravity(true);
    rb->SetIsKinematic(true);  // the pieces hold together until the burst
    physics->rigidbodies.emplace_back(rb);
    physics->colliders.emplace_back(box);
  }
  auto* item = root.AddComponent<PropItem>();
  item->physicsProp.Reset(physics);
}

void SetUpBurst(eng::ParticleSystem& p, float duration, float rate, float lifetime, float speed, float size) {
  p.main.loop = false;
  p.main.duration = duration;
  p.main.startLifetime = lifetime;
  p.main.startSpeed = speed;
  p.main.startSize = size;
  p.main.maxParticles = 200;
  p.main.simulationSpace = eng::ParticleSystem::SimulationSpace::World;
  p.emission.rateOverTime = rate;
  p.shape.angle = 90;
  p.shape.radius = 0.25f;
  p.colorOverLifetime.enabled = true;
}

// A short fireball over a puff of smoke, turned to face the camera (which looks along +z) whatever
// the pose it is made at. The smoke, found first, sets how long the effect lives.
void BuildExplosion(eng::Object& root) {
  eng::Object* burst = PartTemplates::AddChild(root, "Smoke");
  burst->transform().SetLocalEulerAngles(eng::Vector3(0, 180, 0));
  auto* smoke = burst->AddComponent<eng::ParticleSystem>();
  SetUpBurst(*smoke, 0.8f, 30, 0.5f, 1.5f, 0.8f);
  smoke->main.startColor = eng::Color(0.3f, 0.28f, 0.27f);
  smoke->colorOverLifetime.color.SetKeys({{eng::Color(0.45f, 0.4f, 0.36f), 0}, {eng::Color(0.2f, 0.2f, 0.2f), 1}},
                                         {{0.9f, 0}, {0, 1}});
  eng::Object* flash = PartTemplates::AddChild(*burst, "Fireball");
  auto* fire = flash->AddComponent<eng::ParticleSystem>();
  SetUpBurst(*fire, 0.15f, 300, 0.35f, 5, 0.55f);
  fire->main.startColor = eng::Color(1.0f, 0.8f, 0.3f);
  fire->colorOverLifetime.color.SetKeys({{eng::Color(1.0f, 0.95f, 0.55f), 0}, {eng::Color(0.85f, 0.2f, 0.05f), 1}},
                                        {{1, 0}, {0, 1}});
}

}  // namespace

std::string DebrisTemplateName(GameItemTypeEnum type) { return "Debris " + std::string(GameItemTypeName(type)); }

std::vector<Piece> DebrisPieces(const PartTemplates::PartDesign& design) {
  std::vector<Piece> pieces = design.pieces;
  if (pieces.empty()) pieces.push_back({eng::PrimitiveType::Box, {}, design.colliderSize, {}, Paint::Tier});
  if (pieces.size() > static_cast<size_t>(kMostPieces)) {
    // The smallest go; the rest keep the design's order.
    std::vector<size_t> order(pieces.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return Volume(pieces[a]) > Volume(pieces[b]); });
    order.resize(kMostPieces);
    std::sort(order.begin(), order.end());
    std::vector<Piece> kept;
    for (size_t i : order) kept.push_back(pieces[i]);
    pieces = std::move(kept);
  }
  while (pieces.size() < static_cast<size_t>(kFewestPieces)) {
    const auto biggest = std::max_element(pieces.begin(), pieces.end(),
                                          [](const Piece& a, const Piece& b) { return Volume(a) < Volume(b); });
    const auto [a, b] = Halves(*biggest);
    *biggest = a;
    pieces.insert(biggest + 1, b);
  }
  return pieces;
}

void RegisterAll() {
  for (GameItemTypeEnum type : AllGameItemTypes())
    eng::World::RegisterTemplate(DebrisTemplateName(type), [type](eng::Object& root) { BuildDebris(root, type); });
  eng::World::RegisterTemplate(kExplosionTemplate, BuildExplosion);
}

}  // namespace Vornik::Props
