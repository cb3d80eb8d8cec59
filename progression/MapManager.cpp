#include "progression/MapManager.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/Content.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "foundation/AutoBalanceManager.hpp"
#include "foundation/DebugExtensions.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "foundation/VornExtensions.hpp"
#include "opponents/EnemyManager.hpp"
#include "opponents/TrapManager.hpp"

namespace {

using Vornik::JsonDataSaveLoadManager;
constexpr int kLastEnemyId = Vornik::QV::Manager::EnemyManager::kLastEnemyId;

constexpr int kBonusSlot = 4;
constexpr int kBossSlot = 9;
constexpr int kRampVariants = 4;
constexpr int kIceVariants = 2;
constexpr int kMudVariants = 3;
constexpr int kMaxCatchUpChapters = 1000;

Vornik::LevelData* CurrentLevel() {
  auto& game = JsonDataSaveLoadManager::GameData;
  return game && game->CurrentLevelData ? &*game->CurrentLevelData : nullptr;
}

int Slot(int levelNo) { return (levelNo - 1) % ChapterData::kLevelCount; }

}  // namespace

// ---- the default database

const LevelScriptable& MapManager::DefaultDatabase() {
  if (defaultLoaded_) return default_;
  defaultLoaded_ = true;
  LevelScriptable read;
  if (!eng::Content::Load(defaultLevelDatabaseAsset, read)) {
    eng::Log::Error("VORN| MapManager: the level database " + defaultLevelDatabaseAsset +
                    " cannot be read; the map has no chapters");
    return default_;
  }
  if (const std::string reason = read.UnusableReason(); !reason.empty()) {
    eng::Log::Error("VORN| MapManager: the level database " + defaultLevelDatabaseAsset + " holds no usable map (" +
                    reason + "); the map has no chapters");
    return default_;
  }
  default_ = std::move(read);
  return default_;
}

// ---- set-up and saving

void MapManager::Setup() {
  const bool read = LoadDataFromJson();
  GenerateFirstShuffle(!read);
  CatchUpWithCurrentLevel();
  SaveDataToJson();
  SetupMapUI();
  UpdateLevelsPrizeUI();
}

void MapManager::SetupNewGame() {
  ResetDatabase();
  GenerateShuffledLevel();
  SaveDataToJson();
}

bool MapManager::LoadDataFromJson() {
  // A file that holds no usable map is set aside by the reading itself, with its reason.
  std::optional<LevelScriptableData> read = DataSaveLoad::ReadFromJson<LevelScriptableData>(LevelScriptableData::FileName);
  if (!read) {
    eng::Log::Info("VORN| MapManager: no saved map; the map starts from the default database");
    ResetDatabase();
    return false;
  }
  const bool prizesMissing = read->Chapters.front().LevelsPrizeData.empty();
  levelDatabase = std::move(static_cast<LevelScriptable&>(*read));
  if (prizesMissing) LoadDefaultPrizeListFromDefualtDatabase();
  return true;
}

void MapManager::LoadDefaultPrizeListFromDefualtDatabase() {
  const std::vector<ChapterData>& defaults = DefaultDatabase().Chapters;
  const size_t count = std::min(defaults.size(), levelDatabase.Chapters.size());
  for (size_t i = 0; i < count; ++i) levelDatabase.Chapters[i].LevelsPrizeData = defaults[i].LevelsPrizeData;
}

void MapManager::SaveDataToJson() {
  LevelScriptableData saved;
  static_cast<LevelScriptable&>(saved) = levelDatabase;
  if (!JsonDataSaveLoadManager::SaveAlongsideGameData(saved, LevelScriptableData::FileName))
    eng::Log::Error("VORN| MapManager: the chapter map could not be written; it stays in memory");
}

// The live map takes copies of the default chapters, so a change in play never reaches the
// authored start state of a later new game.
void MapManager::ResetDatabase() {
  const LevelScriptable& defaults = DefaultDatabase();
  levelDatabase = LevelScriptable{};
  for (size_t i = 0; i < defaults.ChaptersOrder.size() && i < defaults.Chapters.size(); ++i) {
    levelDatabase.ChaptersOrder.push_back(defaults.ChaptersOrder[i]);
    levelDatabase.Chapters.push_back(defaults.Chapters[i]);
  }
}

