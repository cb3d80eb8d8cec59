/*
 * Registers a single manager and reads the save in Awake, so that Start can change the record
 * before the game scene sees it. Start then hands over to a coroutine that loads the scene but
 * holds it back until TermsAccepted is true. The coroutine checks that flag anew on each pass, so
 * consent may come before or during the load.
 */
#include "foundation/LoadingManager.hpp"

#include <algorithm>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Storage.hpp"
#include "engine/core/World.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "progression/LocalTimer.hpp"

namespace Vornik {

float LoadingManager::BarFill(float progress) { return std::clamp(progress / 0.9f, 0.0f, 1.0f); }

void LoadingManager::Awake() {
  if (!instance_) {
    instance_.Reset(this);
  } else if (instance_.Get() != this) {
    eng::Destroy(gameObject());
    return;
  }
  JsonDataSaveLoadManager::LoadGameDataFromJsonFile();
  TermsAccepted = eng::Storage::GetInt(termsPrefsKey, 0) == 2;
}

void LoadingManager::Start() {
  // A duplicate that lost the registration in Awake must not apply the restart or begin a second
  // load.
  if (instance_.Get() != this) return;
  LocalTimer::Setup();
  if (eng::Storage::GetInt(newGameFirstTimeKey, -1) == 5) {
    LoadNewGame();
    // The restart is only done once it is on disk: the key goes after a successful write, so a
    // failed write repeats the restart at the next start instead of losing it.
    if (JsonDataSaveLoadManager::SaveGameDataToJson()) {
      eng::Storage::DeleteKey(newGameFirstTimeKey);
      eng::Log::Info("GAME_FIRST_TIME is Loaded for NEW");
    } else {
      eng::Log::Error("VORN| The new game could not be saved; it will be applied again at the next start");
    }
  }
  StartCoroutine(LoadGameScene());
}

void LoadingManager::LoadNewGame() {
  auto& game = JsonDataSaveLoadManager::GameData;
  if (!game) game.emplace();
  // Only the current level is replaced, with enemy 1, level 1, chapter 0; the rest of the record
  // stays. Starting at level 1 skips the level-0 tutorial.
  game->CurrentLevelData = LevelData(1, 1, 0);
}

void LoadingManager::AcceptButtonClicked() {
  eng::Log::Info("VORN| INITIALIZE");
  eng::Storage::SetInt(termsPrefsKey, 2);
  TermsAccepted = true;
}

void LoadingManager::ReadTermsButtonClicked() {
  if (termsPageUrl.empty()) {
    eng::Log::Warning("VORN| No terms page is set");
    return;
  }
  eng::Application::OpenURL(termsPageUrl);
}

void LoadingManager::SetFill(float fill) {
  fill_ = fill;
  if (progressIMG) progressIMG(fill);
}

eng::Routine LoadingManager::LoadGameScene() {
  co_await eng::WaitForSeconds(0.2);
  SetFill(0);
  std::shared_ptr<eng::AsyncOperation> load = eng::World::Current().LoadSceneAsync(gameSceneIndex);
  // Set before the first wait, so the scene cannot take over during that second. The load is not
  // done while it is held, so the loop below ends only after consent.
  load->allowSceneActivation = false;
  co_await eng::WaitForSeconds(1);
  for (;;) {
    if (load->isDone) co_return;
    SetFill(BarFill(load->progress));
    if (TermsAccepted) load->allowSceneActivation = true;
    co_await eng::NextFrame();
  }
}

}  // namespace Vornik
