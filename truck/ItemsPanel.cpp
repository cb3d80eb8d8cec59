/*
 * Replaces the strip's entries with a copy of the given list, so later changes to the caller's
 * list do not reach it.
 */
#include "truck/ItemsPanel.hpp"

void ItemsPanel::Setup(const std::vector<GamePanelButtonData>& panelButtonsData) { shownEntries = panelButtonsData; }
