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
  for (const int index : ChaptersOrder)
    if (index < 0 || index >= static_cast<int>(Chapters.size()))
      return "the chapter order names chapter " + std::to_string(index) + " of " + std::to_string(Chapters.size());
  for (size_t i = 0; i < Chapters.size(); ++i)
    if (Chapters[i].EnemIDs.size() != ChapterData::kLevelCount)
      return "chapter " + std::to_string(i) + " holds " + std::to_string(Chapters[i].EnemIDs.size()) +
             " enemy ids instead of " + std::to_string(ChapterData::kLevelCount);
  return {};
}

namespace eng {

template <>
ReadReport JsonFile::Check<LevelScriptableData>(std::string_view text, std::string_view context) {
  LevelScriptableData probe;
  ReadReport report = ReadRecord(text, probe, context);
  if (report.parsed && report.taken) {
    report.refused = probe.UnusableReason();
    if (!report.refused.empty()) report.taken = false;
  }
  return report;
}

}  // namespace eng
