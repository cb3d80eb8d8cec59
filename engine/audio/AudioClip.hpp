#pragma once
// Sound clips and the small synthesiser that makes them. Every sound the game plays is generated
// here from a recipe (tones, noise bursts, sweeps, each under an envelope), so the repository holds
// no audio files. Clips are mono float PCM in [-1, 1] and are shared: one clip may play on many
// sources at once.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class AudioClip {
 public:
  AudioClip(std::string name, int sampleRate, std::vector<float> samples);

  const std::string& name() const { return name_; }
  int frequency() const { return sampleRate_; }  // samples per second
  int channels() const { return 1; }
  int samples() const { return static_cast<int>(data_.size()); }
  float length() const;  // seconds
  const std::vector<float>& data() const { return data_; }

 private:
  std::string name_;
  int sampleRate_;
  std::vector<float> data_;
};

using ClipRef = std::shared_ptr<const AudioClip>;

// ---- The synthesiser ----------------------------------------------------------------------------

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Attack rises from silence, decay falls to the sustain level, release fades out at the end of
// the layer; the sustain lasts whatever the layer's duration leaves over.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.0f;
  float sustain = 1.0f;
  float release = 0.02f;
};

// One voice of a recipe. A tone keeps startHz; a sweep glides (exponentially) from startHz to
// endHz. For noise the two frequencies are the cut-off of its low-pass filter, so a noise sweep
// is a whoosh. delay starts the layer later within the clip, which makes arpeggios and echoes.
struct SynthLayer {
  Wave wave = Wave::Sine;
  float startHz = 440;
  float endHz = 0;  // 0: same as startHz
  float duration = 0.1f;
  float delay = 0;
  float gain = 1;
  Envelope envelope;
  float vibratoHz = 0;     // pitch wobble, for buzzing loops
  float vibratoDepth = 0;  // share of the frequency
};

struct SynthRecipe {
  std::vector<SynthLayer> layers;
  float peak = 0.8f;       // the loudest sample is scaled to this
  uint32_t seed = 1;       // noise is repeatable: the same recipe gives the same samples
  int sampleRate = 44100;
};

// Renders a recipe; the clip lasts until the last layer ends.
ClipRef Synthesize(std::string name, const SynthRecipe& recipe);

// Shorthands for one-layer recipes.
SynthLayer Tone(Wave wave, float hz, float duration, Envelope envelope = {});
SynthLayer Sweep(Wave wave, float fromHz, float toHz, float duration, Envelope envelope = {});
SynthLayer NoiseBurst(float cutoffFromHz, float cutoffToHz, float duration, Envelope envelope = {});
// A percussive envelope: a sharp attack and a fall to silence over the whole duration.
Envelope Pluck(float duration);

// ---- The named clips ----------------------------------------------------------------------------

// Clips the game asks for by name. A set of generated presets is always there (made on first
// use); the game or a test may register more or replace one.
class AudioClips {
 public:
  // None, with a warning, for an unknown name.
  static ClipRef Get(std::string_view name);
  static bool Has(std::string_view name);
  static void Register(const std::string& name, ClipRef clip);
  static void Register(const std::string& name, const SynthRecipe& recipe);
  static std::vector<std::string> Names();  // sorted
};

}  // namespace eng
