/*
 * Shows and hides road pieces by switching their objects active. The random pick is static and
 * finds the manager itself, so callers need no instance; the buttons touch tiltRoad alone.
 */
#include "opponents/TiltManager.hpp"

#include "engine/core/Log.hpp"
#include "foundation/VornExtensions.hpp"

void TiltManager::OpenRandomTiltRoad() {
  TiltManager* self = Instance();
  if (!self || self->tiltRoads.empty()) {
    eng::Log::Info("VORN| The stage has no tilt roads; none opens");
    return;
  }
  if (eng::Object* road = VornExtensions::GetRandomItem(self->tiltRoads).Get()) road->SetActive(true);
}

void TiltManager::ActivateTiltRoad_Clicked() {
  if (eng::Object* road = tiltRoad.Get()) road->SetActive(true);
}

void TiltManager::DeactivateTiltRoad_Clicked() {
  if (eng::Object* road = tiltRoad.Get()) road->SetActive(false);
}
