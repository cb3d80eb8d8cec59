/*
 * Keeps the given part as the grid's target in a handle; the per-frame update leaves it unchanged.
 */
#include "truck/GameItem.hpp"
#include "truck/GridSystem.hpp"

void GridSystem::SetTarget(GameItem* target) { Target.Reset(target); }

void GridSystem::Update() {}