// A first start lays out the plain run as a new game does, so the first chapters renewed carry
// the enemies made for their levels. A map read from "Map_data" keeps its queue, even an empty one.
void MapManager::GenerateFirstShuffle(bool mapWasReset) {
  if (mapWasReset && levelDatabase.ShuffledEnemyIDList.empty()) GenerateShuffledLevel();
}

// The map and the saved level live in two files. A map that lost its file (or was never
// written), or whose last write was cut off after the saved game's, stands before the saved
// level: its chapters are renewed as the wins would have renewed them. A map ahead of the saved
// level (written by an older game before the saved game it should have followed) starts again
// from the authored database and is brought up to the level the same way. Either way the current
// chapter then holds the saved level, so its enemies, traps and prizes are the level's.
void MapManager::CatchUpWithCurrentLevel() {
  const Vornik::LevelData* level = CurrentLevel();
  if (!level || level->LevelNO <= 0 || !CurrentChapter()) return;
  const int levelNo = level->LevelNO;
  if (levelNo < CurrentChapter()->EntryLevelNo) {
    eng::Log::Warning("VORN| MapManager: the map's current chapter starts at level " +
                      std::to_string(CurrentChapter()->EntryLevelNo) + ", above the saved level " +
                      std::to_string(levelNo) + "; the map starts again from the default database");
    ResetDatabase();
    GenerateFirstShuffle(true);
    if (!CurrentChapter()) return;
  }
  if (levelNo >= CurrentChapter()->EntryLevelNo + ChapterData::kLevelCount) {
    eng::Log::Warning("VORN| MapManager: the map stands before the saved level " + std::to_string(levelNo) +
                      "; its chapters are renewed up to it");
    // Bounded, so a hand-edited level number far above the content cannot stall the start.
    for (int renewed = 0; CurrentChapter()->EntryLevelNo + ChapterData::kLevelCount <= levelNo; ++renewed) {
      if (renewed == kMaxCatchUpChapters) break;
      RenewFinishedChapter();
    }
  }
  const int entry = CurrentChapter()->EntryLevelNo;
  if (levelNo < entry || levelNo >= entry + ChapterData::kLevelCount)
    eng::Log::Error("VORN| MapManager: no chapter of the map can hold the saved level " + std::to_string(levelNo) +
                    "; the current chapter covers levels " + std::to_string(entry) + " to " +
                    std::to_string(entry + ChapterData::kLevelCount - 1));
}

void MapManager::RenewFinishedChapter() {
  GenerateNewChapter();
  const int renewed = levelDatabase.ChaptersOrder.back();
  GenerateSpecialLevels(renewed);
  GenerateLevelsPrizeData(renewed);
}

// ---- enemy ids

void MapManager::GenerateShuffledLevel() {
  if (levelDatabase.ChaptersOrder.empty()) return;
  const int entry = levelDatabase.Chapters[static_cast<size_t>(levelDatabase.ChaptersOrder.back())].EntryLevelNo;
  for (int id = entry + ChapterData::kLevelCount; id <= kLastEnemyId; ++id) levelDatabase.ShuffledEnemyIDList.push_back(id);
}

void MapManager::ShuffleEnemyIDs() {
  std::vector<int> bosses, bonuses, others;
  for (int id = 0; id <= kLastEnemyId; ++id) {
    if (id % 10 == 0)
      bosses.push_back(id);
    else if (id % 10 == 5)
      bonuses.push_back(id);
    else
      others.push_back(id);
  }
  VornExtensions::Shuffle(others);
  VornExtensions::Shuffle(bonuses);
  VornExtensions::Shuffle(bosses);
  std::vector<int>& queue = levelDatabase.ShuffledEnemyIDList;
  queue.clear();
  // Queue position a - 1 lands on slot (a - 1) % 10 of a chapter: a boss id on every boss slot, a
  // bonus id on every bonus slot. One boss id is left over.
  for (int a = 1; a <= kLastEnemyId; ++a) {
    std::vector<int>& from = a % 10 == 0 ? bosses : a % 10 == 5 ? bonuses : others;
    if (from.empty()) continue;
    queue.push_back(from.front());
    from.erase(from.begin());
  }
}

int MapManager::GetCurrentEnemyID() {
  const Vornik::LevelData* level = CurrentLevel();
  if (!level || level->LevelNO == 0) return 0;
  const MapManager* map = Instance();
  const ChapterData* chapter = map ? map->CurrentChapter() : nullptr;
  if (!chapter) return level->EnemyDataIndex;
  const int slot = Slot(level->LevelNO);
  if (slot < 0) return level->EnemyDataIndex;
  return chapter->EnemIDs[static_cast<size_t>(slot)];
}

