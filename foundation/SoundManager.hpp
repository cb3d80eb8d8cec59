#pragma once
// Every sound effect of the game, named by a pair of keys and played through one manager of the
// game scene. The table is content ("Sounds/SoundTable.json"); each row gets an audio source of
// its own on the manager's object. One per-user switch, "sounds_Active_key", turns all sound off.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Json.hpp"
#include "engine/core/Routine.hpp"
#include "foundation/Singleton.hpp"

namespace eng {
class AudioSource;
class Object;
}  // namespace eng

namespace Vornik {

enum class SoundType {
  None = 0,
  ButtonClick = 1,
  PanelItemPickUp = 2,
  ItemPutToGrid = 3,
  ItemMoveOnGrid = 4,
  ItemUpgrade = 5,
  StartFight = 6,
  GameCompleted = 7,
  GameOver = 8,
  Nos = 9,
  TrucksCollision = 10,
  CoinAdd = 11,
  NewDetailPercentProgress = 12,
  NewDetailPercentCompleted = 13,
  GunBoom = 14,
  MinigunBoom = 15,
  ArtilleryBoom = 16,
  RocketBoom = 17,
  HarpoonTargetCatch = 18,
  HammerBoom = 19,
  FiregunLoop = 20,
  TeslaBoom = 21,
  PlayerMapMove = 22,
  ItemGet = 23,
  BlazerHit = 24,
};

enum class SoundWeaponType {
  None = 0,
  Gun = 1,
  CircularSaw = 2,
  Spear = 3,
  FireGun = 4,
  Minigun = 5,
  Laser = 6,
  Rocket = 7,
  ArtilleryGun = 8,
  Harpoon = 9,
  TeslaGun = 10,
  Hammer = 11,
  Shotgun = 12,
  Blazer = 13,
};

// One row of the sound table, with its clips as the table file names them (ClipT a name among the
// engine's generated clips, eng::AudioClips; "" for none) or as they play (eng::ClipRef).
template <class ClipT>
struct SoundRow {
  std::string SoundName = "Sound";
  ClipT Clip{};
  bool IsRandomClip = false;
  std::vector<ClipT> RandomClips;
  bool PlayAtStart = false;
  bool Loop = false;
  SoundType soundType = SoundType::None;
  SoundWeaponType WeaponSoundType = SoundWeaponType::None;
  float Volume = 1;
  float Pitch = 1;
};

using SoundRowData = SoundRow<std::string>;
QV_FIELDS(SoundRowData, SoundName, Clip, IsRandomClip, RandomClips, PlayAtStart, Loop, soundType, WeaponSoundType,
          Volume, Pitch)

struct Sound : SoundRow<eng::ClipRef> {
  eng::Handle<eng::AudioSource> source;  // made for the row by Setup
};

struct SoundTableData {
  std::vector<SoundRowData> sounds;
};
QV_FIELDS(SoundTableData, sounds)

// The sound table asset. One table serves the whole run: a reloaded scene's manager re-points the
// rows' sources at its own.
class SoundScriptable {
 public:
  static constexpr std::string_view kContentPath = "Sounds/SoundTable";

  std::vector<Sound> sounds;

  // The rows of a table file. A missing or unreadable table is logged and gives no rows; a clip
  // name that names no clip is logged and left as none.
  static SoundScriptable FromData(const SoundTableData& data);
  static SoundScriptable Load(std::string_view path = kContentPath);
  // The shipped table, read on first use.
  static std::shared_ptr<SoundScriptable> Shipped();

  // Gives every row an audio source on gmo.
  void Setup(eng::Object* gmo);
  // The first row, in list order, with both keys; none when no row matches.
  Sound* GetSound(SoundType soundType, SoundWeaponType weaponSoundType);
};

class SoundManager : public Singleton<SoundManager> {
 public:
  static constexpr const char* sound_DeActiveKey = "sounds_Active_key";

  std::shared_ptr<SoundScriptable> soundDatabase;  // the shared table, set by the scene

  static bool IsSoundsEnable();
  static void EnableSound();
  static void DisableSound();

  void PlaySound(SoundType soundType, SoundWeaponType weaponSoundType = SoundWeaponType::None);
  // Routines for the caller to start on a component of its own; they hold the table, not the
  // manager, so they may outlive it.
  eng::Routine PlaySound(float delay, SoundType soundType, SoundWeaponType weaponSoundType);
  eng::Routine PlayLoopSound(int loopCount, float soundCallInterval, SoundType soundType,
                             SoundWeaponType weaponSoundType);
  void StopSound(SoundType soundType, SoundWeaponType weaponSoundType);
  eng::Routine StopSound(float delayInSec, SoundType soundType, SoundWeaponType weaponSoundType);

 protected:
  void Awake() override;
};

}  // namespace Vornik
