/*
 * Formats a path prize for the log and checks whether a level database can serve as a map, giving
 * the first fault found as text.
 */
#include "progression/MapRecords.hpp"

std::string BetweenLevelsPrizeData::ToString() const {
  const char* type = PrizeType == LevelPrizeType::ItemsBox ? "ItemsBox" : "CoinBag";
  return "Level Index: " + std::to_string(LevelIndex) + ", Prize Type: " + type +
         ", Is Done = " + (IsDone ? "True" : "False") + ", Prize Item Type: " +
         std::string(GameItemTypeName(PrizePanelItemType));
}

std::string LevelScriptable::UnusableReason() const {
  if (Chapters.empty()) return "no chapters";
  if (ChaptersOrder.empty()) return "no chapter order";
  // One flag per chapter catches a repeat in a single pass: with the order 0, 2, 0 the third entry
  // finds flag 0 already set. A chapter the order leaves out is not reported.
  std::vector<bool> named(Chapters.size(), false);
  for (const int index : ChaptersOrder) {
    // The range test has to come first, since the index is used on the flags right after it.
    if (index < 0 || index >= static_cast<int>(Chapters.size()))
      return "the chapter order names chapter " + std::to_string(index) + " of " + std::to_string(Chapters.size());
    // Two places in the order would renew one chapter as two.
    if (named[static_cast<size_t>(index)]) return "the chapter order names chapter " + std::to_string(index) + " twice";
    named[static_cast<size_t>(index)] = true;
  }
  for (size_t i = 0; i < Chapters.size(); ++i)
    if (Chapters[i].EnemIDs.size() != ChapterData::kLevelCount)
      return "chapter " + std::to_string(i) + " holds " + std::to_string(Chapters[i].EnemIDs.size()) +
             " enemy ids instead of " + std::to_string(ChapterData::kLevelCount);
  return {};
}
