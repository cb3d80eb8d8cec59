/*
 * Drives one static pass that brings up a level from the saved record, then hands over to the
 * scene's own instance for the inventory strip. Level 0 takes the tutorial path, other numbers the
 * grid path, which also settles whether the upgrade items are filled or their panel is hidden. The
 * record must already hold a current level, otherwise the pass stops before it touches a manager.
 */
#include "foundation/LevelManager.hpp"

#include "foundation/GameManager.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "opponents/EnemyManager.hpp"
#include "opponents/LevelBackgroundManager.hpp"
#include "progression/MapManager.hpp"
#include "progression/UpgradeManagerVAR2.hpp"
#include "screens/UIManager.hpp"
#include "truck/inventory/PanelDataManager.hpp"

namespace Vornik::QV::Manager {

namespace {
// Without a panel manager the list is empty, so the strip is still set up, with no entries.
std::vector<GamePanelButtonData> VisibleEntries() {
  const PanelDataManager* panel = PanelDataManager::Instance();
  return panel ? panel->GetPanelButtonsData() : std::vector<GamePanelButtonData>{};
}
}  // namespace

void LevelManager::LoadLevel() {
  auto& game = JsonDataSaveLoadManager::GameData;
  if (!game || !game->CurrentLevelData) {
    eng::Log::Error("VORN| LoadLevel: there is no current level");
    return;
  }
  // Copied once, so the menu opened here and the strip chosen at the end go by the same number.
  const int L = game->CurrentLevelData->LevelNO;
  eng::Log::Info("VORN| Level " + std::to_string(L) + " (chapter " + std::to_string(game->CurrentLevelData->ChapterId) +
                 ") is loading");
  UIManager* ui = UIManager::Instance();

  if (GameManager* gm = GameManager::Instance()) gm->SetIsGridLive(true);
  if (L != 0) {
    if (ui) ui->OpenGridMenu();
    if (MapManager* map = MapManager::Instance()) map->TryLoadSpecialLevels();
  } else if (ui) {
    ui->OpenTutorialMenu();
  }
  if (ui) ui->SetCoinText();
  if (EnemyManager* enemy = EnemyManager::Instance()) enemy->Load();
  if (LevelBackgroundManager* background = LevelBackgroundManager::Instance())
    background->ActiveEnvironmentIndex = game->CurrentLevelData->ChapterId;

  // The steps above do not need the instance, so a scene without one still gets its menu, enemy
  // and background and lacks only the strip.
  LevelManager* self = Instance();
  if (!self) {
    eng::Log::Warning("VORN| LoadLevel: no LevelManager in the scene; the level has no inventory strip");
    return;
  }
  if (L != 0)
    self->CreateGridMenuItemsPanel(L);
  else
    self->CreateTutorialMenuItemsPanel();
}

// Strips are compared by pointer, so an empty handle hides both of them.
void LevelManager::UseItemsPanel(const eng::Handle<ItemsPanel>& strip) {
  CurrentItemsPanel = strip;
  // Both strips stand in the same place under the grid; only the one in use shows.
  for (const eng::Handle<ItemsPanel>* each : {&tutorialMenuItemsPanel, &levelMenuItemsPanel})
    if (ItemsPanel* panel = each->Get()) panel->gameObject()->SetActive(panel == strip.Get());
}

void LevelManager::CreateTutorialMenuItemsPanel() {
  UseItemsPanel(tutorialMenuItemsPanel);
  if (CurrentItemsPanel) CurrentItemsPanel->Setup(VisibleEntries());
}

void LevelManager::CreateGridMenuItemsPanel(int levelNo) {
  UseItemsPanel(levelMenuItemsPanel);
  const std::vector<GamePanelButtonData> entries = VisibleEntries();
  if (CurrentItemsPanel) CurrentItemsPanel->Setup(entries);
  const GameManager* gm = GameManager::Instance();
  const int popupLevel = gm ? gm->GetPopupUpgradePanelEnableLevel() : 2;
  // With the fallback threshold of 2, level 1 goes on to the idle panel below and level 2 gets
  // upgrade items. Once the new game is unlocked the level number no longer matters.
  if (GameManager::IsNewGameUnlocked() || levelNo >= popupLevel) {
    if (UpgradeManagerVAR2* upgrades = UpgradeManagerVAR2::Instance()) upgrades->SetUpgradeItems(entries);
    return;
  }
  if (UIManager* ui = UIManager::Instance()) {
    if (ui->Panel_Upgrade1) ui->Panel_Upgrade1->SetActive(false);
    if (ui->BottomUIAnimCTRL) ui->BottomUIAnimCTRL->SetTrigger("Idle Panel");
  }
}

}  // namespace Vornik::QV::Manager
