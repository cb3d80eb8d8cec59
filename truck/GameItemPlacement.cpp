/*
 * Hands the part to the build grid, if there is one, as its target, and records the part's current
 * world position as its start point.
 */
#include "truck/GameItem.hpp"
#include "truck/GridSystem.hpp"

void GameItem::SetToGrid() {
  if (GridSystem* grid = GridSystem::Instance()) grid->SetTarget(this);
}

void GameItem::SetStartPoint() { StartPoint = transform()->position(); }
