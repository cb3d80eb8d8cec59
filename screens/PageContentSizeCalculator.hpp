#pragma once
// Sizes a paged strip for its number of cards: as many pages as the cards fill, six to a page,
// the others hidden so the strip never turns onto an empty page.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"

namespace eng::ui {
class HorizontalScrollSnap;
class RectTransform;
}  // namespace eng::ui

class PageContentSizeCalculator : public eng::Component {
 public:
  PageContentSizeCalculator();

  int onePageItemsMaxCount = 6;
  eng::Handle<eng::ui::HorizontalScrollSnap> scrollSnap;
  eng::Handle<eng::ui::RectTransform> content;
  std::vector<eng::Handle<eng::ui::RectTransform>> pages;  // in page order, each one view wide

  void SetContentSizeByButtonsCount(int contentItemsCount);
};
