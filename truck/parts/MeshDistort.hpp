#pragma once
// The dent deformer of a part's mesh: a list of distortion entries (enabled flag, force) that it
// applies again whenever it is told to update. Parts only ever use the first entry.
//
// Part models draw shared meshes (one per shape for every part of the game), so a dent is made on
// a copy of its own for each renderer under the deformer's object, taken at the first dent and
// reshaped from the shared original at every update; the shared meshes never change.
#include <memory>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"

namespace eng {
class Mesh;
class MeshRenderer;
}  // namespace eng

struct DistortEntry {
  bool enabled = false;
  float force = 0;  // how far each vertex may sink towards the piece's centre, as a share of its distance
};

class MeshDistort : public eng::Component {
 public:
  MeshDistort() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }
  ~MeshDistort() override;

  std::vector<DistortEntry> distortions{DistortEntry{}};
  // Renderers at or below this object are never dented (a body's pilots ride undented).
  eng::Handle<eng::Object> keepWhole;

  // Re-applies the deformation from the enabled entries to every renderer under the object
  // (inactive ones too); nothing while the component is disabled.
  void UpdateDistort();
  int updateCount() const { return updateCount_; }

 private:
  struct Dented {
    eng::Handle<eng::MeshRenderer> renderer;
    std::shared_ptr<eng::Mesh> original;  // the shared mesh the renderer drew before
    std::shared_ptr<eng::Mesh> own;       // the renderer's copy, drawn from the first dent on
  };
  Dented& Of(eng::MeshRenderer& renderer);
  std::vector<Dented> dented_;
  int updateCount_ = 0;
};
