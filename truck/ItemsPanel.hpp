#pragma once
// One inventory strip under the build grid. For now it keeps the entries its cards would show;
// the cards, paging and drag-out come with the inventory strip.
#include <vector>

#include "foundation/Singleton.hpp"
#include "truck/PanelData.hpp"

class ItemsPanel : public Vornik::Singleton<ItemsPanel> {
 public:
  // The entries laid out, in strip order.
  std::vector<GamePanelButtonData> shownEntries;

  // Lays the strip out with these entries.
  void Setup(const std::vector<GamePanelButtonData>& panelButtonsData);
};
