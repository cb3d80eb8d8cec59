/*
 * Works out how many pages the items need, shows that many from the front, and makes the content
 * as wide as those pages together.
 */
#include "screens/PageContentSizeCalculator.hpp"

#include <algorithm>

#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"

PageContentSizeCalculator::PageContentSizeCalculator() {
  wantsUpdate_ = false;
  wantsLateUpdate_ = false;
  wantsFixedUpdate_ = false;
}

void PageContentSizeCalculator::SetContentSizeByButtonsCount(int contentItemsCount) {
  eng::ui::HorizontalScrollSnap* snap = scrollSnap.Get();
  // Off while pages and width change, so the snap refreshes on the finished layout.
  if (snap) snap->SetEnabled(false);
  const int perPage = std::max(1, onePageItemsMaxCount);
  // Rounds up, within one page and the pages there are: at six a page, 7 items give 12 / 6 = 2 and
  // 0 items still give 1.
  const int shown = std::clamp((contentItemsCount + perPage - 1) / perPage, 1, std::max(1, static_cast<int>(pages.size())));
  float width = 0;
  for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
    eng::ui::RectTransform* page = pages[static_cast<size_t>(i)].Get();
    if (!page) continue;
    page->gameObject()->SetActive(i < shown);
    if (i < shown) width += page->size().x;
  }
  if (eng::ui::RectTransform* c = content.Get()) c->SetSizeDelta(eng::Vector2(width, c->sizeDelta().y));
  if (snap) {
    snap->SetEnabled(true);
    snap->Refresh();
  }
}
