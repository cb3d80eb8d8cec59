/*
 * Plays the engine's voices through SDL_mixer channels. Play converts the clip to the device's
 * format, or reuses a cached copy, picks a free channel and records the voice id in owners_. Stop,
 * SetPaused and SetGain find the channel by that id and do nothing when it is not there. A channel
 * stays reserved until Stop clears its owner, even after its sound has run out. Opening tries the
 * default driver, then the dummy one, and the backend's destructor closes what was opened.
 */
#include "engine/sdl/AudioMixer.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "engine/core/Log.hpp"

namespace eng {

namespace {

constexpr int kRate = 44100;
constexpr int kChunkFrames = 1024;  // about 23 ms of latency
constexpr int kChannels = 32;       // voices at once; more are timed but silent

// One clip converted to the device's format at one playback speed. SDL_mixer has no per-channel
// pitch, so a pitched voice plays a copy resampled as if the clip had a different rate.
struct Converted {
  // Weak, so the cache does not keep a clip alive; expiry marks the copy as ready to be freed.
  std::weak_ptr<const AudioClip> clip;
  // The chunk points into this buffer instead of owning samples, so the buffer must stay unchanged
  // while the chunk exists.
  std::vector<Uint8> pcm;
  Mix_Chunk* chunk = nullptr;
};

class MixerBackend : public AudioBackend {
 public:
  MixerBackend(std::string driver, int frequency, Uint16 format, int channels)
      : driver_(std::move(driver)), frequency_(frequency), format_(format), channels_(channels) {
    // Sized by the number of channels SDL_mixer really allocated, which can be lower than the
    // number asked for.
    owners_.assign(static_cast<size_t>(Mix_AllocateChannels(kChannels)), 0);
  }

  ~MixerBackend() override {
    // Channels stop before their chunks go, and the chunks go before the device closes.
    Mix_HaltChannel(-1);
    for (auto& [key, c] : cache_) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Play(VoiceId id, const VoiceStart& start) override {
    if (!start.clip) return false;
    Mix_Chunk* chunk = ChunkFor(start.clip, start.pitch);
    if (!chunk) return false;
    const int channel = FreeChannel();
    if (channel < 0) {
      if (!warnedFull_) Log::Warning("All sound channels are busy; further sounds play silently");
      warnedFull_ = true;
      return false;
    }
    // The volume is set before playback starts, so the first samples do not sound at the gain of
    // the channel's last voice.
    Mix_Volume(channel, Volume(start.gain));
    if (Mix_PlayChannel(channel, chunk, start.loop ? -1 : 0) < 0) {
      Log::Warning(std::string("Sound channel failed: ") + Mix_GetError());
      return false;
    }
    owners_[static_cast<size_t>(channel)] = id;
    return true;
  }

  void Stop(VoiceId id) override {
    const int ch = ChannelOf(id);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    owners_[static_cast<size_t>(ch)] = 0;
  }

  void SetPaused(VoiceId id, bool paused) override {
    const int ch = ChannelOf(id);
    if (ch < 0) return;
    if (paused) {
      Mix_Pause(ch);
    } else {
      Mix_Resume(ch);
    }
  }

  void SetGain(VoiceId id, float gain) override {
    const int ch = ChannelOf(id);
    if (ch >= 0) Mix_Volume(ch, Volume(gain));
  }

  std::string name() const override { return "SDL2_mixer (" + driver_ + ")"; }

 private:
  static int Volume(float gain) {
    // Gain 0.5 gives 64 of SDL_mixer's 128; a gain of 2 is clamped and gives 128.
    return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  }

  int ChannelOf(VoiceId id) const {
    for (size_t i = 0; i < owners_.size(); ++i)
      if (owners_[i] == id) return static_cast<int>(i);
    return -1;
  }

  // A channel is reused only once the engine has ended its voice, even if the device finished a
  // little earlier, so stopping an old voice can never cut a newer one.
  int FreeChannel() const {
    for (size_t i = 0; i < owners_.size(); ++i)
      if (owners_[i] == 0 && !Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
    return -1;
  }

  Mix_Chunk* ChunkFor(const ClipRef& clip, float pitch) {
    Forget();
    // Pitch is keyed in hundredths, so 1.501 and 1.5 share the copy made for whichever came first.
    const auto key = std::make_pair(clip.get(), static_cast<int>(std::lround(pitch * 100)));
    if (auto it = cache_.find(key); it != cache_.end() && !it->second.clip.expired()) return it->second.chunk;

    // At pitch 1.5 a 44100 Hz clip is declared as 66150 Hz; converted to a 44100 Hz device it has
    // two thirds of the frames and plays 1.5 times as fast.
    const int sourceRate = std::max(1000, static_cast<int>(std::lround(clip->frequency() * pitch)));
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, sourceRate, format_, static_cast<Uint8>(channels_), frequency_) < 0) {
      Log::Warning(std::string("Sound \"") + clip->name() + "\" cannot be converted: " + SDL_GetError());
      return nullptr;
    }
    const size_t bytes = clip->data().size() * sizeof(float);
    Converted c;
    c.clip = clip;
    // SDL converts in place, so the buffer needs room for the largest intermediate size, len_mult
    // times the input.
    c.pcm.resize(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(c.pcm.data(), clip->data().data(), bytes);
    cvt.buf = c.pcm.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
      Log::Warning(std::string("Sound \"") + clip->name() + "\" cannot be converted: " + SDL_GetError());
      return nullptr;
    }
    c.pcm.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    c.chunk = Mix_QuickLoad_RAW(c.pcm.data(), static_cast<Uint32>(c.pcm.size()));
    if (!c.chunk) {
      Log::Warning(std::string("Sound \"") + clip->name() + "\" cannot be loaded: " + Mix_GetError());
      return nullptr;
    }
    auto& slot = cache_[key];
    if (slot.chunk) Mix_FreeChunk(slot.chunk);  // an older clip that happened to share the address
    // Moving the vector keeps its heap block, so the chunk's pointer into pcm stays valid.
    slot = std::move(c);
    return slot.chunk;
  }

