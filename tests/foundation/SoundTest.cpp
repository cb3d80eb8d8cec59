// The sound table and manager: which row a key pair plays, the switch, the random clip lists,
// the delayed and repeated plays, reading the table, and the shipped table's rows and loudness.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <set>
#include <utility>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Content.hpp"
#include "engine/core/Storage.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/SoundManager.hpp"
#include "tests/foundation/GameFixture.hpp"

namespace {

using Vornik::Sound;
using Vornik::SoundManager;
using Vornik::SoundRowData;
using Vornik::SoundScriptable;
using Vornik::SoundTableData;
using Vornik::SoundType;
using Vornik::SoundWeaponType;
using Kind = eng::RecordingAudioBackend::Kind;

// The name is taken from the clip before the clip is moved into the row, so these two lines can't
// swap places. A row without a clip still gets a readable name.
SoundRowData Row(SoundType type, std::string clip, SoundWeaponType weapon = SoundWeaponType::None) {
  SoundRowData row;
  row.SoundName = clip.empty() ? "no clip" : clip;
  row.Clip = std::move(clip);
  row.soundType = type;
  row.WeaponSoundType = weapon;
  return row;
}

SoundRowData RandomRow(SoundType type, std::string clip, std::vector<std::string> list) {
  SoundRowData row = Row(type, std::move(clip));
  row.IsRandomClip = true;
  row.RandomClips = std::move(list);
  return row;
}

// Gives each test a fresh world and an audio backend that records calls instead of sounding them.
// The destructor's body resets the audio system before the members go, so the recording backend is
// dropped while the game world still exists.
class SoundTest : public ::testing::Test {
 protected:
  SoundTest() {
    eng::AudioSystem::ResetForTests();
    // The audio system takes ownership of the backend and hands back a reference. The pointer kept
    // here only borrows it, and is good until the reset in the destructor.
    audio = static_cast<eng::RecordingAudioBackend*>(
        &eng::AudioSystem::SetBackend(std::make_unique<eng::RecordingAudioBackend>()));
  }
  ~SoundTest() override { eng::AudioSystem::ResetForTests(); }

  // Made as a scene builder makes it: the table is set before the creation step runs.
  SoundManager* MakeManager(const SoundTableData& rows) {
    game.world->BeginBuild();
    auto* manager = game.world->CreateObject("Sound Manager")->AddComponent<SoundManager>();
    manager->soundDatabase = std::make_shared<SoundScriptable>(SoundScriptable::FromData(rows));
    game.world->EndBuild();
    return manager;
  }
  // Lists the clips in the order they were started. Other recorded calls are left out, so a play
  // that was later stopped still counts.
  std::vector<std::string> Played() const {
    std::vector<std::string> clips;
    for (const auto& c : audio->calls())
      if (c.kind == Kind::Play) clips.push_back(c.clip);
    return clips;
  }

