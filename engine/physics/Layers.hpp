#pragma once
// Physics layers: 32 numbered layers with project-wide names, masks built from names, and the
// per-world matrix of which layer pairs collide.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace eng {

// A set of layers as a bit mask (bit n = layer n).
struct LayerMask {
  int value = 0;
  constexpr LayerMask() = default;
  constexpr LayerMask(int v) : value(v) {}
  constexpr operator int() const { return value; }

  static constexpr int kAll = ~0;
  // Layer names are project settings shared by every world: the application names its layers
  // once at start-up. Unnamed layers have the empty name.
  static void SetLayerName(int layer, std::string name);
  static std::string LayerToName(int layer);
  static int NameToLayer(std::string_view name);  // -1 for an unknown name
  // Unknown names add nothing to the mask.
  static int GetMask(std::initializer_list<std::string_view> names);
  static void ResetLayerNames();  // back to the built-in names only
};

// Which layer pairs collide; symmetric, every pair on by default.
class LayerMatrix {
 public:
  LayerMatrix();
  void Ignore(int a, int b, bool ignore);
  bool Collides(int a, int b) const { return (rows_[a & 31] >> (b & 31)) & 1u; }
  // Layers that layer `a` collides with.
  uint32_t Row(int a) const { return rows_[a & 31]; }
  // Layers that collide with any layer of `layers`.
  uint32_t RowsOf(uint32_t layers) const;

 private:
  uint32_t rows_[32];
};

}  // namespace eng
