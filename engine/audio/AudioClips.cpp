// The named clip registry and its generated presets. The presets are generic sounds (clicks,
// chimes, blasts, loops); which one backs which moment is the game's data.
#include <algorithm>
#include <map>
#include <optional>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Log.hpp"

namespace eng {

namespace {

// Works on a copy and returns it, so it can wrap Tone, Sweep or Wobble in one expression. It
// overwrites the gain rather than multiplying it, so leaving gain out sets it to 1.
SynthLayer At(SynthLayer layer, float delay, float gain = 1) {
  layer.delay = delay;
  layer.gain = gain;
  return layer;
}

// The depth is a share of the pitch: 8 and 0.02, as in "rise", sway it 2 percent each way eight
// times a second.
SynthLayer Wobble(SynthLayer layer, float hz, float depth) {
  layer.vibratoHz = hz;
  layer.vibratoDepth = depth;
  return layer;
}

// A loop must start and end at full level, so it repeats without a gap or a click.
constexpr Envelope kLoop{0.002f, 0.0f, 1.0f, 0.002f};
// The ramps take 0.27 s together, so the 0.35 s "whoosh" holds full level for only 0.08 s.
constexpr Envelope kSwell{0.12f, 0.0f, 1.0f, 0.15f};

// In each recipe the inner braces hold the layers and the number after them is the peak, 0.8 when
// left out. Seed and sample rate keep their defaults. Times are in seconds, and a layer without At
// starts at once.
std::map<std::string, SynthRecipe, std::less<>> Presets() {
  std::map<std::string, SynthRecipe, std::less<>> p;
  p["click"] = {{Tone(Wave::Square, 1800, 0.03f, Pluck(0.03f)), At(NoiseBurst(6000, 6000, 0.015f, Pluck(0.015f)), 0, 0.6f)}};
  p["tick"] = {{Tone(Wave::Sine, 2400, 0.025f, Pluck(0.025f))}, 0.6f};
  p["blip"] = {{Tone(Wave::Square, 880, 0.06f, Pluck(0.06f))}, 0.5f};
  p["pop"] = {{Sweep(Wave::Sine, 300, 900, 0.08f, Pluck(0.08f))}};
  p["pickup"] = {{Sweep(Wave::Triangle, 500, 1100, 0.12f, Pluck(0.12f))}};
  p["put"] = {{Sweep(Wave::Sine, 220, 140, 0.1f, Pluck(0.1f)), At(NoiseBurst(2000, 800, 0.03f, Pluck(0.03f)), 0, 0.8f)}};
  // The second note starts at 0.07 s, just as the first ends, and the clip lasts 0.35 s.
  p["coin"] = {{Tone(Wave::Square, 988, 0.07f, {0.002f, 0, 1, 0.01f}), At(Tone(Wave::Square, 1319, 0.28f, Pluck(0.28f)), 0.07f)},
               0.5f};
  p["chime"] = {{Tone(Wave::Sine, 1047, 0.6f, Pluck(0.6f)), At(Tone(Wave::Sine, 1568, 0.6f, Pluck(0.6f)), 0, 0.6f),
                 At(Tone(Wave::Sine, 2093, 0.4f, Pluck(0.4f)), 0, 0.3f)}};
  p["sparkle"] = {{Tone(Wave::Sine, 2093, 0.12f, Pluck(0.12f)), At(Tone(Wave::Sine, 2637, 0.12f, Pluck(0.12f)), 0.05f),
                   At(Tone(Wave::Sine, 3136, 0.2f, Pluck(0.2f)), 0.1f)},
                  0.6f};
  // Notes start every 0.07 s but last 0.1 s, so each overlaps the next by 0.03 s.
  p["upgrade"] = {{Tone(Wave::Triangle, 523, 0.1f, Pluck(0.1f)), At(Tone(Wave::Triangle, 659, 0.1f, Pluck(0.1f)), 0.07f),
                   At(Tone(Wave::Triangle, 784, 0.1f, Pluck(0.1f)), 0.14f),
                   At(Tone(Wave::Triangle, 1047, 0.35f, Pluck(0.35f)), 0.21f)}};
  p["rise"] = {{Wobble(Sweep(Wave::Saw, 200, 800, 0.5f, {0.01f, 0, 1, 0.08f}), 8, 0.02f)}, 0.5f};
  // Steps of 0.13 s leave a gap of 0.01 s between the short notes; the last two layers start
  // together at 0.39 s as a chord.
  p["fanfare"] = {{Tone(Wave::Square, 523, 0.12f, {0.005f, 0, 1, 0.02f}), At(Tone(Wave::Square, 659, 0.12f, {0.005f, 0, 1, 0.02f}), 0.13f),
                   At(Tone(Wave::Square, 784, 0.12f, {0.005f, 0, 1, 0.02f}), 0.26f),
                   At(Tone(Wave::Square, 1047, 0.55f, {0.005f, 0.3f, 0.5f, 0.15f}), 0.39f),
                   At(Tone(Wave::Triangle, 523, 0.55f, {0.005f, 0.3f, 0.5f, 0.15f}), 0.39f, 0.7f)},
                  0.5f};
  p["fail"] = {{Tone(Wave::Square, 392, 0.18f, {0.005f, 0, 1, 0.03f}), At(Tone(Wave::Square, 330, 0.18f, {0.005f, 0, 1, 0.03f}), 0.2f),
                At(Sweep(Wave::Saw, 262, 90, 0.6f, {0.005f, 0.2f, 0.6f, 0.3f}), 0.4f)},
               0.5f};
  // The sweep arrives at 600 Hz at 0.25 s, where the triangle tone takes over at the same pitch.
  // The noise runs to 0.3 s and covers the join.
  p["go"] = {{Sweep(Wave::Sine, 300, 600, 0.25f, {0.01f, 0, 1, 0.02f}), At(Tone(Wave::Triangle, 600, 0.3f, Pluck(0.3f)), 0.25f),
              At(NoiseBurst(500, 4000, 0.3f, kSwell), 0, 0.5f)}};
  p["whoosh"] = {{NoiseBurst(400, 3000, 0.35f, kSwell)}};
  p["swing"] = {{NoiseBurst(800, 2500, 0.2f, {0.05f, 0, 1, 0.1f}), At(Sweep(Wave::Sine, 200, 100, 0.2f, Pluck(0.2f)), 0, 0.5f)}};
  p["hiss"] = {{NoiseBurst(5000, 5000, 0.35f, {0.02f, 0.1f, 0.6f, 0.15f})}, 0.6f};
  p["thud"] = {{Sweep(Wave::Sine, 150, 50, 0.2f, Pluck(0.2f)), At(NoiseBurst(600, 300, 0.06f, Pluck(0.06f)), 0, 0.7f)}};
  p["clank"] = {{Tone(Wave::Square, 520, 0.12f, Pluck(0.12f)), At(Tone(Wave::Square, 780, 0.12f, Pluck(0.12f)), 0, 0.6f),
                 At(NoiseBurst(4000, 2000, 0.08f, Pluck(0.08f)), 0, 0.8f)}};
  p["shot"] = {{NoiseBurst(6000, 800, 0.15f, Pluck(0.15f)), At(Sweep(Wave::Square, 900, 200, 0.08f, Pluck(0.08f)), 0, 0.4f)}};
  p["laser"] = {{Sweep(Wave::Square, 1800, 300, 0.18f, Pluck(0.18f))}, 0.5f};
  p["zap"] = {{Wobble(Sweep(Wave::Saw, 3000, 600, 0.15f, Pluck(0.15f)), 60, 0.3f), At(NoiseBurst(8000, 3000, 0.1f, Pluck(0.1f)), 0, 0.5f)}};
  p["blast"] = {{NoiseBurst(3000, 300, 0.4f, Pluck(0.4f)), At(Sweep(Wave::Sine, 110, 40, 0.3f, Pluck(0.3f)), 0, 0.8f)}};
  p["explosion"] = {{NoiseBurst(3000, 150, 0.9f, Pluck(0.9f)), At(Sweep(Wave::Sine, 90, 30, 0.6f, Pluck(0.6f)), 0, 0.9f)}};
  // The tones in the loops fit whole cycles of pitch and wobble into their 1 s, so the wave ends
  // in the phase it began in. Change frequency and duration together to keep that.
  p["buzz_loop"] = {{Wobble(Tone(Wave::Saw, 110, 1.0f, kLoop), 5, 0.03f)}, 0.4f};
  p["saw_loop"] = {{Wobble(Tone(Wave::Square, 220, 1.0f, kLoop), 30, 0.05f), At(NoiseBurst(3000, 3000, 1.0f, kLoop), 0, 0.4f)}, 0.4f};
  p["flame_loop"] = {{NoiseBurst(900, 1200, 1.0f, kLoop), At(Wobble(Tone(Wave::Sine, 70, 1.0f, kLoop), 7, 0.1f), 0, 0.2f)}, 0.5f};
  return p;
}

// A preset starts with only a recipe and gains its clip on the first Get; a registered clip has no
// recipe. With neither, after a null clip is registered, Has still says true and Get returns null
// without a warning.
struct Entry {
  ClipRef clip;                      // made, or registered
  std::optional<SynthRecipe> recipe;  // made on first use
};

// Built on the first call, so it is ready even for code that runs during static initialisation.
// The std::less<> comparison lets Get and Has search by string_view without making a string.
std::map<std::string, Entry, std::less<>>& Registry() {
  static std::map<std::string, Entry, std::less<>> registry = [] {
    std::map<std::string, Entry, std::less<>> r;
    for (auto& [name, recipe] : Presets()) r[name].recipe = recipe;
    return r;
  }();
  return registry;
}

}  // namespace

ClipRef AudioClips::Get(std::string_view name) {
  auto& registry = Registry();
  auto it = registry.find(name);
  if (it == registry.end()) {
    Log::Warning("No sound clip named \"" + std::string(name) + "\"");
    return nullptr;
  }
  Entry& e = it->second;
  // The clip is kept after rendering, so the cost falls on the first Get and later calls share the
  // same samples.
  if (!e.clip && e.recipe) e.clip = Synthesize(it->first, *e.recipe);
  return e.clip;
}

bool AudioClips::Has(std::string_view name) { return Registry().contains(name); }

// Replaces the whole entry, recipe included. Sources that already hold the old clip keep it alive
// through their own ClipRef.
void AudioClips::Register(const std::string& name, ClipRef clip) {
  Registry()[name] = Entry{std::move(clip), std::nullopt};
}

// The clip must be reset to null here: Get renders a recipe only when there is no clip, so an old
// one would hide the new recipe.
void AudioClips::Register(const std::string& name, const SynthRecipe& recipe) {
  Registry()[name] = Entry{nullptr, recipe};
}

// Lists recipes not yet rendered too, and renders none of them.
std::vector<std::string> AudioClips::Names() {
  std::vector<std::string> names;
  for (auto& [name, entry] : Registry()) names.push_back(name);
  return names;  // the map keeps them sorted
}

}  // namespace eng
