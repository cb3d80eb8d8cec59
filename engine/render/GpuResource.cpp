#include "engine/render/GpuResource.hpp"

namespace eng {
namespace {
uint64_t g_nextId = 1;
// Never freed: resources held by other statics are destroyed after this file's statics.
std::vector<uint64_t>& Released() {
  static auto* list = new std::vector<uint64_t>();
  return *list;
}
}  // namespace

GpuResource::GpuResource() : id_(g_nextId++) {}
GpuResource::GpuResource(const GpuResource&) : id_(g_nextId++) {}
GpuResource& GpuResource::operator=(const GpuResource&) {
  MarkChanged();
  return *this;
}
GpuResource::~GpuResource() { Released().push_back(id_); }

std::vector<uint64_t> GpuResource::TakeReleased() {
  std::vector<uint64_t> out;
  out.swap(Released());
  return out;
}

}  // namespace eng
