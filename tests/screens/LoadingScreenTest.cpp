/*
 * Starts the game in a fixture world and lets three simulated seconds pass, so the loading bar
 * fills while the scene stays put; one press on the accept button then swaps in the game scene and
 * stores the terms answer under its key.
 */
#include <gtest/gtest.h>

#include "engine/ui/Graphic.hpp"
#include "engine/ui/Selectable.hpp"
#include "foundation/LoadingManager.hpp"
#include "tests/foundation/GameFixture.hpp"

namespace {

TEST(LoadingScreen, TheBarFillsAndTheAcceptButtonLetsTheGameSceneIn) {
  qvtest::GameFixture f;
  Vornik::RegisterGame(*f.world);
  f.Seconds(3);
  EXPECT_EQ(f.ActiveScene(), Vornik::kLoadingSceneName);  // held until the terms are accepted
  eng::Object* fill = f.world->Find("Loading Canvas/Bar Fill");
  ASSERT_NE(fill, nullptr);
  EXPECT_FLOAT_EQ(fill->GetComponent<eng::ui::Image>()->fillAmount, 1.0f);
  // Kept as a handle because it turns false once its object is destroyed.
  eng::Handle<eng::Object> terms = f.world->Find("Loading Canvas/Terms Panel");
  ASSERT_TRUE(terms);

  eng::Object* accept = f.world->Find("Loading Canvas/Terms Panel/Accept Button");
  ASSERT_NE(accept, nullptr);
  accept->GetComponent<eng::ui::Button>()->Press();
  f.Frames(2);
  EXPECT_FALSE(terms);  // the loading scene is gone
  EXPECT_EQ(f.ActiveScene(), Vornik::kGameSceneName);
  EXPECT_EQ(eng::Storage::GetInt(Vornik::LoadingManager::termsPrefsKey), 2);
}

}  // namespace
