/*
 * Keeps one list of playing voices for all audio sources and times them itself; the backend is
 * told when to start, stop, hold or change the gain of a voice. Play and PlayOneShot add voices
 * through StartVoice, which also hooks the shared mixer into the source's world. From then on
 * OnUpdate advances positions, wraps looping voices and drops those that have ended or lost their
 * source. Sources find their voices by ownerKey. The listener's pause and volume live in the same
 * mixer, so they reach the voices of every world.
 */
#include "engine/audio/AudioSource.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"

namespace eng {

namespace {

constexpr float kMinPitch = 0.05f;
constexpr float kMaxPitch = 4.0f;

struct Voice {
  VoiceId id = 0;
  Handle<AudioSource> owner;
  const AudioSource* ownerKey = nullptr;  // identity even after the owner is gone
  World* world = nullptr;
  bool main = false;  // started by Play rather than PlayOneShot
  ClipRef clip;
  float pitch = 1;
  float scale = 1;
  bool loop = false;
  double position = 0;  // seconds of the clip played
  long long startFrame = 0;
  bool paused = false;  // by the source
  bool appliedPaused = false;
  float appliedGain = 0;
};

// Times the voices once per frame (the OnUpdate slot), and keeps the backend's pause and gain in
// step with the sources and the listener.
class Mixer : public FrameModule {
 public:
  void OnUpdate() override;
  void StopVoice(size_t index);
  float GainOf(const Voice& v) const;
  bool EffectivePause(const Voice& v) const { return v.paused || listenerPaused; }
  void Refresh(Voice& v);