const ChapterData* MapManager::CurrentChapter() const {
  if (!levelDatabase.UnusableReason().empty()) return nullptr;
  return &levelDatabase.Chapters[static_cast<size_t>(levelDatabase.ChaptersOrder.front())];
}

// ---- winning a level

void MapManager::UnlockTheNextLevel() {
  Vornik::LevelData* level = CurrentLevel();
  if (!level) {
    eng::Log::Error("VORN| MapManager::UnlockTheNextLevel: no current level in the saved game; nothing is unlocked");
    return;
  }
  uiMap_Current_LevelId = Slot(level->LevelNO);
  level->EnemyDataIndex += 1;
  level->LevelNO += 1;
  uiMap_Next_LevelId = (level->LevelNO - 1) % ChapterData::kLevelCount;
  uiMap_chapterId = 0;
  if (level->IsFirstLevelOfChapter()) {
    uiMap_chapterId = 1;
    if (levelDatabase.UnusableReason().empty()) {
      RenewFinishedChapter();
    } else {
      eng::Log::Error("VORN| MapManager: no usable chapters (" + levelDatabase.UnusableReason() +
                      "); no chapter is renewed");
    }
    level->ChapterId = (level->ChapterId + 1) % Vornik::LevelData::kChapterCount;
  }
  SaveDataToJson();
}

void MapManager::GenerateNewChapter() {
  if (const std::string reason = levelDatabase.UnusableReason(); !reason.empty()) {
    eng::Log::Error("VORN| MapManager::GenerateNewChapter: no usable chapters (" + reason + ")");
    return;
  }
  std::vector<int>& order = levelDatabase.ChaptersOrder;
  const int finished = order.front();
  ChapterData& chapter = levelDatabase.Chapters[static_cast<size_t>(finished)];
  chapter.EntryLevelNo = levelDatabase.Chapters[static_cast<size_t>(order.back())].EntryLevelNo + ChapterData::kLevelCount;
  if (levelDatabase.ShuffledEnemyIDList.size() < ChapterData::kLevelCount) ShuffleEnemyIDs();
  std::vector<int>& queue = levelDatabase.ShuffledEnemyIDList;
  chapter.EnemIDs.assign(queue.begin(), queue.begin() + ChapterData::kLevelCount);
  queue.erase(queue.begin(), queue.begin() + ChapterData::kLevelCount);
  order.erase(order.begin());
  order.push_back(finished);
}

// ---- trap sets

void MapManager::GenerateSpecialLevels(int chapterId) {
  ChapterData& chapter = levelDatabase.Chapters[static_cast<size_t>(chapterId)];
  for (int i = 0; i < ChapterData::kLevelCount; ++i) {
    const int n = chapter.EntryLevelNo + i;
    if (n % 10 == 5)
      chapter.SpecialLevelsData.emplace_back(n, SpecialLevelEnumType::None);  // bonus levels are trap-free
    else if (i != kBossSlot)
      chapter.SpecialLevelsData.push_back(GetRandomSpecialLevelData(n));
  }
}

SpecialLevelData MapManager::GetRandomSpecialLevelData(int specialLevelNo) {
  const int count = VornExtensions::RandomInt(0, kMaxGeneratedTraps + 1);
  SpecialLevelData set(specialLevelNo, SpecialLevelEnumType::None);
  for (int t = 0; t < count; ++t) {
    const auto type = VornExtensions::RandomEnumValue<TrapEnumType>(kTrapEnumTypeCount);
    TrapRecord trap;
    trap.IsRandomPos = true;
    switch (type) {
      case TrapEnumType::Ramp:
        trap.ID = VornExtensions::RandomInt(0, kRampVariants);
        set.RampDataList.push_back({trap});
        break;
      case TrapEnumType::Rocket:
        set.RocketDataList.push_back({trap});
        break;
      case TrapEnumType::Spring:
        set.SpringDataList.push_back({trap});
        break;
      case TrapEnumType::Spike:
        set.SpikeDataList.push_back({trap});
        break;
      case TrapEnumType::Ice:
        trap.ID = VornExtensions::RandomInt(0, kIceVariants);
        set.IceDataList.push_back({trap});
        break;
      case TrapEnumType::Mud:
        trap.ID = VornExtensions::RandomInt(0, kMudVariants);
        set.MudDataList.push_back({trap});
        break;
    }
  }
  return set;
}

