/*
 * Turns a recipe into samples. Synthesize sizes a zeroed buffer to the layer that ends last,
 * RenderLayer adds the layers into it, and one scale for the whole buffer then brings the loudest
 * sample to the peak. A layer's gain therefore sets its balance against the other layers, not the
 * loudness of the clip.
 */
#include "engine/audio/AudioClip.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

// A rate of zero or less becomes 44100, so length() never divides by zero.
AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate > 0 ? sampleRate : 44100), data_(std::move(samples)) {}

float AudioClip::length() const { return static_cast<float>(data_.size()) / static_cast<float>(sampleRate_); }

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Shorter ramps than this click audibly.
constexpr float kMinRamp = 0.001f;

// Its own generator, so making a clip never moves the game's random sequence.
class NoiseSource {
 public:
  // The xorshift steps in Next turn zero into zero, so a zero seed would repeat one value for
  // ever.
  explicit NoiseSource(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }

 private:
  uint32_t state_;
};

float EnvelopeAt(const Envelope& e, float t, float duration) {
  const float attack = std::max(e.attack, kMinRamp);
  const float release = std::max(e.release, kMinRamp);
  float level;
  if (t < attack) {
    level = t / attack;
  } else if (e.decay > 0 && t < attack + e.decay) {
    level = 1.0f - (1.0f - e.sustain) * ((t - attack) / e.decay);
  } else {
    level = e.sustain;
  }
  const float untilEnd = duration - t;
  // The release scales whatever level was reached, so a layer too short for its attack and decay
  // still fades to silence.
  if (untilEnd < release) level *= std::max(0.0f, untilEnd / release);
  return level;
}

float WaveAt(Wave wave, double phase) {
  switch (wave) {
    case Wave::Sine: return static_cast<float>(std::sin(kTwoPi * phase));
    case Wave::Square: return phase < 0.5 ? 1.0f : -1.0f;
    case Wave::Triangle: return static_cast<float>(4.0 * std::abs(phase - 0.5) - 1.0);
    case Wave::Saw: return static_cast<float>(2.0 * phase - 1.0);
    // RenderLayer makes noise in its own branch, because it needs a generator and filter state
    // that a phase cannot give.
    case Wave::Noise: return 0.0f;
  }
  return 0.0f;
}

void RenderLayer(const SynthLayer& layer, uint32_t seed, int rate, std::vector<float>& out) {
  if (layer.duration <= 0) return;
  // The floor of 1 Hz keeps the ratio in the glide finite. A sweep from 200 to 800 Hz over 0.5 s
  // passes 400 Hz, not 500, at 0.25 s.
  const double startHz = std::max(1.0f, layer.startHz);
  const double endHz = layer.endHz > 0 ? layer.endHz : startHz;
  const auto first = static_cast<size_t>(std::max(0.0f, layer.delay) * static_cast<float>(rate));
  const auto count = static_cast<size_t>(layer.duration * static_cast<float>(rate));
  NoiseSource noise(seed);
  double phase = 0;
  float filtered = 0;
  for (size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // Exponential glide: equal musical intervals per unit of time.
    double hz = startHz * std::pow(endHz / startHz, t / layer.duration);
    if (layer.vibratoHz > 0) hz *= 1.0 + layer.vibratoDepth * std::sin(kTwoPi * layer.vibratoHz * t);
    float sample;
    if (layer.wave == Wave::Noise) {
      const double a = 1.0 - std::exp(-kTwoPi * hz / rate);  // one-pole low-pass
      filtered += static_cast<float>(a) * (noise.Next() - filtered);
      sample = filtered;
    } else {
      sample = WaveAt(layer.wave, phase);
      // Adding up the phase step by step keeps the wave continuous while hz changes; the next line
      // wraps it to the 0..1 range WaveAt expects.
      phase += hz / rate;
      phase -= std::floor(phase);
    }
    out[first + i] += layer.gain * EnvelopeAt(layer.envelope, static_cast<float>(t), layer.duration) * sample;
  }
}

}  // namespace

ClipRef Synthesize(std::string name, const SynthRecipe& recipe) {
  const int rate = recipe.sampleRate > 0 ? recipe.sampleRate : 44100;
  float total = 0;
  for (const SynthLayer& l : recipe.layers) total = std::max(total, std::max(0.0f, l.delay) + std::max(0.0f, l.duration));
  std::vector<float> samples(static_cast<size_t>(std::ceil(total * static_cast<float>(rate))), 0.0f);
  // Each layer gets its own seed, so two noise layers in one recipe do not repeat the same noise.
  for (size_t i = 0; i < recipe.layers.size(); ++i)
    RenderLayer(recipe.layers[i], recipe.seed + static_cast<uint32_t>(i) * 7919u, rate, samples);
  float loudest = 0;
  for (float s : samples) loudest = std::max(loudest, std::abs(s));
  // A silent or empty recipe has no loudest sample to divide by and stays as it is.
  if (loudest > 0) {
    const float scale = std::clamp(recipe.peak, 0.0f, 1.0f) / loudest;
    for (float& s : samples) s *= scale;
  }
  return std::make_shared<const AudioClip>(std::move(name), rate, std::move(samples));
}

SynthLayer Tone(Wave wave, float hz, float duration, Envelope envelope) {
  SynthLayer l;
  l.wave = wave;
  l.startHz = hz;
  l.duration = duration;
  l.envelope = envelope;
  return l;
}

SynthLayer Sweep(Wave wave, float fromHz, float toHz, float duration, Envelope envelope) {
  SynthLayer l = Tone(wave, fromHz, duration, envelope);
  l.endHz = toHz;
  return l;
}

SynthLayer NoiseBurst(float cutoffFromHz, float cutoffToHz, float duration, Envelope envelope) {
  return Sweep(Wave::Noise, cutoffFromHz, cutoffToHz, duration, envelope);
}

Envelope Pluck(float duration) { return Envelope{0.002f, std::max(0.0f, duration - 0.01f), 0.0f, 0.008f}; }

}  // namespace eng
