#pragma once
// The one manager of "Game Loading Scene": it reads the saved game before anything else runs,
// starts the date service, applies a pending new-game+ restart, and loads "Game" in the background
// while the progress bar fills. The switch to "Game" waits until the player's consent to the terms
// is on record: from an earlier run, from the accept button, or from the publisher layer when its
// own consent flow ended in acceptance.
#include <functional>
#include <string>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"

namespace Vornik {

class LoadingManager : public eng::Component {
 public:
  static constexpr const char* termsPrefsKey = "terms_accepted";   // 2: accepted
  static constexpr const char* newGameFirstTimeKey = "NEW_GAME_FIRST_TIME";  // 5: a restart is pending

  // The registered loading manager (its own registration, not a Singleton).
  static LoadingManager* instance() { return instance_.Get(); }

  int gameSceneIndex = 1;
  bool TermsAccepted = false;
  std::string termsPageUrl;  // setting: the terms page the link opens

  // The progress bar: receives its fill (0..1) whenever it changes; the loading screen's widget
  // sets it. ProgressFill() is the fill shown.
  std::function<void(float)> progressIMG;
  float ProgressFill() const { return fill_; }

  // The bar's fill for a background-load progress: progress / 0.9, clamped to 0..1 (a held load
  // stops at 0.9, so the bar is full when the scene is ready).
  static float BarFill(float progress);

  // The accept button (and the publisher layer's consent).
  void AcceptButtonClicked();
  // The terms link.
  void ReadTermsButtonClicked();

  void Awake() override;
  void Start() override;

 private:
  void LoadNewGame();
  eng::Routine LoadGameScene();
  void SetFill(float fill);

  static inline eng::Handle<LoadingManager> instance_;
  float fill_ = 0;
};

}  // namespace Vornik
