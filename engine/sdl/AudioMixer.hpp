#pragma once
// The audio backend of the windowed build, on SDL2_mixer. Opens the default device; when none
// opens (a machine without sound, a container, CI) it falls back to SDL's dummy driver, so timing
// and the rest of the game behave the same, and to the null backend when even that fails.
#include <memory>

#include "engine/audio/AudioBackend.hpp"

namespace eng {

// Hand the result to AudioSystem::SetBackend. Before SDL quits, replace it (SetBackend(nullptr)):
// the backend closes the device and the audio subsystem as it goes.
std::unique_ptr<AudioBackend> OpenMixerAudio();

}  // namespace eng
