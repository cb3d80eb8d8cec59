/*
 * Turns a content table into sound rows, gives each row an audio source on the manager's object,
 * and plays or stops the row that matches a pair of sound types. Awake has to run Setup first,
 * because a row without a source is skipped. Immediate calls act at once; the delayed and repeated
 * ones return a routine that holds its own share of the table. The on/off switch is read from
 * storage whenever it is needed, not cached.
 */
#include "foundation/SoundManager.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Content.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Storage.hpp"
#include "foundation/VornExtensions.hpp"

namespace Vornik {

// ---- the table

namespace {

// An empty name is a legitimate "no clip" and passes silently; only a name that finds nothing is
// logged.
eng::ClipRef ClipNamed(const std::string& row, const std::string& name) {
  if (name.empty()) return nullptr;
  eng::ClipRef clip = eng::AudioClips::Has(name) ? eng::AudioClips::Get(name) : nullptr;
  if (!clip) eng::Log::Error("VORN| sound row '" + row + "': no clip named '" + name + "'; it stays silent");
  return clip;
}

}  // namespace

SoundScriptable SoundScriptable::FromData(const SoundTableData& data) {
  SoundScriptable table;
  for (const SoundRowData& d : data.sounds) {
    Sound& row = table.sounds.emplace_back();
    row.SoundName = d.SoundName;
    row.Clip = ClipNamed(d.SoundName, d.Clip);
    row.IsRandomClip = d.IsRandomClip;
    // Names without a clip are dropped here, so a random pick from the list cannot come up null.
    for (const std::string& name : d.RandomClips)
      if (eng::ClipRef clip = ClipNamed(d.SoundName, name)) row.RandomClips.push_back(std::move(clip));
    if (row.IsRandomClip && row.RandomClips.empty())
      eng::Log::Warning("VORN| sound row '" + d.SoundName + "' picks from an empty clip list; it keeps its own clip");
    row.PlayAtStart = d.PlayAtStart;
    row.Loop = d.Loop;
    row.soundType = d.soundType;
    row.WeaponSoundType = d.WeaponSoundType;
    row.Volume = d.Volume;
    row.Pitch = d.Pitch;
  }
  return table;
}

SoundScriptable SoundScriptable::Load(std::string_view path) {
  SoundTableData data;
  // A failed read yields a table without rows. Every lookup then finds nothing, and the game runs
  // on in silence.
  if (!eng::Content::Load(path, data)) {
    eng::Log::Error("VORN| no sound table could be read from " + std::string(path) + "; the game plays no sound");
    return {};
  }
  return FromData(data);
}

// All callers share the same rows, so sources set or clips picked through one are seen by the
// others.
std::shared_ptr<SoundScriptable> SoundScriptable::Shipped() {
  static std::shared_ptr<SoundScriptable> shipped = std::make_shared<SoundScriptable>(Load());
  return shipped;
}

// One source per row lets a row be stopped without cutting off another. Running it again adds a
// second set of sources and points the rows to the new ones.
void SoundScriptable::Setup(eng::Object* gmo) {
  if (!gmo) return;
  for (Sound& row : sounds) {
    auto* source = gmo->AddComponent<eng::AudioSource>();
    source->playOnAwake = row.PlayAtStart;
    source->clip = row.Clip;
    source->loop = row.Loop;
    source->volume = row.Volume;
    source->pitch = row.Pitch;
    row.source.Reset(source);
  }
}

// The first match wins, so a later row with the same pair of types is not reached. The pointer
// leads into the vector and holds only until rows are added or removed.
Sound* SoundScriptable::GetSound(SoundType soundType, SoundWeaponType weaponSoundType) {
  for (Sound& row : sounds)
    if (row.soundType == soundType && row.WeaponSoundType == weaponSoundType) return &row;
  return nullptr;
}

// ---- playing

namespace {

// The row to play, with its random pick made; none for no row, no clip or no source.
Sound* PlayableRow(SoundScriptable* table, SoundType soundType, SoundWeaponType weaponSoundType) {
  Sound* row = table ? table->GetSound(soundType, weaponSoundType) : nullptr;
  // Tested before the random pick, so a row with random clips needs a clip of its own as well. The
  // pick then overwrites that clip and stays until the next one.
  if (!row || !row->Clip) return nullptr;
  // An empty list would leave nothing to pick from; the row then keeps its own clip.
  if (row->IsRandomClip && !row->RandomClips.empty()) row->Clip = VornExtensions::GetRandomItem(row->RandomClips);
  return row->source ? row : nullptr;
}

// Needs a row that PlayableRow has passed, since the source is used unchecked. Stopping first
// makes a quick repeat start over instead of sounding on top of itself.
void PlayRow(Sound& row, bool cutOffFirst) {
  eng::AudioSource* source = row.source.Get();
  source->clip = row.Clip;
  if (cutOffFirst) source->Stop();
  source->PlayOneShot(row.Clip);
}

void PlayNow(SoundScriptable* table, SoundType soundType, SoundWeaponType weaponSoundType) {
  if (!SoundManager::IsSoundsEnable()) return;
  if (Sound* row = PlayableRow(table, soundType, weaponSoundType)) PlayRow(*row, true);
}

void StopNow(SoundScriptable* table, SoundType soundType, SoundWeaponType weaponSoundType) {
  if (!SoundManager::IsSoundsEnable() || !table) return;
  const Sound* row = table->GetSound(soundType, weaponSoundType);
  if (row && row->Clip && row->source) row->source->Stop();
}

// The table is taken by value so that it survives the wait. The row is looked up, and its random
// clip picked, only after the delay.
eng::Routine PlayAfter(std::shared_ptr<SoundScriptable> table, float delay, SoundType soundType,
                       SoundWeaponType weaponSoundType) {
  if (!SoundManager::IsSoundsEnable()) co_return;
  co_await eng::WaitForSeconds(delay);
  // Once started, it plays whatever the switch says by then, over what the row still plays.
  if (Sound* row = PlayableRow(table.get(), soundType, weaponSoundType)) PlayRow(*row, false);
}

eng::Routine PlayRepeated(std::shared_ptr<SoundScriptable> table, int loopCount, float soundCallInterval,
                          SoundType soundType, SoundWeaponType weaponSoundType) {
  // The switch is read again on each turn, so turning sounds off midway silences the remaining
  // plays while the loop runs on. The wait also follows the last play: a count of 3 at 0.5 s plays
  // at about 0, 0.5 and 1 s and ends at 1.5 s. A count of zero or less plays nothing.
  for (int i = 0; i < loopCount; ++i) {
    PlayNow(table.get(), soundType, weaponSoundType);
    co_await eng::WaitForSeconds(soundCallInterval);
  }
}

eng::Routine StopAfter(std::shared_ptr<SoundScriptable> table, float delayInSec, SoundType soundType,
                       SoundWeaponType weaponSoundType) {
  // The switch is asked here and again in StopNow after the wait, so sounds must be on at both
  // moments for the stop to happen.
  if (!SoundManager::IsSoundsEnable()) co_return;
  co_await eng::WaitForSeconds(delayInSec);
  StopNow(table.get(), soundType, weaponSoundType);
}

}  // namespace

// The key records that sound is off, so a player with nothing stored hears sound. Any value other
// than 0 means off, such as the 5 that DisableSound writes.
bool SoundManager::IsSoundsEnable() { return eng::Storage::GetInt(sound_DeActiveKey, 0) == 0; }

void SoundManager::EnableSound() {
  eng::Storage::SetInt(sound_DeActiveKey, 0);
  eng::Log::Error("Sounds ENABLED!");
}

void SoundManager::DisableSound() {
  eng::Storage::SetInt(sound_DeActiveKey, 5);
  eng::Log::Error("Sounds DISABLED!");
}

void SoundManager::PlaySound(SoundType soundType, SoundWeaponType weaponSoundType) {
  PlayNow(soundDatabase.get(), soundType, weaponSoundType);
}

eng::Routine SoundManager::PlaySound(float delay, SoundType soundType, SoundWeaponType weaponSoundType) {
  return PlayAfter(soundDatabase, delay, soundType, weaponSoundType);
}

eng::Routine SoundManager::PlayLoopSound(int loopCount, float soundCallInterval, SoundType soundType,
                                         SoundWeaponType weaponSoundType) {
  return PlayRepeated(soundDatabase, loopCount, soundCallInterval, soundType, weaponSoundType);
}

void SoundManager::StopSound(SoundType soundType, SoundWeaponType weaponSoundType) {
  StopNow(soundDatabase.get(), soundType, weaponSoundType);
}

eng::Routine SoundManager::StopSound(float delayInSec, SoundType soundType, SoundWeaponType weaponSoundType) {
  return StopAfter(soundDatabase, delayInSec, soundType, weaponSoundType);
}

void SoundManager::Awake() {
  // Must come before the base call, which registers this copy and would make the test fail for the
  // first one too. A later copy skips Setup; otherwise it would move the table's rows to sources
  // on its own object, which the base call may destroy.
  if (!Instance()) {
    if (soundDatabase)
      soundDatabase->Setup(gameObject());
    else
      eng::Log::Error("VORN| SoundManager has no sound table; no sound plays");
  }
  Singleton<SoundManager>::Awake();
}

}  // namespace Vornik
