/*
 * Fills the chapter map from the saved level number: it finds the chapter's first level, then
 * writes the titles and colours the nodes counting up from there. Refresh only changes widgets
 * that already stand, and it must run again after the level changes, as nothing here watches for
 * that.
 */
#include "screens/MapScreenView.hpp"

#include "foundation/JsonDataSaveLoadManager.hpp"
#include "progression/MapManager.hpp"
#include "screens/ScreenStyle.hpp"

namespace Vornik::QV::Screens {

namespace {

const eng::Color kDone{0.22f, 0.62f, 0.34f, 1};
const eng::Color kAhead{0.3f, 0.35f, 0.5f, 1};
const eng::Color kBonus{0.55f, 0.3f, 0.85f, 1};
const eng::Color kBoss{0.82f, 0.2f, 0.18f, 1};
const eng::Color kOnGold{0.25f, 0.14f, 0.05f, 1};

// The map's current chapter; without a usable map, the ten levels the number falls in.
int ChapterEntryFor(int level) {
  const MapManager* map = MapManager::Instance();
  if (const ChapterData* chapter = map ? map->CurrentChapter() : nullptr) return chapter->EntryLevelNo;
  if (level < 1) return 1;
  // Integer division drops back to the start of the ten: level 23 gives 22 / 10 * 10 + 1 = 21.
  return (level - 1) / ChapterData::kLevelCount * ChapterData::kLevelCount + 1;
}

}  // namespace

void MapScreenView::Refresh() {
  const int current = JsonDataSaveLoadManager::CurrentLevelNo();
  entryLevelNo_ = ChapterEntryFor(current);
  const int chapter = (entryLevelNo_ - 1) / ChapterData::kLevelCount + 1;
  if (eng::ui::Text* t = title.Get()) t->text = "CHAPTER " + std::to_string(chapter);
  if (eng::ui::Text* t = subtitle.Get())
    t->text = "LEVELS " + std::to_string(entryLevelNo_) + " - " + std::to_string(entryLevelNo_ + ChapterData::kLevelCount - 1);

  for (int slot = 0; slot < ChapterData::kLevelCount; ++slot) {
    const Node& node = nodes[static_cast<size_t>(slot)];
    const int level = entryLevelNo_ + slot;
    if (eng::ui::Text* number = node.number.Get()) {
      number->text = std::to_string(level);
      number->color = level == current ? kOnGold : eng::Color::white();
    }
    eng::ui::Image* face = node.face.Get();
    if (!face) continue;
    // Progress is tested before the slot's kind, so a boss or bonus level shows its own colour
    // only while it is still ahead.
    if (level < current)
      face->color = kDone;
    else if (level == current)
      face->color = Style::kGold;
    else if (slot == kBossSlot)
      face->color = kBoss;
    else if (slot == kBonusSlot)
      face->color = kBonus;
    else
      face->color = kAhead;
    if (level == current)
      if (eng::Object* marker = currentMarker.Get()) {
        // Goes through the world position because the marker and the face hang under different
        // parents.
        marker->transform().SetPosition(face->transform()->position());
        marker->SetActive(true);
      }
  }
  // When the map's chapter doesn't hold the current level, no node matches in the loop, and the
  // marker would stay lit where an earlier refresh put it.
  const bool onScreen = current >= entryLevelNo_ && current < entryLevelNo_ + ChapterData::kLevelCount;
  if (eng::Object* marker = currentMarker.Get(); marker && !onScreen) marker->SetActive(false);
}

}  // namespace Vornik::QV::Screens
