/*
 * Turns a level's trap records into placed objects. LoadTraps decides whether stored points apply,
 * sets up the special level, then hands each type's list to LoadTrap, which matches a template by
 * type and variant and sends the record to one of two placing methods; both place through
 * CreateTrap. The free points and the running record number are shared across types, so a retry
 * finds the same places only if the scene starts with the same points and the records come in the
 * same order.
 */
#include "opponents/TrapManager.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Storage.hpp"
#include "engine/core/World.hpp"
#include "foundation/DebugExtensions.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "foundation/VornExtensions.hpp"
#include "opponents/ITrapData.hpp"
#include "opponents/ThornController.hpp"
#include "progression/MapRecords.hpp"

namespace {

void SetShown(const eng::Handle<eng::Object>& banner, bool shown) {
  if (eng::Object* o = banner.Get()) o->SetActive(shown);
}

std::string Describe(eng::Vector3 p) {
  return "(" + DebugExtensions::Number(p.x) + ", " + DebugExtensions::Number(p.y) + ", " +
         DebugExtensions::Number(p.z) + ")";
}

}  // namespace

// Both banners go off before the check for a trap set, so a level without one shows neither.
void TrapManager::LoadTraps(const SpecialLevelData* specialLevelData) {
  SetShown(lowGravityTextGMO, false);
  SetShown(noWallsTextGMO, false);
  if (!specialLevelData) {
    DebugExtensions::Log("TrapManager: the level has no trap set");
    return;
  }
  const SpecialLevelData& set = *specialLevelData;
  const int levelNo = Vornik::JsonDataSaveLoadManager::CurrentLevelNo();
  // Compared before the end of this method overwrites the stored level. On a different level the
  // old indices are ignored, and each random draw stores a new one under its key.
  hasDataInThisLevel = eng::Storage::GetInt(kTrapLevelKey, 0) == levelNo;
  DebugExtensions::Log("TrapManager: level " + std::to_string(levelNo) +
                       (hasDataInThisLevel ? " again: its trap points come from storage"
                                           : ": new trap points are drawn"));

  SetupSpecialLevel(set.SpecialLevelType);
  // The order is part of the stored data: each index counts in the list as the earlier traps left
  // it, so swapping two types could send a retry's traps to other points.
  LoadTrap(TrapEnumType::Spike, set.SpikeDataList, kSpikePositionKey);
  LoadTrap(TrapEnumType::Rocket, set.RocketDataList, kRocketPositionKey);
  LoadTrap(TrapEnumType::Spring, set.SpringDataList, kSpringPositionKey);
  LoadTrap(TrapEnumType::Ice, set.IceDataList, kIcePositionKey);
  LoadTrap(TrapEnumType::Mud, set.MudDataList, kMudPositionKey);
  LoadTrap(TrapEnumType::Ramp, set.RampDataList, kRampPositionKey);
  eng::Storage::SetInt(kTrapLevelKey, levelNo);
}

void TrapManager::SetupSpecialLevel(SpecialLevelEnumType type) {
  switch (type) {
    case SpecialLevelEnumType::LowGravity:
    case SpecialLevelEnumType::ZeroGravity:
      SetShown(lowGravityTextGMO, true);
      break;
    case SpecialLevelEnumType::NoWalls: {
      if (Vornik::GameManager* gm = Vornik::GameManager::Instance()) {
        int removed = 0;
        for (const auto& wall : gm->ThornControllers) {
          ThornController* thorn = wall.Get();
          if (!thorn) continue;
          thorn->DisableOnUI();
          // ThornController::Play refuses an inactive wall, so one taken away here starts no run
          // even when told to.
          thorn->gameObject()->SetActive(false);
          ++removed;
        }
        DebugExtensions::Log("TrapManager: a level without walls: " + std::to_string(removed) +
                             " thorn walls taken away");
      } else {
        eng::Log::Error("VORN| TrapManager: no game manager in the scene; the thorn walls of a level without walls stay");
      }
      SetShown(noWallsTextGMO, true);
      break;
    }
    case SpecialLevelEnumType::None:
      break;
  }
}

