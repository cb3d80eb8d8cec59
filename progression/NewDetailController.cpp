/*
 * Replaces the part list with the saved one unless that is empty.
 */
#include "progression/NewDetailController.hpp"

#include "foundation/JsonDataSaveLoadManager.hpp"

void NewDetailController::LoadData() {
  auto& game = Vornik::JsonDataSaveLoadManager::GameData;
  if (game && !game->Details.empty()) detailItems = game->Details;
}
