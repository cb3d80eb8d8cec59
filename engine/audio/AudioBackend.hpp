#pragma once
// What actually makes sound. The engine decides when a voice starts, ends, pauses and how loud it
// is; a backend only carries that out. Headless runs use the NullAudioBackend, tests the
// RecordingAudioBackend, and the windowed build the SDL2_mixer one (engine/sdl).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"

namespace eng {

using VoiceId = std::uint32_t;

struct VoiceStart {
  ClipRef clip;
  float gain = 1;   // 0..1, the source volume times the listener volume
  float pitch = 1;  // playback speed
  bool loop = false;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // The id is the engine's; false when the backend could not start it (the engine keeps the
  // voice's timing anyway, silent).
  virtual bool Play(VoiceId id, const VoiceStart& start) = 0;
  virtual void Stop(VoiceId id) = 0;
  virtual void SetPaused(VoiceId id, bool paused) = 0;
  virtual void SetGain(VoiceId id, float gain) = 0;
  virtual std::string name() const = 0;
};

class NullAudioBackend : public AudioBackend {
 public:
  bool Play(VoiceId, const VoiceStart&) override { return true; }
  void Stop(VoiceId) override {}
  void SetPaused(VoiceId, bool) override {}
  void SetGain(VoiceId, float) override {}
  std::string name() const override { return "null"; }
};

// Keeps every call, and which voices are sounding, for tests to read.
class RecordingAudioBackend : public AudioBackend {
 public:
  enum class Kind { Play, Stop, Pause, Resume, Gain };
  struct Call {
    Kind kind;
    VoiceId voice;
    std::string clip;  // the clip's name
    float gain = 0;
    float pitch = 1;
    bool loop = false;
  };

  bool Play(VoiceId id, const VoiceStart& start) override;
  void Stop(VoiceId id) override;
  void SetPaused(VoiceId id, bool paused) override;
  void SetGain(VoiceId id, float gain) override;
  std::string name() const override { return "recording"; }

  const std::vector<Call>& calls() const { return calls_; }
  // Names of the clips of the voices started and not stopped (paused ones included), by start.
  std::vector<std::string> sounding() const;
  int PlayCount(const std::string& clip) const;  // Play calls for that clip
  void ClearCalls() { calls_.clear(); }

 private:
  struct Live {
    VoiceId id;
    std::string clip;
  };
  std::vector<Call> calls_;
  std::vector<Live> live_;
};

}  // namespace eng
