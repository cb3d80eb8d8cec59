#pragma once
// The designers' tuning values, one asset reached by every reader through DeveloperOptions::Value.
// The asset is content ("Options/OptionsValue"); for now it carries the thorn-wall switch only.
#include <memory>
#include <string_view>

#include "engine/core/Json.hpp"
#include "foundation/Singleton.hpp"

namespace Vornik {

struct OptionsValueScriptable {
  bool IsThornsEnable = false;  // thorn walls close in at fight start (with the level rules there)
};
QV_FIELDS(OptionsValueScriptable, IsThornsEnable)

class DeveloperOptions : public Singleton<DeveloperOptions> {
 public:
  static constexpr const char* kOptionsValuePath = "Options/OptionsValue";

  std::shared_ptr<OptionsValueScriptable> optionsValueDatabase;

  // The registered manager's asset; a new asset (every switch off), logged, when there is none.
  static const OptionsValueScriptable& Value();
  // The asset read from the content; a new asset, logged, when it cannot be read.
  static std::shared_ptr<OptionsValueScriptable> Load(std::string_view path = kOptionsValuePath);
};

}  // namespace Vornik
