/*
 * Stateless helpers that act at once on the objects they are given. Null objects and empty handles
 * are skipped, so a boss built without a gauge, panel or head can still call them.
 */
#include "opponents/BossParts.hpp"

#include "engine/core/Random.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "foundation/GameManager.hpp"

namespace BossParts {

int ChildCount(const eng::Object* parent) { return parent ? parent->transform().childCount() : 0; }

// A count of zero or less leaves every child hidden, and one above the number of children shows
// them all.
void ShowFirstChildren(eng::Object* parent, int count) {
  if (!parent) return;
  const eng::Transform& t = parent->transform();
  for (int i = 0; i < t.childCount(); ++i) t.GetChild(i)->gameObject()->SetActive(false);
  for (int i = 0; i < t.childCount() && i < count; ++i) t.GetChild(i)->gameObject()->SetActive(true);
}

void SetChildActive(eng::Object* parent, int index, bool active) {
  if (!parent || index < 0 || index >= parent->transform().childCount()) return;
  parent->transform().GetChild(index)->gameObject()->SetActive(active);
}

void SetInstanceColor(eng::MeshRenderer* renderer, int slot, const std::shared_ptr<eng::Material>& source) {
  if (!renderer || !source || slot < 0) return;
  std::vector<std::shared_ptr<eng::Material>> materials = renderer->materials();
  if (slot >= static_cast<int>(materials.size()) || !materials[static_cast<size_t>(slot)]) return;
  // The vector is a copy but its pointers lead to the renderer's materials, so nothing is written
  // back. The source is only read.
  materials[static_cast<size_t>(slot)]->SetColor("_Color", source->GetColor("_Color"));
}

void SetPartsActive(GameItemList parts, bool active) {
  for (const auto& part : parts)
    if (GameItem* item = part.Get()) item->SetActivate(active);
}

void BurstHead(eng::Object* head, eng::Object* destructHead) {
  if (head) head->SetActive(false);
  if (!destructHead) return;
  // Detached before it shows, so the pieces no longer depend on the boss's own objects.
  destructHead->transform().SetParent(nullptr, true);
  destructHead->SetActive(true);
  for (eng::Rigidbody* rb : destructHead->GetComponentsInChildren<eng::Rigidbody>()) {
    const eng::Vector3 at = rb->transform()->position();
    rb->AddExplosionForce(kBurstExplosionForce, at, kBurstExplosionRadius);
    // A draw of 0.7 pushes the piece with -100 along z, one of 0.5 or less with +100.
    const float side = eng::Random::value() > 0.5f ? -1.0f : 1.0f;
    rb->AddForce(eng::Vector3(0, 0, side * kBurstDepthForce));
  }
}

}  // namespace BossParts
