#include "truck/parts/MeshDistort.hpp"

#include <algorithm>
#include <cstdint>

#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"

MeshDistort::~MeshDistort() = default;

namespace {

// A fixed share in [0, 1] per vertex position, so a dent looks uneven yet the same at every
// update, and the corners a mesh splits per face move together (no cracks).
float VertexShare(eng::Vector3 at) {
  auto q = [](float v) { return static_cast<uint32_t>(static_cast<int32_t>(v * 1024.0f)); };
  uint32_t h = q(at.x) * 73856093u ^ q(at.y) * 19349663u ^ q(at.z) * 83492791u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return static_cast<float>(h & 0xffffu) / 65535.0f;
}

}  // namespace

MeshDistort::Dented& MeshDistort::Of(eng::MeshRenderer& renderer) {
  for (Dented& d : dented_)
    if (d.renderer.Get() == &renderer) return d;
  Dented d;
  d.renderer.Reset(&renderer);
  d.original = renderer.mesh();
  if (d.original) {
    d.own = std::make_shared<eng::Mesh>(*d.original);
    d.own->name = d.original->name + " (Dented)";
    renderer.SetMesh(d.own);
  }
  dented_.push_back(std::move(d));
  return dented_.back();
}

void MeshDistort::UpdateDistort() {
  ++updateCount_;
  if (!enabled()) return;
  float force = 0;
  for (const DistortEntry& entry : distortions)
    if (entry.enabled) force += entry.force;
  std::erase_if(dented_, [](const Dented& d) { return !d.renderer; });
  const eng::Object* whole = keepWhole.Get();
  for (eng::MeshRenderer* renderer : gameObject()->GetComponentsInChildren<eng::MeshRenderer>(true)) {
    if (whole && renderer->transform()->IsChildOf(&whole->transform())) continue;
    Dented& d = Of(*renderer);
    if (!d.original || !d.own) continue;
    const std::vector<eng::Vector3>& from = d.original->vertices();
    const eng::Vector3 centre = d.original->bounds().center;
    std::vector<eng::Vector3> to(from.size());
    for (size_t i = 0; i < from.size(); ++i)
      to[i] = from[i] + (centre - from[i]) * (std::clamp(force, 0.0f, 1.0f) * VertexShare(from[i]));
    d.own->SetVertices(std::move(to));  // which also puts the bounds round the new vertices
    d.own->RecalculateNormals();
  }
}