void MapManager::TryLoadSpecialLevels() {
  const SpecialLevelData* found = nullptr;
  const Vornik::LevelData* level = CurrentLevel();
  if (const ChapterData* chapter = CurrentChapter(); chapter && level) {
    for (const SpecialLevelData& set : chapter->SpecialLevelsData) {
      if (set.SpecialLevelNo == level->LevelNO) {
        found = &set;
        break;
      }
    }
  }
  if (TrapManager* traps = TrapManager::Instance())
    traps->LoadTraps(found);
  else
    eng::Log::Error("VORN| MapManager: no trap manager in the scene; the level's traps are not placed");
}

// ---- prizes

void MapManager::GenerateLevelsPrizeData(int chapterId) {
  // Built in place: the items boxes drawn so far for this chapter count as the newest.
  std::vector<BetweenLevelsPrizeData>& prizes = levelDatabase.Chapters[static_cast<size_t>(chapterId)].LevelsPrizeData;
  prizes.clear();
  for (int s = 0; s < kBossSlot; ++s) {
    const float v = eng::Random::value();
    if (s == kBonusSlot) continue;
    if (v > kPrizeThreshold) prizes.push_back(GetRandomPrizeData(s));
  }
}

BetweenLevelsPrizeData MapManager::GetRandomPrizeData(int levelIndex) const {
  BetweenLevelsPrizeData prize;
  prize.PrizeType = VornExtensions::RandomEnumValue<LevelPrizeType>(kLevelPrizeTypeCount);
  prize.PrizePanelItemType =
      prize.PrizeType == LevelPrizeType::ItemsBox ? GetRandomDefinedItem() : GameItemTypeEnum::Block;
  prize.LevelIndex = levelIndex;
  prize.IsDone = false;
  return prize;
}

// A weapon whenever one of the two newest counted items boxes held a simple part, else a simple
// part: the boxes alternate one simple part with two weapons.
GameItemTypeEnum MapManager::GetRandomDefinedItem() const {
  std::vector<const ChapterData*> chapters;
  for (const ChapterData& chapter : levelDatabase.Chapters) chapters.push_back(&chapter);
  std::stable_sort(chapters.begin(), chapters.end(),
                   [](const ChapterData* a, const ChapterData* b) { return a->EntryLevelNo > b->EntryLevelNo; });
  const Vornik::AutoBalanceManager* balance = Vornik::AutoBalanceManager::Instance();
  int count = 0;
  bool simpleSeen = false;
  for (const ChapterData* chapter : chapters) {
    for (auto prize = chapter->LevelsPrizeData.rbegin(); prize != chapter->LevelsPrizeData.rend() && count < 2; ++prize) {
      if (prize->PrizeType != LevelPrizeType::ItemsBox || !balance) continue;
      if (balance->IsWeapon(prize->PrizePanelItemType)) ++count;
      if (balance->IsSimpleItem(prize->PrizePanelItemType)) {
        ++count;
        simpleSeen = true;
      }
    }
    if (count >= 2) break;
  }
  if (simpleSeen)
    if (const auto weapon = Vornik::AutoBalanceManager::GetRandomWeaponItemType()) return *weapon;
  return Vornik::AutoBalanceManager::GetRandomSimpleItemType();
}

PrizeItem MapManager::GetRandomLifetimeUpgradeData(int levelNo,
                                                   std::vector<UpgradeManagerVAR2::ItemUpgradeData>& availableItemsDataList) {
  if (availableItemsDataList.empty()) return {};
  PrizeItem prize{levelNo, availableItemsDataList.front().ItemTypeEnum};
  availableItemsDataList.erase(availableItemsDataList.begin());
  return prize;
}

// ---- map screen

void MapManager::SetupMapUI() { eng::Log::Info("VORN| MapManager: the map screen lays out its chapter panels"); }

void MapManager::UpdateLevelsPrizeUI() { eng::Log::Info("VORN| MapManager: the map screen shows its prize marks"); }

void MapManager::ShowMap() { DebugExtensions::Log("VORN| MapManager::ShowMap"); }

void MapManager::PlayPlayerICONAnimation() { DebugExtensions::Log("VORN| MapManager::PlayPlayerICONAnimation"); }