  std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
  std::vector<Voice> voices;
  VoiceId nextId = 0;
  bool listenerPaused = false;
  float listenerVolume = 1;
};

Mixer& M() {
  static Mixer mixer;
  return mixer;
}

float GainOf(const AudioSource& s, float scale, float listenerVolume) {
  if (s.mute) return 0;
  // The scale has no upper cap, so the gain can pass 1: volume 0.5, scale 3 and listener volume 1
  // give 1.5.
  return std::clamp(s.volume, 0.0f, 1.0f) * std::max(0.0f, scale) * listenerVolume;
}

float Mixer::GainOf(const Voice& v) const {
  const AudioSource* s = v.owner.Get();
  return s ? eng::GainOf(*s, v.scale, listenerVolume) : 0.0f;
}

void Mixer::Refresh(Voice& v) {
  const bool paused = EffectivePause(v);
  if (paused != v.appliedPaused) {
    backend->SetPaused(v.id, paused);
    v.appliedPaused = paused;
  }
  const float gain = GainOf(v);
  // The comparison is with the last gain sent, so a slow fade still gets through: steps of 0.00004
  // are held back twice and sent at the third, when the gap is 0.00012.
  if (std::abs(gain - v.appliedGain) > 1e-4f) {
    backend->SetGain(v.id, gain);
    v.appliedGain = gain;
  }
}

void Mixer::StopVoice(size_t index) {
  backend->Stop(voices[index].id);
  // Later voices move down one place, so a loop that stops voice i must look at i again, and
  // references into the list no longer hold.
  voices.erase(voices.begin() + static_cast<std::ptrdiff_t>(index));
}

void Mixer::OnUpdate() {
  World* world = World::CurrentOrNull();
  if (!world) return;
  const double dt = Time::unscaledDeltaTime();
  const long long frame = Time::frameCount();
  for (size_t i = 0; i < voices.size();) {
    Voice& v = voices[i];
    if (!v.owner) {  // its source, or the source's whole world, is gone
      StopVoice(i);
      continue;
    }
    // Voices of a world that is not the current one keep their position and are neither timed nor
    // refreshed here.
    if (v.world != world) {
      ++i;
      continue;
    }
    Refresh(v);
    // A voice started during this frame has not yet sounded for this frame's time.
    if (!EffectivePause(v) && v.startFrame != frame) {
      // Position counts clip seconds, not real ones: a 0.02 s frame at pitch 2 adds 0.04.
      v.position += dt * v.pitch;
      const double length = v.clip->length();
      if (v.position >= length) {
        if (!v.loop) {
          StopVoice(i);
          continue;
        }
        // Keeps the overshoot, so the loop does not drift: 2.03 s into a 2 s clip becomes 0.03. A
        // frame longer than several loops also lands within the clip.
        v.position = std::fmod(v.position, length);
      }
    }
    ++i;
  }
}

bool MayPlay(const AudioSource& s, const char* what) {
  if (s.enabled() && s.gameObject()->activeInHierarchy()) return true;
  Log::Warning(std::string("Cannot ") + what + " on the disabled audio source of \"" + s.name() + "\"");
  return false;
}

void StartVoice(AudioSource& s, const ClipRef& clip, bool main, bool loop, float scale) {
  Mixer& m = M();
  World& world = s.gameObject()->world();
  world.AddModule(&m);  // idempotent; the first voice of a world hooks the mixer into its frame
  Voice v;
  v.id = ++m.nextId;
  v.owner = Handle<AudioSource>(&s);
  v.ownerKey = &s;
  v.world = &world;
  v.main = main;
  v.clip = clip;
  v.pitch = std::clamp(s.pitch, kMinPitch, kMaxPitch);
  v.scale = scale;
  v.loop = loop;
  v.startFrame = world.time().frameCount;
  v.appliedGain = GainOf(s, scale, m.listenerVolume);
  v.appliedPaused = m.listenerPaused;
  if (!m.backend->Play(v.id, VoiceStart{clip, v.appliedGain, v.pitch, loop}))
    Log::Warning("Sound \"" + clip->name() + "\" could not start on the " + m.backend->name() + " backend");
  // The start passes no pause state, so a voice begun while the listener is paused is held by this
  // second call; appliedPaused already records it.
  if (v.appliedPaused) m.backend->SetPaused(v.id, true);
  m.voices.push_back(std::move(v));
}

template <class Pred>
void StopWhere(Pred pred) {
  Mixer& m = M();
  for (size_t i = 0; i < m.voices.size();) {
    if (pred(m.voices[i])) {
      m.StopVoice(i);
    } else {
      ++i;
    }
  }
}

}  // namespace

// ---------------------------------------------------------------- AudioSource

AudioSource::AudioSource() {
  wantsUpdate_ = false;
  wantsLateUpdate_ = false;
  wantsFixedUpdate_ = false;
}

void AudioSource::Play() {
  if (!MayPlay(*this, "play")) return;
  // Runs before the clip is checked, so Play with no clip or an empty one still ends the earlier
  // main voice. One-shots have main false and stay.
  StopWhere([this](const Voice& v) { return v.ownerKey == this && v.main; });
  if (!clip || clip->samples() == 0) return;
  StartVoice(*this, clip, true, loop, 1);
}

void AudioSource::PlayOneShot(const ClipRef& oneShot, float volumeScale) {
  if (!oneShot) {
    Log::Warning("PlayOneShot without a clip on \"" + name() + "\"");
    return;
  }
  if (!MayPlay(*this, "play a one-shot") || oneShot->samples() == 0) return;
  StartVoice(*this, oneShot, false, false, volumeScale);
}

void AudioSource::Stop() {
  StopWhere([this](const Voice& v) { return v.ownerKey == this; });
}

void AudioSource::Pause() {
  Mixer& m = M();
  for (Voice& v : m.voices)
    if (v.ownerKey == this) {
      v.paused = true;
      // Sent at once instead of with the next frame. The flag belongs to the voice, so one started
      // after Pause is not held by it.
      m.Refresh(v);
    }
}

void AudioSource::UnPause() {
  Mixer& m = M();
  for (Voice& v : m.voices)
    if (v.ownerKey == this) {
      // Clears the source's hold only; EffectivePause keeps the voice held while the listener is
      // paused.
      v.paused = false;
      m.Refresh(v);
    }
}

bool AudioSource::isPlaying() const {
  const Mixer& m = M();
  return std::any_of(m.voices.begin(), m.voices.end(),
                     [this, &m](const Voice& v) { return v.ownerKey == this && !m.EffectivePause(v); });
}

float AudioSource::time() const {
  for (const Voice& v : M().voices)
    if (v.ownerKey == this && v.main) return static_cast<float>(v.position);
  return 0;
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

// ---------------------------------------------------------------- AudioListener

void AudioListener::SetPause(bool paused) {
  Mixer& m = M();
  m.listenerPaused = paused;
  for (Voice& v : m.voices)
    if (v.owner) m.Refresh(v);
}

bool AudioListener::pause() { return M().listenerPaused; }

void AudioListener::SetVolume(float volume) {
  Mixer& m = M();
  m.listenerVolume = std::clamp(volume, 0.0f, 1.0f);
  for (Voice& v : m.voices)
    if (v.owner) m.Refresh(v);
}

float AudioListener::volume() { return M().listenerVolume; }

// ---------------------------------------------------------------- AudioSystem

AudioBackend& AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  Mixer& m = M();
  // Must come before the swap: the old backend was given these ids and has to be the one told to
  // stop them.
  StopWhere([](const Voice&) { return true; });
  m.backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
  Log::Info("Audio output: " + m.backend->name());
  return *m.backend;
}

AudioBackend& AudioSystem::backend() { return *M().backend; }

int AudioSystem::activeVoiceCount() { return static_cast<int>(M().voices.size()); }

void AudioSystem::ResetForTests() {
  Mixer& m = M();
  StopWhere([](const Voice&) { return true; });
  // The backend and the id counter are not reset; they carry over to the next case.
  m.listenerPaused = false;
  m.listenerVolume = 1;
}

}  // namespace eng
