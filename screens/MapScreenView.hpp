#pragma once
// The chapter map screen's ten level nodes: each time the screen is switched on they show the
// chapter that holds the saved current level, its numbers, which levels are done, the current one
// marked, and the bonus (slot 4) and boss (slot 9) levels in their own colours.
#include <array>
#include <string>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/Graphic.hpp"
#include "progression/MapRecords.hpp"

namespace Vornik::QV::Screens {

class MapScreenView : public eng::Component {
 public:
  static constexpr int kBonusSlot = 4;
  static constexpr int kBossSlot = 9;

  struct Node {
    eng::Handle<eng::ui::Image> face;
    eng::Handle<eng::ui::Text> number;
  };
  std::array<Node, ChapterData::kLevelCount> nodes;
  eng::Handle<eng::Object> currentMarker;  // stands behind the current level's node
  eng::Handle<eng::ui::Text> title;        // "CHAPTER 2"
  eng::Handle<eng::ui::Text> subtitle;     // "LEVELS 11 - 20"

  MapScreenView() { wantsLateUpdate_ = wantsFixedUpdate_ = wantsUpdate_ = false; }

  // The first level number of the chapter on the screen (1 when the map has no chapter for it).
  int EntryLevelNo() const { return entryLevelNo_; }
  void Refresh();
  void OnEnable() override { Refresh(); }

 private:
  int entryLevelNo_ = 1;
};

}  // namespace Vornik::QV::Screens
