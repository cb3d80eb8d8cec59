// The tier-up showcase on its stage: the copy it stages, its pose, the model change at the turning
// point, the end, and the faults of a second step, a Diamond step, a type without a template and a
// copy that behaved as a part.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Animator.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/JsonDataSaveLoadManager.hpp"
#include "progression/UIItemUpgradeAnimation.hpp"
#include "progression/UpgradeManagerVAR2.hpp"
#include "tests/foundation/GameFixture.hpp"
#include "truck/parts/GameDatabase.hpp"
#include "truck/parts/GameItem.hpp"
#include "truck/parts/PartTemplates.hpp"

namespace {

using T = GameItemTypeEnum;
using L = ItemLevelType;

struct Stage {
  qvtest::GameFixture f;
  UIItemUpgradeAnimation* showcase = nullptr;
  UpgradeManagerVAR2* upgrades = nullptr;

  Stage() {
    PartTemplates::RegisterAll();
    Vornik::JsonDataSaveLoadManager::GameData.emplace();
    Vornik::JsonDataSaveLoadManager::GameData->CurrentLevelData = Vornik::LevelData(0, 13, 0);
    auto* game = f.world->CreateObject("GameManager")->AddComponent<Vornik::GameManager>();
    game->Database = Vornik::Database::GameDatabase::Shipped();
    eng::Object* managers = f.world->CreateObject("Managers");
    showcase = managers->AddComponent<UIItemUpgradeAnimation>();
    upgrades = managers->AddComponent<UpgradeManagerVAR2>();
    showcase->upgradeAnimationPanel = f.world->CreateObject("Panel");
    showcase->upgradeAnimationPanel->SetActive(false);
    showcase->upgradedItemScene = f.world->CreateObject("Stage");
    showcase->upgradedItemParent = f.world->CreateObject("Anchor", &showcase->upgradedItemScene->transform());
    showcase->upgradedItemScene->SetActive(false);
  }
  int CopiesOnStage() const {
    return static_cast<int>(showcase->upgradedItemParent->GetComponentsInChildren<GameItem>(true).size());
  }
};

TEST(Showcase, StagesAPosedDisplayCopyThatTurnsIntoTheNextTier) {
  Stage s;
  s.showcase->instancePoints = {AnimatedGameItem(T::Gun, eng::Vector3(1, 2, 0), eng::Quaternion::Euler(0, 30, 0),
                                                 eng::Vector3(2, 2, 2))};
  s.showcase->SetupPanels(T::Gun, L::Gold);
  GameItem* copy = s.showcase->instanceTargetGameItem.Get();
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(s.showcase->IsAnimationCompleted());
  EXPECT_EQ(copy->ItemLevelTYPE, L::Gold);
  EXPECT_EQ(copy->transform()->localPosition(), eng::Vector3(1, 2, 0));
  EXPECT_EQ(copy->transform()->localScale(), eng::Vector3(2, 2, 2));
  EXPECT_EQ(copy->gameObject()->layer(), 5);
  for (const eng::Transform* child : copy->transform()->children()) EXPECT_EQ(child->gameObject()->layer(), 5);
  s.showcase->SetActivateAnimationPanel();
  EXPECT_TRUE(s.showcase->upgradeAnimationPanel->activeSelf());
  EXPECT_TRUE(s.showcase->upgradedItemScene->activeSelf());
  s.showcase->UpgradeRotatedItemLevel();
  EXPECT_EQ(copy->ItemLevelTYPE, L::Diamond);
  EXPECT_FALSE(s.showcase->IsAnimationCompleted());
  s.showcase->AnimationCompleted();
  EXPECT_TRUE(s.showcase->IsAnimationCompleted());
  EXPECT_FALSE(s.showcase->upgradedItemScene->activeSelf());
  EXPECT_FALSE(s.showcase->upgradeAnimationPanel->activeSelf());
  EXPECT_EQ(s.CopiesOnStage(), 0);
}

TEST(Showcase, ATypeWithoutAPoseStandsAtTheAnchorUnturnedAtScaleOne) {
  Stage s;
  s.showcase->SetupPanels(T::Block, L::Plastic);
  const GameItem* copy = s.showcase->instanceTargetGameItem.Get();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform()->localPosition(), eng::Vector3::zero());
  EXPECT_EQ(copy->transform()->localScale(), eng::Vector3(1, 1, 1));
}

// A second step before the first showcase ended replaces its copy: one copy, never two.
TEST(Showcase, ASecondStepBeforeTheEndReplacesTheEarlierCopy) {
  Stage s;
  s.showcase->SetupPanels(T::Wheel, L::Plastic);
  s.showcase->SetupPanels(T::Block, L::Iron);
  EXPECT_EQ(s.CopiesOnStage(), 1);
  ASSERT_NE(s.showcase->instanceTargetGameItem.Get(), nullptr);
  EXPECT_EQ(s.showcase->instanceTargetGameItem->Type, T::Block);
}

// A Diamond step, or a type the catalog cannot make, stages nothing and ends at once, so the
// sellers waiting for the end go on.
TEST(Showcase, NothingToStageEndsTheShowcase) {
  struct Case {
    const char* name;
    L tier;
    bool template_;
  };
  const Case cases[] = {{"diamond", L::Diamond, true}, {"no template", L::Iron, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage s;
    if (!c.template_) Vornik::GameManager::Instance()->Database.reset();
    s.showcase->SetupPanels(T::Gun, c.tier);
    EXPECT_TRUE(s.showcase->IsAnimationCompleted());
    EXPECT_EQ(s.CopiesOnStage(), 0);
  }
}

// The copy is a picture: no body or colliders, and the tiers handed to the player's parts, the
// live part list and the scans of the build pass it by.
TEST(Showcase, TheCopyIsNoPartOfTheTruck) {
  Stage s;
  s.showcase->SetupPanels(T::Gun, L::Iron);
  GameItem* copy = s.showcase->instanceTargetGameItem.Get();
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->gameObject()->GetComponentsInChildren<eng::Rigidbody>(true).empty());
  EXPECT_TRUE(copy->gameObject()->GetComponentsInChildren<eng::Collider>(true).empty());
  EXPECT_TRUE(copy->DontDestroy);
  s.showcase->upgradedItemScene->SetActive(true);
  s.f.Frames(2);
  for (const auto& live : GameItem::gameItems) EXPECT_NE(live.Get(), copy);
  s.upgrades->UpgradeLifetimeItem(T::Gun, L::Gold);
  s.upgrades->SetupItemsOnScene();
  EXPECT_EQ(copy->ItemLevelTYPE, L::Iron);  // the showcase, not the tiers, decides what it shows
}

}  // namespace
