#pragma once
// The switches between the older and the newer driving, suspension and part dynamics. For now
// only the part-dynamics switch, at the asset's default; the asset, its numbers and the switch by
// level come with the physics settings.
namespace Vornik::QV::Truck {

struct QVPhysicsSettingsValuesScriptable {
  bool UseOldPhysicsDynamicSystem = false;
};

class TruckPhysicsSettings {
 public:
  // The one asset of the run, changed in memory only.
  static QVPhysicsSettingsValuesScriptable& GetPhysicsSettings() {
    static QVPhysicsSettingsValuesScriptable settings;
    return settings;
  }
};

}  // namespace Vornik::QV::Truck
