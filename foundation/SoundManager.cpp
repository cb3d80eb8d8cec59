#include "foundation/SoundManager.hpp"

namespace Vornik {

// Filled in with the sound table; until then nothing sounds.
void SoundManager::PlaySound(SoundType, SoundWeaponType) {}

void SoundManager::Awake() { Singleton<SoundManager>::Awake(); }

}  // namespace Vornik
