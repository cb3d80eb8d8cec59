// The publisher layer starts with the loading scene, and the ad manager listens to its notices
// from then on; the analytics front and the remote values live there too and are kept across
// scene loads. Each game scene gets its own ad-offer limits.
#include "engine/core/Application.hpp"
#include "engine/core/World.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/SceneComposer.hpp"
#include "services/AdOfferManager.hpp"
#include "services/AnalyticsManager.hpp"
#include "services/LumaroAdManager.hpp"
#include "services/LumaroIntegration.hpp"
#include "services/VornFirebaseManager.hpp"
#include "truck/driving/TruckInput.hpp"

namespace Vornik::QV::Services {

namespace {
void BuildLoadingScene(eng::World& world) {
  eng::Object* services = world.CreateObject("Services");
  services->AddComponent<AnalyticsManager>();
  auto* remote = world.CreateObject("Remote Values")->AddComponent<FirebaseSystem::VornFirebaseManager>();
  remote->IsDontDestroyOnLoad = true;
  // The test's three strengths of enemy. A and B also guard the seat better and drive at the
  // player harder; C is the control group and plays as with no values at all.
  remote->enemyHPValuesForGroupA.enemyBodyHealthPercent = 30;
  remote->enemyHPValuesForGroupA.enemyAgressiveValue = 0.35f;
  remote->enemyHPValuesForGroupB.enemyBodyHealthPercent = 15;
  remote->enemyHPValuesForGroupB.enemyAgressiveValue = 0.3f;
  remote->enemyHPValuesForGroupC.enemyAgressiveValue = Truck::TruckInputAI::kDefaultAggressiveness;
  // The desktop has no consent dialog of the publisher's own: its consent flow gives no outcome,
  // and the loading screen's button stands alone.
  eng::PublisherSettings settings;
  settings.consent = std::nullopt;
  // The remote values come with the layer's start, before the loading scene can give way to the
  // game: the level's enemy choice reads them as soon as the game scene loads.
  settings.remoteConfigSeconds = 0;
  // With a player at a window, advertisements wait on the panel's close button.
  settings.interactive = !eng::Application::isHeadless();
  LumaroIntegration::Start(settings);
  world.CreateObject("Ad Manager")->AddComponent<LumaroAdManager>();
}

void BuildGameScene(eng::World& world) { world.CreateObject("Ad Offer Manager")->AddComponent<AdOfferManager>(); }
}  // namespace

void AddServicesBuilders() {
  SceneComposer::Add(kLoadingSceneName, 700, "services", BuildLoadingScene);
  // Before the screens, whose rewarded buttons report their offers through it.
  SceneComposer::Add(kGameSceneName, 150, "ad offers", BuildGameScene);
}

}  // namespace Vornik::QV::Services