  qvtest::GameFixture game;
  eng::RecordingAudioBackend* audio = nullptr;
};

// Each case builds a manager with its own rows, asks for one key pair and compares the clips
// started. An empty list means the request must stay silent.
TEST_F(SoundTest, AKeyPairPlaysItsFirstRowUnderTheSwitch) {
  const auto put = SoundType::ItemPutToGrid;
  struct Case {
    const char* name;
    std::vector<SoundRowData> rows;
    int switchValue;  // "sounds_Active_key"; -1 leaves it unset
    SoundType type;
    SoundWeaponType weapon;
    std::vector<std::string> played;
  };
  // The first matching row decides alone, even when it can't sound. In the case of the row without
  // a clip, neither "pop" from its list nor "put" from the second matching row is played.
  const Case cases[] = {
      {"the first row wins", {Row(put, "put"), Row(put, "pop")}, -1, put, SoundWeaponType::None, {"put"}},
      {"both keys must match", {Row(SoundType::None, "put"), Row(SoundType::None, "shot", SoundWeaponType::Gun)}, 0,
       SoundType::None, SoundWeaponType::Gun, {"shot"}},
      {"no row", {Row(put, "put")}, -1, SoundType::CoinAdd, SoundWeaponType::None, {}},
      {"a row without a clip never plays, even with clips to pick from",
       {RandomRow(put, "", {"pop"}), Row(put, "put")}, -1, put, SoundWeaponType::None, {}},
      {"a clip name that names no clip is none", {Row(put, "no-such-clip")}, -1, put, SoundWeaponType::None, {}},
      {"switched off", {Row(put, "put")}, 5, put, SoundWeaponType::None, {}},
      {"any value but 0 is off", {Row(put, "put")}, 1, put, SoundWeaponType::None, {}},
      {"a random row plays from its list", {RandomRow(put, "put", {"coin"})}, -1, put, SoundWeaponType::None, {"coin"}},
      {"an empty random list keeps the row's own clip", {RandomRow(put, "put", {})}, -1, put, SoundWeaponType::None,
       {"put"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing the storage keeps one case's switch value from reaching the next. With -1 the key
    // stays absent, which counts as on, just as 0 does; 1 and 5 both count as off.
    eng::Storage::DeleteAll();
    if (c.switchValue >= 0) eng::Storage::SetInt(SoundManager::sound_DeActiveKey, c.switchValue);
    audio->ClearCalls();
    SoundManager* manager = MakeManager({c.rows});
    manager->PlaySound(c.type, c.weapon);
    EXPECT_EQ(Played(), c.played);
    // The manager is removed and a frame run before the next case makes its own, so that a request
    // is not answered by an earlier case's table.
    eng::Destroy(manager->gameObject());
    game.Frames(1);
  }
  // These lines come from the "no-such-clip" case and the empty random list case. They can be
  // checked after the loop because one fixture serves every case.
  EXPECT_TRUE(game.Logged("no clip named 'no-such-clip'"));
  EXPECT_TRUE(game.Logged("picks from an empty clip list; it keeps its own clip"));
}

// The win screen's part-got sound, with the sound manager and without one.
TEST_F(SoundTest, TheWinScreenSoundsAPartHandedOver) {
  auto* gm = game.world->CreateObject("Game Manager")->AddComponent<Vornik::GameManager>();
  gm->SetEnabled(false);  // its start routine stays out of this
  gm->SFX_PlayItemGetSound();
  // With no sound manager in the world the request must pass quietly instead of failing.
  EXPECT_TRUE(Played().empty());
  // Two rows are given so that the result shows which key was asked for: "put" can only come from
  // ItemGet, while "coin" would mean CoinAdd.
  MakeManager({{Row(SoundType::CoinAdd, "coin"), Row(SoundType::ItemGet, "put")}});
  gm->SFX_PlayItemGetSound();
  EXPECT_EQ(Played(), std::vector<std::string>{"put"});
}

TEST_F(SoundTest, APlayCutsOffTheRowWhileADelayedPlayLayersOverIt) {
  const auto boom = SoundType::ArtilleryBoom;
  SoundManager* manager = MakeManager({{Row(boom, "explosion")}});  // 0.9 s long
  manager->PlaySound(boom);
  manager->PlaySound(boom);
  EXPECT_EQ(audio->sounding(), std::vector<std::string>{"explosion"});  // the first was stopped first
  // The delayed play falls at 0.1 s and the check at 0.2 s, while the 0.9 s clip from the direct
  // play is still running. Two entries therefore show that the delayed play did not stop the
  // first.
  manager->StartCoroutine(manager->PlaySound(0.1f, boom, SoundWeaponType::None));
  game.Seconds(0.2);
  EXPECT_EQ(audio->sounding(), (std::vector<std::string>{"explosion", "explosion"}));
  // One stop by key pair must silence both the row's own play and the one layered over it.
  manager->StopSound(boom, SoundWeaponType::None);
  EXPECT_TRUE(audio->sounding().empty());
}

TEST_F(SoundTest, RoutinesTestTheSwitchWhenTheyStartAndRepeatedPlaysAtEachPlay) {
  SoundManager* manager = MakeManager({{Row(SoundType::ItemPutToGrid, "put")}});
  eng::Component* host = game.world->CreateObject("Weapon")->AddComponent<eng::Component>();
  const auto put = SoundType::ItemPutToGrid;
  const auto none = SoundWeaponType::None;

  // No frame runs between this start and the switch going off, so the routine has to test the
  // switch during StartCoroutine itself. Of the two routines only this one plays, which makes the
  // count 1.
  host->StartCoroutine(manager->PlaySound(0.5f, put, none));
  SoundManager::DisableSound();
  host->StartCoroutine(manager->PlaySound(0.5f, put, none));  // started while off: ends at once
  game.Seconds(1);
  EXPECT_EQ(audio->PlayCount("put"), 1) << "started while on, it plays after the switch went off";

  audio->ClearCalls();
  SoundManager::EnableSound();
  // The first loop plays at about 0 s and 1 s, and its third turn at 2 s falls after the switch
  // goes off at 1.5 s. The loop with a count of 0 adds nothing, so the total is 2.
  host->StartCoroutine(manager->PlayLoopSound(3, 1, put, none));
  host->StartCoroutine(manager->PlayLoopSound(0, 1, put, none));
  game.Seconds(1.5);
  SoundManager::DisableSound();
  game.Seconds(2);
  EXPECT_EQ(audio->PlayCount("put"), 2) << "the third play found the switch off";

  // A routine ends with the component it runs on.
  audio->ClearCalls();
  SoundManager::EnableSound();
  host->StartCoroutine(manager->PlaySound(0.5f, put, none));
  // The manager lives on and the switch is on, so the silence can only come from the host's end.
  // The caller's choice of host thus decides how long a pending sound lasts.
  eng::Destroy(host->gameObject());
  game.Seconds(1);
  EXPECT_EQ(audio->PlayCount("put"), 0);
}

TEST_F(SoundTest, AMissingOrBrokenTableIsLoggedAndGivesNoRows) {
  const std::string root = game.File("content");
  std::filesystem::create_directories(root + "/Sounds");
  // The text breaks off inside a row, so this file exists but can't be parsed, while Missing has
  // no file at all. Both must give an empty table instead of stopping the game.
  game.Write("content/Sounds/Broken.json", "{\"sounds\": [ {\"Clip\": ");
  const std::string shippedRoot = eng::Content::Root();
  eng::Content::SetRoot(root);
  EXPECT_TRUE(SoundScriptable::Load("Sounds/Missing").sounds.empty());
  EXPECT_TRUE(SoundScriptable::Load("Sounds/Broken").sounds.empty());
  // The root is shared by the whole program, so it is put back before anything else looks for
  // content.
  eng::Content::SetRoot(shippedRoot);
  EXPECT_TRUE(game.Logged("no sound table could be read from Sounds/Missing"));
  EXPECT_TRUE(game.Logged("no sound table could be read from Sounds/Broken"));

  // A manager without a table plays nothing and says so.
  auto* manager = game.world->CreateObject("Sound Manager")->AddComponent<SoundManager>();
  manager->PlaySound(SoundType::ItemPutToGrid);
  EXPECT_TRUE(Played().empty());
  EXPECT_TRUE(game.Logged("SoundManager has no sound table"));
}

// Loudness as a phone's speaker gives it: the clip high-passed at 300 Hz (twice, one pole each),
// then the loudest 50 ms, in dB of full scale.
double SpeakerLoudness(const eng::AudioClip& clip) {
  // Works on its own copy of the samples, since the filter overwrites them in place.
  std::vector<float> d = clip.data();
  // The filter factor follows from the cutoff and the sample rate. At 44100 Hz, rc is about
  // 0.000531 and dt about 0.0000227, which gives a factor of about 0.959.
  const double rc = 1.0 / (2 * std::numbers::pi * 300), dt = 1.0 / clip.frequency(), a = rc / (rc + dt);
  for (int pass = 0; pass < 2; ++pass) {
    double previousIn = 0, previousOut = 0;
    for (float& s : d) {
      // Passes on changes between samples and lets a steady level fade, which removes the low
      // notes. The input must be saved before s is overwritten, or the next step would subtract
      // the filtered value.
      const double out = a * (previousOut + s - previousIn);
      previousIn = s;
      previousOut = out;
      s = static_cast<float>(out);
    }
  }
  // A twentieth of a second, 2205 samples at 44100 Hz. The window moves by a quarter of its
  // length, so a short peak is not split between two windows. A clip shorter than one window
  // leaves the loudest at 0, and its logarithm is minus infinity.
  const size_t window = static_cast<size_t>(clip.frequency() / 20);
  double loudest = 0;
  for (size_t i = 0; i + window <= d.size(); i += window / 4) {
    double sum = 0;
    for (size_t k = 0; k < window; ++k) sum += d[i + k] * d[i + k];
    loudest = std::max(loudest, std::sqrt(sum / static_cast<double>(window)));
  }
  return 20 * std::log10(loudest);
}

TEST(ShippedSoundTable, EveryRowHasAClipAndItsOwnKeysAndTheRowsSitTogetherInLoudness) {
  eng::Content::SetRoot(std::string(QV_SOURCE_DIR) + "/content");
  const SoundScriptable table = SoundScriptable::Load();
  ASSERT_FALSE(table.sounds.empty());
  std::set<std::pair<SoundType, SoundWeaponType>> keys;
  // The starting values lie at opposite ends, full scale and far below it, so the first row of
  // ordinary loudness replaces both.
  double quietest = 0, loudest = -100;
  std::map<SoundType, double> build;
  for (const Sound& row : table.sounds) {
    SCOPED_TRACE(row.SoundName);
    ASSERT_NE(row.Clip, nullptr);
    EXPECT_TRUE(keys.insert({row.soundType, row.WeaponSoundType}).second) << "a second row would never play";
    EXPECT_GT(row.Volume, 0);
    EXPECT_LE(row.Volume, 1);
    // Volume is a factor on the samples, so in dB it is added: a volume of 0.5 lowers a row by
    // about 6 dB. A volume of 0 would give minus infinity, which the check above rules out.
    const double loudness = SpeakerLoudness(*row.Clip) + 20 * std::log10(row.Volume);
    quietest = std::min(quietest, loudness);
    loudest = std::max(loudest, loudness);
    // Only rows without a weapon go in, so the sound type alone is enough as a key.
    if (row.WeaponSoundType == SoundWeaponType::None) build[row.soundType] = loudness;
  }
  // The moments the build screen plays.
  ASSERT_TRUE(build.contains(SoundType::PanelItemPickUp));
  ASSERT_TRUE(build.contains(SoundType::ItemPutToGrid));
  // Both keys are asserted first because the map's [] would add a missing one at 0 dB and compare
  // that instead.
  EXPECT_NEAR(build[SoundType::PanelItemPickUp], build[SoundType::ItemPutToGrid], 2);
  EXPECT_LE(loudest - quietest, 6) << "quietest " << quietest << " dB, loudest " << loudest << " dB";
  EXPECT_GE(build[SoundType::ItemPutToGrid], loudest - 2) << "the put is among the loudest";
}

}  // namespace
