#include "foundation/DeveloperOptions.hpp"

#include <string>

#include "engine/core/Content.hpp"
#include "engine/core/Log.hpp"

namespace Vornik {

const OptionsValueScriptable& DeveloperOptions::Value() {
  static const OptionsValueScriptable none;
  const DeveloperOptions* self = Instance();
  if (self && self->optionsValueDatabase) return *self->optionsValueDatabase;
  eng::Log::Warning("VORN| No tuning options in the scene; every option reads off");
  return none;
}

std::shared_ptr<OptionsValueScriptable> DeveloperOptions::Load(std::string_view path) {
  auto asset = std::make_shared<OptionsValueScriptable>();
  if (!eng::Content::Load(path, *asset)) {
    eng::Log::Error("VORN| The tuning options " + std::string(path) + " cannot be read; every option reads off");
  }
  return asset;
}

}  // namespace Vornik