  // Frees the copies of clips nobody holds any more, once no channel plays them.
  void Forget() {
    for (auto it = cache_.begin(); it != cache_.end();) {
      if (it->second.clip.expired() && !InUse(it->second.chunk)) {
        Mix_FreeChunk(it->second.chunk);
        it = cache_.erase(it);
      } else {
        ++it;
      }
    }
  }

  bool InUse(Mix_Chunk* chunk) const {
    for (size_t i = 0; i < owners_.size(); ++i)
      if (Mix_Playing(static_cast<int>(i)) && Mix_GetChunk(static_cast<int>(i)) == chunk) return true;
    return false;
  }

  std::string driver_;
  int frequency_;
  Uint16 format_;
  int channels_;
  std::vector<VoiceId> owners_;  // the engine's voice on each channel, 0 for none
  std::map<std::pair<const AudioClip*, int>, Converted> cache_;
  bool warnedFull_ = false;
};

bool OpenDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) return false;
  if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kChunkFrames) == 0) return true;
  // Undoes the init so that a second attempt starts the subsystem afresh and reads the driver
  // setting again.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

}  // namespace

std::unique_ptr<AudioBackend> OpenMixerAudio() {
  if (!OpenDevice()) {
    Log::Warning(std::string("No sound device (") + SDL_GetError() + "); using the silent dummy driver");
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!OpenDevice()) {
      Log::Error(std::string("The dummy sound driver failed too (") + SDL_GetError() + "); sound is off");
      return std::make_unique<NullAudioBackend>();
    }
  }
  int frequency = 0;
  int channels = 0;
  Uint16 format = 0;
  // The device may have opened with another rate or channel count than requested; clips are
  // converted to what it reports.
  Mix_QuerySpec(&frequency, &format, &channels);
  const char* driver = SDL_GetCurrentAudioDriver();
  return std::make_unique<MixerBackend>(driver ? driver : "unknown", frequency, format, channels);
}

}  // namespace eng
