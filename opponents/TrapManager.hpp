#pragma once
// The level's traps. When a level is loaded it builds the traps of the level's trap set under the
// trap holder, each either at its fixed place or at a free trap point of the stage, shows the
// banner of a special level and takes the thorn walls away on a level without walls. It keeps
// which trap point each trap took in per-user storage, so a retry of the same level puts every
// trap where it stood before; the next level draws new points.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "foundation/Singleton.hpp"
#include "opponents/TrapBase.hpp"

class TrapManager : public Vornik::Singleton<TrapManager> {
 public:
  // Per-user keys: the level whose traps were placed last, and per trap the index of the trap
  // point it took (the key followed by the running record number).
  static constexpr const char* kTrapLevelKey = "Trap_Level_Key";
  static constexpr const char* kSpikePositionKey = "Trap_Spike_Position_Key";
  static constexpr const char* kRocketPositionKey = "Trap_Rocket_Position_Key";
  static constexpr const char* kSpringPositionKey = "Trap_Spring_Position_Key";
  static constexpr const char* kIcePositionKey = "Trap_Ice_Position_Key";
  static constexpr const char* kMudPositionKey = "Trap_Mud_Position_Key";
  static constexpr const char* kRampPositionKey = "Trap_Ramp_Position_Key";

  TrapManager() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  eng::Handle<eng::Object> lowGravityTextGMO;  // banner of low- and zero-gravity levels
  eng::Handle<eng::Object> noWallsTextGMO;     // banner of levels without thorn walls
  std::vector<TrapPrefab> trapPrefabs;         // every trap template, each type and variant
  eng::Handle<eng::Object> TrapHolder;         // parent of the traps; their places are local to it
  // Where random-place traps may stand, local to the trap holder. A point leaves the list when a
  // trap takes it.
  std::vector<eng::Vector3> trapInstancePoints;
  int generatedTrapIndex = 0;  // trap records handled since the scene was loaded
  std::vector<eng::Handle<eng::Object>> trap_IconOnUI;  // the fight interface's trap icons
  bool hasDataInThisLevel = false;  // this level's trap points were drawn before: take them from storage

  // Builds the traps of the level's trap set; a level without one (none) gets nothing.
  void LoadTraps(const SpecialLevelData* specialLevelData);

 private:
  void SetupSpecialLevel(SpecialLevelEnumType type);
  // One type's records, in list order. Records is one of the six trap record lists.
  template <class Records>
  void LoadTrap(TrapEnumType type, const Records& records, std::string_view key);
  void InstantiateStaticTrapInPlace(const std::string& key, const TrapPrefab& prefab);
  void InstantiateStaticTrapInPlace(eng::Vector3 position, const TrapPrefab& prefab);
  // The trap point for the key, taken out of the list; none when no point is left.
  std::optional<eng::Vector3> GetRandomLocalPositionInPlace(const std::string& key);
  void EnableTrapIconOnUI();
  eng::Object* CreateTrap(const TrapPrefab& prefab, eng::Vector3 localPosition);
};
