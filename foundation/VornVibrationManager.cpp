#include "foundation/VornVibrationManager.hpp"

namespace Vornik {

// Filled in with the cool-down and the switch; until then nothing vibrates.
void VornVibrationManager::Vibrate(VibrationType) {}

void VornVibrationManager::Start() {}

}  // namespace Vornik
