/*
 * Exercises sound code without an audio device: a recording backend keeps the calls it receives,
 * and the tests read back those calls and the list of sounding clips. The first group measures
 * synthesised samples directly. The second drives an AudioSource through plays, pauses, volume
 * changes and the end of its object, stepping frames of 1/60 s so that clips run out. The
 * AudioSystem is shared state, so AudioFixture resets it both before and after its use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "tests/engine/core/WorldFixture.hpp"

namespace eng::test {
namespace {

using Kind = RecordingAudioBackend::Kind;

// A clip of exactly `seconds` of a quiet tone.
ClipRef ClipOf(const std::string& name, float seconds) {
  return Synthesize(name, SynthRecipe{{Tone(Wave::Sine, 440, seconds)}});
}

// A world with one source on an active object and a recording backend in place. The AudioSystem
// owns the backend and rec only borrows it, so rec is good until the next reset or SetBackend.
class AudioFixture : public WorldFixture {
 public:
  AudioFixture() {
    AudioSystem::ResetForTests();
    rec = static_cast<RecordingAudioBackend*>(&AudioSystem::SetBackend(std::make_unique<RecordingAudioBackend>()));
    source = CreateObject("speaker")->AddComponent<AudioSource>();
  }
  ~AudioFixture() { AudioSystem::ResetForTests(); }

  // Goes through the whole call list and lets the latest match win. A Play call counts as well
  // because it carries the starting gain. The result is -1 when the voice has neither kind of
  // call, which no expected gain equals.
  float LastGain(VoiceId id) const {
    float gain = -1;
    for (const auto& c : rec->calls())
      if (c.voice == id && (c.kind == Kind::Play || c.kind == Kind::Gain)) gain = c.gain;
    return gain;
  }
  // Searches from the newest call backwards for a Play; 0 means that nothing has been played.
  VoiceId LastPlayed() const {
    for (auto it = rec->calls().rbegin(); it != rec->calls().rend(); ++it)
      if (it->kind == Kind::Play) return it->voice;
    return 0;
  }

  RecordingAudioBackend* rec = nullptr;
  AudioSource* source = nullptr;
};

// ---------------------------------------------------------------- the synthesiser

TEST(AudioSynth, ClipLastsUntilTheLastLayerEndsAndPeaksAtTheRecipesLevel) {
  // The second layer starts at 0.15 s and lasts 0.2 s, so the clip is 0.35 s long, or 15435
  // samples at 44100 a second. The first layer ends at 0.1 s, which puts the probe at 0.12 s
  // inside the gap.
  SynthRecipe r{{Tone(Wave::Square, 300, 0.1f), Tone(Wave::Sine, 600, 0.2f)}, 0.5f};
  r.layers[1].delay = 0.15f;
  ClipRef clip = Synthesize("two", r);
  EXPECT_NEAR(clip->samples(), 0.35 * 44100, 2);
  EXPECT_NEAR(clip->length(), 0.35f, 1e-4f);
  float loudest = 0;
  for (float s : clip->data()) loudest = std::max(loudest, std::abs(s));
  EXPECT_NEAR(loudest, 0.5f, 1e-5f);
  // The gap between the layers is silent; the envelope fades each layer to silence at its end.
  EXPECT_EQ(clip->data()[static_cast<size_t>(0.12f * 44100)], 0.0f);
  EXPECT_NEAR(clip->data().back(), 0.0f, 0.02f);
}

TEST(AudioSynth, NoiseIsRepeatableAndTheSeedChangesIt) {
  SynthRecipe r{{NoiseBurst(3000, 300, 0.2f, Pluck(0.2f))}};
  // The clip names differ on purpose: equal samples show that neither the name nor an earlier
  // synthesis affects the noise.
  EXPECT_EQ(Synthesize("a", r)->data(), Synthesize("b", r)->data());
  r.seed = 2;
  EXPECT_NE(Synthesize("a", r)->data(), Synthesize("c", SynthRecipe{{NoiseBurst(3000, 300, 0.2f, Pluck(0.2f))}})->data());
}

TEST(AudioSynth, EveryPresetIsAUsableSound) {
  const auto names = AudioClips::Names();
  // Without a lower bound on the count, an empty list would let the loop below pass with nothing
  // checked.
  ASSERT_GE(names.size(), 20u);
  for (const std::string& name : names) {
    ClipRef clip = AudioClips::Get(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_EQ(clip->name(), name);
    EXPECT_GT(clip->length(), 0.01f) << name;
    EXPECT_LT(clip->length(), 2.0f) << name;
    float loudest = 0;
    for (float s : clip->data()) loudest = std::max(loudest, std::abs(s));
    EXPECT_GT(loudest, 0.1f) << name;
    EXPECT_LE(loudest, 1.0f) << name;
  }
  EXPECT_EQ(AudioClips::Get("coin"), AudioClips::Get("coin"));  // made once, then shared
}

TEST(AudioSynth, UnknownNamesWarnAndRegisteredClipsReplacePresets) {
  std::vector<std::string> warnings;
  const int id = Log::AddListener([&](LogLevel level, const std::string& m) {
    if (level == LogLevel::Warning) warnings.push_back(m);
  });
  EXPECT_EQ(AudioClips::Get("no-such-sound"), nullptr);
  // The listener writes to a local vector, so it is removed before that vector goes out of scope.
  Log::RemoveListener(id);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("no-such-sound"), std::string::npos);

  ClipRef own = ClipOf("own", 0.05f);
  AudioClips::Register("test-own", own);
  EXPECT_EQ(AudioClips::Get("test-own"), own);
  AudioClips::Register("test-recipe", SynthRecipe{{Tone(Wave::Saw, 200, 0.3f)}});
  EXPECT_NEAR(AudioClips::Get("test-recipe")->length(), 0.3f, 1e-4f);
}

// ---------------------------------------------------------------- sources

TEST(AudioSource, AClipEndsAfterItsLengthInRealTimeWhateverTheTimeScale) {
  AudioFixture f;
  // At scale 0 the game's time stands still, so only a source that follows real time can reach the
  // end of its clip.
  Time::SetTimeScale(0);
  f.source->clip = ClipOf("beep", 0.1f);
  f.source->Play();
  EXPECT_TRUE(f.source->isPlaying());
  f.Frames(5);  // 0.083 s
  EXPECT_TRUE(f.source->isPlaying());
  EXPECT_NEAR(f.source->time(), 5 / 60.0f, 1e-4f);
  // Seven frames make 0.117 s, past the 0.1 s clip. The end is noticed during a frame, and the
  // backend is then told to stop the voice.
  f.Frames(2);
  EXPECT_FALSE(f.source->isPlaying());
  EXPECT_EQ(f.rec->sounding().size(), 0u);
  EXPECT_EQ(f.rec->calls().back().kind, Kind::Stop);
}

TEST(AudioSource, PitchChangesHowLongAClipSounds) {
  AudioFixture f;
  f.source->clip = ClipOf("beep", 0.2f);
  f.source->pitch = 2;
  f.source->Play();
  EXPECT_EQ(f.rec->calls().back().pitch, 2.0f);
  // Five frames at double speed cover 0.167 s of the 0.2 s clip.
  f.Frames(5);
  EXPECT_TRUE(f.source->isPlaying());
  f.Frames(2);  // 7 frames of 1/60 s at double speed cover 0.23 s of clip
  EXPECT_FALSE(f.source->isPlaying());
}

TEST(AudioSource, ALoopingSourceKeepsPlayingUntilStopped) {
  AudioFixture f;
  f.source->clip = ClipOf("hum", 0.1f);
  f.source->loop = true;
  f.source->Play();
  // A full second is ten lengths of the clip, so time() has to wrap to stay below 0.1.
  f.Frames(60);
  EXPECT_TRUE(f.source->isPlaying());
  EXPECT_EQ(f.rec->PlayCount("hum"), 1);  // one looping voice, not restarts
  EXPECT_TRUE(f.rec->calls().front().loop);
  EXPECT_LT(f.source->time(), 0.1f);
  f.source->Stop();
  EXPECT_FALSE(f.source->isPlaying());
  EXPECT_TRUE(f.rec->sounding().empty());
}

TEST(AudioSource, OneShotsOverlapEachOtherAndThePlayedClip) {
  AudioFixture f;
  ClipRef shot = ClipOf("shot", 0.1f);
  f.source->clip = ClipOf("bed", 1.0f);
  f.source->volume = 0.5f;
  f.source->Play();
  f.source->PlayOneShot(shot, 0.5f);
  f.Frames(3);
  f.source->PlayOneShot(shot);
  EXPECT_EQ(f.rec->sounding(), (std::vector<std::string>{"bed", "shot", "shot"}));
  EXPECT_FLOAT_EQ(f.LastGain(f.LastPlayed()), 0.5f);          // volume x 1
  // Voice ids are handed out in sequence, so the one before the newest is the first one-shot.
  EXPECT_FLOAT_EQ(f.LastGain(f.LastPlayed() - 1), 0.25f);     // volume x 0.5
  // Play restarts the played clip only; the one-shots carry on.
  f.source->Play();
  // The restarted bed has a new voice, so it moves behind the one-shots: the list is in starting
  // order.
  EXPECT_EQ(f.rec->sounding(), (std::vector<std::string>{"shot", "shot", "bed"}));
  // The first one-shot ends first, the second three frames later.
  f.Frames(4);
  // The first shot has now run 3 + 4 = 7 frames, or 0.117 s, and is over; the second has run 4, or
  // 0.067 s.
  EXPECT_EQ(f.rec->sounding(), (std::vector<std::string>{"shot", "bed"}));
  f.Frames(3);
  EXPECT_EQ(f.rec->sounding(), (std::vector<std::string>{"bed"}));
  // Stop cuts everything the source plays, one-shots included.
  f.source->PlayOneShot(shot);
  f.source->Stop();
  EXPECT_FALSE(f.source->isPlaying());
  EXPECT_TRUE(f.rec->sounding().empty());
}

TEST(AudioSource, PauseHoldsTheClipWhereItIs) {
  AudioFixture f;
  f.source->clip = ClipOf("beep", 0.1f);
  f.source->Play();
  f.Frames(3);
  f.source->Pause();
  EXPECT_FALSE(f.source->isPlaying());
  EXPECT_EQ(f.rec->calls().back().kind, Kind::Pause);
  // Half a second is five times the clip's length, so a clip that went on while paused would be
  // over.
  f.Frames(30);
  EXPECT_NEAR(f.source->time(), 3 / 60.0f, 1e-4f);
  f.source->UnPause();
  EXPECT_TRUE(f.source->isPlaying());
  // Together with the 3 frames before the pause this makes 5, or 0.083 s; the next 2 take it past
  // 0.1 s.
  f.Frames(2);
  EXPECT_TRUE(f.source->isPlaying());
  f.Frames(2);
  EXPECT_FALSE(f.source->isPlaying());
}

TEST(AudioSource, ListenerPauseAndVolumeReachEveryVoice) {
  AudioFixture f;
  f.source->clip = ClipOf("bed", 1.0f);
  f.source->Play();
  const VoiceId bed = f.LastPlayed();
  AudioListener::SetPause(true);
  EXPECT_FALSE(f.source->isPlaying());
  // A voice started while the listener is paused starts held.
  f.source->PlayOneShot(ClipOf("late", 0.05f));
  EXPECT_EQ(f.rec->calls().back().kind, Kind::Pause);
  // Ten frames last longer than the 0.05 s clip, yet both voices remain because held voices do not
  // advance.
  f.Frames(10);
  EXPECT_EQ(f.rec->sounding().size(), 2u);
  AudioListener::SetPause(false);
  EXPECT_TRUE(f.source->isPlaying());

  // The listener's volume reaches the voice at once, with no frame in between. The source's mute
  // and volume are plain fields, so their changes are checked after a frame.
  AudioListener::SetVolume(0.5f);
  EXPECT_FLOAT_EQ(f.LastGain(bed), 0.5f);
  f.source->mute = true;
  f.Frames(1);
  EXPECT_FLOAT_EQ(f.LastGain(bed), 0.0f);
  f.source->mute = false;
  f.source->volume = 0.4f;
  f.Frames(1);
  // The two volumes multiply: 0.4 x 0.5 = 0.2.
  EXPECT_FLOAT_EQ(f.LastGain(bed), 0.2f);
}

TEST(AudioSource, PlayOnAwakeAndTheObjectsLifeStartAndStopTheSource) {
  AudioFixture f;
  Object* obj = CreateObject("jingle");
  // The object is inactive while it is put together, so the clip is in place before the source
  // first becomes enabled.
  obj->SetActive(false);
  auto* src = obj->AddComponent<AudioSource>();
  src->clip = ClipOf("jingle", 1.0f);
  obj->SetActive(true);  // plays as it becomes enabled
  EXPECT_TRUE(src->isPlaying());
  obj->SetActive(false);
  EXPECT_TRUE(f.rec->sounding().empty());

  // A disabled source refuses to play, with a warning.
  std::vector<std::string> warnings;
  const int id = Log::AddListener([&](LogLevel level, const std::string& m) {
    if (level == LogLevel::Warning) warnings.push_back(m);
  });
  src->Play();
  Log::RemoveListener(id);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(warnings.size(), 1u);

  obj->SetActive(true);
  src->PlayOneShot(ClipOf("tail", 1.0f));
  Destroy(obj);
  f.Frames(1);
  EXPECT_TRUE(f.rec->sounding().empty());
  EXPECT_EQ(AudioSystem::activeVoiceCount(), 0);
}

TEST(AudioSource, EndingTheWorldSilencesItsSources) {
  AudioSystem::ResetForTests();
  auto* rec = static_cast<RecordingAudioBackend*>(&AudioSystem::SetBackend(std::make_unique<RecordingAudioBackend>()));
  WorldFixture f;
  auto* src = CreateObject("speaker")->AddComponent<AudioSource>();
  src->clip = ClipOf("orphan", 1.0f);
  src->loop = true;
  src->Play();
  // The world goes while the AudioSystem and its backend stay, so rec can still be read. A looping
  // clip would not have ended by itself.
  f.world.reset();
  EXPECT_EQ(AudioSystem::activeVoiceCount(), 0);
  EXPECT_TRUE(rec->sounding().empty());
}

}  // namespace
}  // namespace eng::test