template <class Records>
void TrapManager::LoadTrap(TrapEnumType type, const Records& records, std::string_view key) {
  static_assert(ITrapData<typename Records::value_type>);
  // An empty list returns before the icons are shown, so a level whose lists are all empty turns
  // on no trap icon.
  if (records.empty()) return;
  // Pointers into trapPrefabs, valid as long as that list is not changed during the loop.
  std::vector<const TrapPrefab*> candidates;
  for (const TrapPrefab& prefab : trapPrefabs)
    if (prefab.TrapType == type) candidates.push_back(&prefab);

  for (const auto& record : records) {
    const TrapPrefab* prefab = nullptr;
    for (const TrapPrefab* candidate : candidates) {
      if (candidate->ID == record.TrapID()) {
        prefab = candidate;
        break;
      }
    }
    if (!prefab) {
      // A trap set that names a variant the stage does not have: the other traps still stand, and
      // the record keeps its number so the stored points of the records after it stay theirs.
      eng::Log::Warning("VORN| TrapManager: no " + std::string(TrapEnumTypeName(type)) + " template of variant " +
                        std::to_string(record.TrapID()) + "; that trap is skipped");
    } else if (record.IsRandomPosition()) {
      // The number runs on across the types: after two spikes numbered 0 and 1, the first rocket's
      // key is Trap_Rocket_Position_Key2.
      InstantiateStaticTrapInPlace(std::string(key) + std::to_string(generatedTrapIndex), *prefab);
    } else {
      InstantiateStaticTrapInPlace(record.Position(), *prefab);
    }
    generatedTrapIndex += 1;
  }
  EnableTrapIconOnUI();
}

void TrapManager::InstantiateStaticTrapInPlace(const std::string& key, const TrapPrefab& prefab) {
  const std::optional<eng::Vector3> point = GetRandomLocalPositionInPlace(key);
  if (!point) {
    DebugExtensions::Log("TrapManager: no trap point left for " + prefab.TemplateName + " (" + key +
                         "); it is not placed");
    return;
  }
  if (CreateTrap(prefab, *point))
    DebugExtensions::Log("TrapManager: " + prefab.TemplateName + " placed at trap point " + Describe(*point) + " (" +
                         key + ")");
}

void TrapManager::InstantiateStaticTrapInPlace(eng::Vector3 position, const TrapPrefab& prefab) {
  if (CreateTrap(prefab, position))
    DebugExtensions::Log("TrapManager: " + prefab.TemplateName + " placed at its fixed place " + Describe(position));
}

std::optional<eng::Vector3> TrapManager::GetRandomLocalPositionInPlace(const std::string& key) {
  if (trapInstancePoints.empty()) return std::nullopt;
  const int count = static_cast<int>(trapInstancePoints.size());
  int index = -1;
  if (hasDataInThisLevel) {
    index = eng::Storage::GetInt(key, 0);
    if (index < 0 || index >= count) {
      // The level's trap set changed since its points were stored: draw afresh rather than read
      // past the points still free.
      eng::Log::Warning("VORN| TrapManager: the stored trap point " + std::to_string(index) + " of " + key +
                        " is not among the " + std::to_string(count) + " points left; a new point is drawn");
      index = -1;
    }
  }
  if (index < 0) {
    index = VornExtensions::RandomInt(0, count);
    // Stores the place in the shortened list, not in the original one; a retry reads it after the
    // same earlier takes.
    eng::Storage::SetInt(key, index);
  }
  // Copied out first, since the erase below removes that element.
  const eng::Vector3 point = trapInstancePoints[static_cast<size_t>(index)];
  // Later points move down by one: of five, taking index 1 leaves four, and the point once at 2 is
  // now at 1.
  trapInstancePoints.erase(trapInstancePoints.begin() + index);
  DebugExtensions::Log("TrapManager: " + key + " takes trap point " + std::to_string(index) + " of the " +
                       std::to_string(count) + " left");
  return point;
}

void TrapManager::EnableTrapIconOnUI() {
  for (const auto& icon : trap_IconOnUI) SetShown(icon, true);
}

// Returns null after logging the cause, so the callers log a placement just when a trap was made.
eng::Object* TrapManager::CreateTrap(const TrapPrefab& prefab, eng::Vector3 localPosition) {
  eng::Object* holder = TrapHolder.Get();
  if (!holder) {
    eng::Log::Error("VORN| TrapManager: no trap holder; " + prefab.TemplateName + " is not placed");
    return nullptr;
  }
  eng::Object* trap = gameObject()->world().Instantiate(prefab.TemplateName, &holder->transform());
  if (!trap) {
    eng::Log::Error("VORN| TrapManager: the trap template " + prefab.TemplateName + " is missing; it is not placed");
    return nullptr;
  }
  // Set once the trap hangs under the holder, because the point is local to it.
  trap->transform().SetLocalPosition(localPosition);
  return trap;
}
