#pragma once
// A designers' asset that the developer panel edits in memory: one shared record for the whole run,
// read from content at its first use, so what the setters wrote outlasts scene reloads until the
// app ends. Content that cannot be read gives a new asset's values, logged with what that means
// for the game; content that lacks keys is named with them by the content reader.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Content.hpp"
#include "engine/core/Log.hpp"

namespace Vornik {

template <class T>
class RunAsset {
 public:
  // what names the asset in the log ("tuning options"); fallback says what a new asset means.
  RunAsset(std::string_view path, std::string_view what, std::string_view fallback)
      : path_(path), what_(what), fallback_(fallback) {}

  // A fresh read of the content at path.
  std::shared_ptr<T> Load(std::string_view path) const {
    auto asset = std::make_shared<T>();
    if (!eng::Content::Load(path, *asset)) {
      eng::Log::Error("VORN| The " + what_ + " " + std::string(path) + " cannot be read; " + fallback_);
      *asset = T{};
    }
    return asset;
  }
  // The run's asset, read from the shipped path at its first use.
  std::shared_ptr<T> Shipped() {
    if (!shipped_) shipped_ = Load(path_);
    return shipped_;
  }
  // Forgets the run's asset, as a new run of the app would.
  void Reset() { shipped_.reset(); }

 private:
  std::string path_, what_, fallback_;
  std::shared_ptr<T> shipped_;
};

}  // namespace Vornik
