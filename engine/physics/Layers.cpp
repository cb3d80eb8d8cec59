/*
 * Keeps one table of layer names shared by the whole process and, per LayerMatrix, 32 bit rows
 * telling which layers collide. Names are looked up by linear search, and changes to the matrix
 * are written to both layers' rows so that it stays symmetric.
 */
#include "engine/physics/Layers.hpp"

#include <array>

#include "engine/core/Log.hpp"

namespace eng {

namespace {

std::array<std::string, 32>& Names() {
  // Built on first use, so it is ready even for code running during static initialisation.
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}

bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }

}  // namespace

void LayerMask::SetLayerName(int layer, std::string name) {
  if (!ValidLayer(layer)) {
    Log::Error("SetLayerName: layer " + std::to_string(layer) + " is outside 0..31");
    return;
  }
  Names()[static_cast<size_t>(layer)] = std::move(name);
}

std::string LayerMask::LayerToName(int layer) {
  return ValidLayer(layer) ? Names()[static_cast<size_t>(layer)] : std::string();
}

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed slots hold the empty string, so without this check an empty name would match the first
  // of them.
  if (name.empty()) return -1;
  const auto& names = Names();
  // If two layers share a name, the lower number wins.
  for (int i = 0; i < 32; ++i)
    if (names[static_cast<size_t>(i)] == name) return i;
  return -1;
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view n : names) {
    const int layer = NameToLayer(n);
    if (layer >= 0) mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}

void LayerMask::ResetLayerNames() {
  auto& names = Names();
  for (int i = 6; i < 32; ++i) names[static_cast<size_t>(i)].clear();
  names[3].clear();
}

LayerMatrix::LayerMatrix() {
  for (auto& r : rows_) r = ~0u;
}

void LayerMatrix::Ignore(int a, int b, bool ignore) {
  if (!ValidLayer(a) || !ValidLayer(b)) {
    Log::Error("IgnoreLayerCollision: layers " + std::to_string(a) + ", " + std::to_string(b) +
               " must be within 0..31");
    return;
  }
  if (ignore) {
    rows_[a] &= ~(1u << b);
    rows_[b] &= ~(1u << a);
  } else {
    rows_[a] |= 1u << b;
    rows_[b] |= 1u << a;
  }
}

uint32_t LayerMatrix::RowsOf(uint32_t layers) const {
  uint32_t out = 0;
  // Stops once no set bits remain: layers 0b101 joins rows 0 and 2. Symmetry makes this union the
  // layers that collide with any of those given.
  for (int i = 0; layers; ++i, layers >>= 1)
    if (layers & 1u) out |= rows_[i];
  return out;
}

}  // namespace eng
