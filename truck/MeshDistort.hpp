#pragma once
// The dent deformer of a part's mesh: a list of distortion entries (enabled flag, force) that it
// applies again whenever it is told to update. Parts only ever use the first entry.
#include <vector>

#include "engine/core/Object.hpp"

struct DistortEntry {
  bool enabled = false;
  float force = 0;
};

class MeshDistort : public eng::Component {
 public:
  MeshDistort() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  std::vector<DistortEntry> distortions{DistortEntry{}};

  // Re-applies the deformation from the entries.
  void UpdateDistort() { ++updateCount_; }
  int updateCount() const { return updateCount_; }

 private:
  int updateCount_ = 0;
};
