#pragma once
// Meshes and textures live in main memory; a drawing backend keeps its own copy on the graphics
// device, keyed by the resource's id and refreshed when the version moves on. When a resource is
// destroyed its id goes on a release list that the backend empties at the start of each frame.
#include <cstdint>
#include <vector>

namespace eng {

class GpuResource {
 public:
  GpuResource();
  GpuResource(const GpuResource&);             // a copy is a new resource
  GpuResource& operator=(const GpuResource&);  // keeps its own id, counts as changed
  virtual ~GpuResource();

  uint64_t gpuId() const { return id_; }
  uint32_t version() const { return version_; }

  // Ids destroyed since the last call.
  static std::vector<uint64_t> TakeReleased();

 protected:
  void MarkChanged() { ++version_; }

 private:
  uint64_t id_;
  uint32_t version_ = 1;
};

}  // namespace eng
