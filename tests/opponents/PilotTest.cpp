// The pilot figures on every body: nine characters, one shown, each a jointed ragdoll held
// kinematic in its seated pose; thrown out at the body's death with its side's effect; and the
// seat's character switch the shop reaches through the player's body.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Joint.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Particles.hpp"
#include "foundation/GameManager.hpp"
#include "opponents/CharacterAnimationChange.hpp"
#include "opponents/CharacterSelectSystem.hpp"
#include "opponents/StickmanController.hpp"
#include "progression/BattleQuestManager.hpp"
#include "screens/FXColorChanger.hpp"
#include "tests/foundation/FightFixture.hpp"
#include "tests/weapons/WeaponFixture.hpp"
#include "truck/build/GridSystem.hpp"
#include "truck/parts/GameItemClasses.hpp"

namespace {

using Vornik::QV::GameItems::Seat;
using C = CharacterTypeEnum;
using T = GameItemTypeEnum;

// Builds single bodies in the weapon fixture and follows their pilots from the seat to the throw,
// then repeats the shop's choice in the full game. Each body holds a list of figures of which one
// is active, and the helpers here search that list by character or by what is shown. The shop side
// works through saved data, which a player's body reads when it starts, and through the one select
// system registered for the player's seat. The last test needs neither body nor game: it drives
// the preview's animator alone in a bare world.
class PilotTest : public weapontest::WeaponFixture {
 protected:
  PilotTest() {
    manager = world->CreateObject("Game Manager")->AddComponent<Vornik::GameManager>();
    manager->SetEnabled(false);
    colours = world->CreateObject("FX Colours")->AddComponent<FXColorChanger>();
    colours->FillShipped();
    // The listener holds a pointer to this fixture, so the destructor has to remove it by its id;
    // otherwise a later log line would be written into a destroyed object.
    logId_ = eng::Log::AddListener([this](eng::LogLevel, const std::string& line) { log.push_back(line); });
  }
  ~PilotTest() override { eng::Log::RemoveListener(logId_); }

  // Null when the part made is not a Seat. The cast is needed to reach the pilot list, which the
  // tests read from the seat.
  Seat* Body(PlayerType side, eng::Vector3 at = {}) { return dynamic_cast<Seat*>(Part(T::Body, side, at)); }
  // Gives the first figure of that character, skipping empty handles, or null when the seat has
  // none. Several tests use the result unchecked, so they ask only for characters that a body
  // carries.
  static StickmanController* Figure(const Seat& seat, C character) {
    for (const auto& h : seat.StickmanRagdollControllers)
      if (h && h->CharacterType == character) return h.Get();
    return nullptr;
  }
  // Keeps the order of the seat's list. Comparing the result with a one-element list therefore
  // proves two things at once: the right figure is shown, and no other is.
  static std::vector<C> Shown(const Seat& seat) {
    std::vector<C> shown;
    for (const auto& h : seat.StickmanRagdollControllers)
      if (h && h->gameObject()->activeSelf()) shown.push_back(h->CharacterType);
    return shown;
  }
  // Searches all lines since the fixture was built, as the log is not cleared between steps; a
  // match does not tell when the line was written.
  bool Logged(const std::string& part) const {
    for (const auto& line : log)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  // Replaces the whole list of purchases with one pilot, both bought and selected. It only writes
  // the saved data and tells no seat, so it has to run before the body that should wear the pilot
  // is made.
  static void SelectInShop(C character) {
    ShopData pilot;
    pilot.ID = 3;
    pilot.ShopItemType = ShopData::ShopItemTypeEnum::Pilot;
    pilot.IsPurchased = pilot.IsSelected = true;
    pilot.CharacterType = character;
    Vornik::JsonDataSaveLoadManager::GameData->CurrentPurchasedShopItemsData.PurchasedItems = {pilot};
  }

  Vornik::GameManager* manager = nullptr;
  FXColorChanger* colours = nullptr;
  std::vector<std::string> log;

 private:
  int logId_ = 0;
};

TEST_F(PilotTest, EveryBodyCarriesNineSeatedRagdollPilotsOfWhichTheSoldierRides) {
  Seat* body = Body(PlayerType::Player);
  ASSERT_NE(body, nullptr);
  Frames(1);
  ASSERT_EQ(body->StickmanRagdollControllers.size(), 9u);
  // Collects the characters to show that none occurs twice: with nine figures, one duplicate would
  // leave eight entries and fail the count after the loop.
  std::set<int> characters;
  for (const auto& h : body->StickmanRagdollControllers) {
    StickmanController* pilot = h.Get();
    SCOPED_TRACE(CharacterTypeName(pilot->CharacterType));
    characters.insert(static_cast<int>(pilot->CharacterType));
    EXPECT_EQ(pilot->gameItem.Get(), body);
    EXPECT_EQ(pilot->gameObject()->activeSelf(), pilot->CharacterType == C::soldier);
    ASSERT_GE(pilot->ragdollBodies.size(), 6u) << "torso, head, two arms, two legs";
    // Both conditions are checked because the throw has to undo both: a body that stays kinematic
    // or disabled would not fly.
    for (const auto& rb : pilot->ragdollBodies) {
      EXPECT_TRUE(rb->isKinematic());
      EXPECT_FALSE(rb->enabled()) << "a seated pilot rests out of the physics";
    }
    EXPECT_EQ(pilot->ragdollColliders.size(), pilot->ragdollBodies.size());
    for (const auto& c : pilot->ragdollColliders) EXPECT_FALSE(c->enabled());
    // Every bone but the first hangs on the first by a limited hinge.
    for (size_t i = 1; i < pilot->ragdollBodies.size(); ++i) {
      auto* hinge = pilot->ragdollBodies[i]->GetComponent<eng::HingeJoint>();
      ASSERT_NE(hinge, nullptr);
      EXPECT_EQ(hinge->connectedBody(), pilot->ragdollBodies.front().Get());
      EXPECT_TRUE(hinge->useLimits());
      EXPECT_FALSE(hinge->enabled()) << "a seated pilot's joints rest";
    }
    ASSERT_NE(pilot->anim.Get(), nullptr);
    EXPECT_TRUE(pilot->anim->enabled());
    EXPECT_NE(pilot->playerFX.Get(), nullptr);
    EXPECT_NE(pilot->enemyFX.Get(), nullptr);
    // The suit on the torso and every limb: two slots, the bare skin first, as the enemy's red
    // expects.
    auto suits = pilot->gameObject()->GetComponentsInChildren<eng::SkinnedMeshRenderer>(true);
    // Five suits are the torso and the four limbs; the head has none. The search includes inactive
    // objects, since eight of the nine figures are hidden when this runs.
    ASSERT_EQ(suits.size(), 5u);
    for (auto* suit : suits) {
      EXPECT_EQ(suit->sharedMaterials().size(), 2u);
      EXPECT_EQ(suit->mesh()->subMeshCount(), 2);
    }
  }
  EXPECT_EQ(characters.size(), 9u);
  // A bonus box is a Seat as well, so the cast must succeed; the empty list is what sets it apart
  // from a body.
  auto* box = dynamic_cast<Seat*>(Part(T::BonusBox, PlayerType::Enemy, eng::Vector3(5, 0, 0)));
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->StickmanRagdollControllers.empty()) << "the bonus box has no pilot";
}

TEST_F(PilotTest, ADyingBodyThrowsItsPilotOutWithItsEffectAndTheBonesLeaveTheTruckLayers) {
  Seat* body = Body(PlayerType::Player);
  Frames(1);
  StickmanController* soldier = Figure(*body, C::soldier);
  // One point more than the body's health, so a single hit kills it. No frame passes before the
  // checks that follow, so the throw has to be complete when this call returns.
  body->DecreaseHealth("Gun", body->Health + 1, false);
  EXPECT_TRUE(Logged("VORN| Player pilot soldier thrown out at ")) << "the thrown pilot is logged";
  EXPECT_EQ(soldier->transform()->parent(), nullptr) << "detached from the body";
  for (const auto& rb : soldier->ragdollBodies) {
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_TRUE(rb->enabled());
  }
  for (const auto& c : soldier->ragdollColliders) EXPECT_TRUE(c->enabled());
  for (size_t i = 1; i < soldier->ragdollBodies.size(); ++i)
    EXPECT_TRUE(soldier->ragdollBodies[i]->GetComponent<eng::HingeJoint>()->enabled()) << "the limbs hang on";
  EXPECT_FALSE(soldier->anim->enabled());
  EXPECT_TRUE(soldier->playerFX->isPlaying());
  EXPECT_FALSE(soldier->enemyFX->isPlaying());
  // Only the shown pilot leaves. The cat stands for the eight hidden figures, which must still
  // hang under the seat.
  EXPECT_EQ(Figure(*body, C::cat)->transform()->parent(), &body->pilotSeat->transform())
      << "hidden figures stay seated";

  // Read before any frame passes, as the mark the torso must have risen above three frames later.
  const float seatedAt = soldier->ragdollBodies.front()->transform()->position().y;
  Frames(3);
  EXPECT_GT(soldier->ragdollBodies.front()->velocity().y, 0) << "pushed up";
  EXPECT_GT(soldier->ragdollBodies.front()->transform()->position().y, seatedAt);
  // With the three frames before it this makes about 0.25 s since the death, so the effect, due to
  // stop at 0.7 s, must still play. The 0.75 s further down bring the total to about 1 s, past
  // that point.
  Seconds(0.2);
  for (const auto& rb : soldier->ragdollBodies) EXPECT_EQ(rb->gameObject()->layer(), 0);
  // The slow-motion moment ends (at once, for now); 0.7 s later the effect stops.
  EXPECT_TRUE(soldier->playerFX->isPlaying());
  Seconds(0.75);
  EXPECT_FALSE(soldier->playerFX->isPlaying());
}

TEST_F(PilotTest, AFigureWithoutBonesIsDetachedButGetsNoPushNorEffect) {
  Seat* body = Body(PlayerType::Player);
  Frames(1);
  StickmanController* soldier = Figure(*body, C::soldier);
  // Only the list of bones is emptied; the figure, its animator and its effects remain. This
  // separates what the throw does for any figure, detaching it and stopping its animator, from
  // what depends on bones.
  soldier->ragdollBodies.clear();
  // Calls the throw directly, so the body itself takes no damage here.
  body->ForceToStickmanRagdoll();
  EXPECT_EQ(soldier->transform()->parent(), nullptr);
  EXPECT_FALSE(soldier->anim->enabled());
  EXPECT_FALSE(soldier->playerFX->isPlaying());
}

TEST_F(PilotTest, TheDeathEffectTakesTheCharactersGradientWhereItsSideAsksForIt) {
  struct Case {
    const char* name;
    PlayerType side;
    C character;
    int level;
    bool quest;
    bool listed;
    bool tinted;
  };
  // Taken together, the rows give the rule: a player's pilot is tinted whenever its character has
  // a gradient, while an enemy's must also be no soldier and ride in a later level or a quest. The
  // quest row uses level 3, too low by itself, so that only the quest can explain its tint.
  const std::vector<Case> cases{
      {"a player soldier gets its gradient", PlayerType::Player, C::soldier, 3, false, true, true},
      {"a player cat gets its gradient", PlayerType::Player, C::cat, 3, false, true, true},
      {"an enemy soldier keeps the effect's colours", PlayerType::Enemy, C::soldier, 7, false, true, false},
      {"an enemy cat of a pilot level is tinted", PlayerType::Enemy, C::cat, 7, false, true, true},
      {"an enemy cat below level 6 keeps the colours", PlayerType::Enemy, C::cat, 5, false, true, false},
      {"a quest's enemy cat is tinted", PlayerType::Enemy, C::cat, 3, true, true, true},
      {"a character without a gradient keeps the colours", PlayerType::Player, C::deer, 3, false, false, false},
  };
  // Each body stands 4 further along x than the last, from 4 to 28, because the bodies of earlier
  // cases stay in the world.
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetLevel(c.level);
    BattleQuestManager::IsQuestEnable = c.quest;
    // Filled again for each case, so that a gradient erased for one case is not missing in the
    // next.
    colours->FillShipped();
    if (!c.listed)
      std::erase_if(colours->deathFXColorValues, [&](const auto& e) { return e.CharacterType == c.character; });
    Seat* body = Body(c.side, eng::Vector3(x += 4, 0, 0));
    StickmanController* pilot = Figure(*body, c.character);
    // Takes the effect of the body's own side, the one FXPlay is expected to start.
    eng::ParticleSystem* fx = (c.side == PlayerType::Enemy ? pilot->enemyFX : pilot->playerFX).Get();
    // Switched off first, so that finding it on afterwards can only be the work of FXPlay.
    fx->colorOverLifetime.enabled = false;
    pilot->FXPlay();
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_EQ(fx->colorOverLifetime.enabled, c.tinted);
    if (c.tinted) {
      const eng::Gradient* g = colours->GetCharacterColor(c.character);
      ASSERT_NE(g, nullptr);
      // Compares the colour at 0.6 of the particle's life, so a gradient that is switched on but
      // belongs to another character is noticed.
      EXPECT_EQ(fx->colorOverLifetime.color.Evaluate(0.6f), g->Evaluate(0.6f));
    }
  }
  // The flag is static and outlives this test, so it is put back for the tests that run after it.
  BattleQuestManager::IsQuestEnable = false;
}

TEST_F(PilotTest, TheShopsPilotReachesThePlayersBodyAndNeverTheEnemys) {
  SelectInShop(C::santa);
  // The enemy's body comes first, so its seat is the first one registered.
  Seat* enemyBody = Body(PlayerType::Enemy, eng::Vector3(10, 0, 0));
  Frames(1);
  // The enemy's seat has had its first frame by now and still must not register itself; otherwise
  // the shop would change the enemy's pilot.
  EXPECT_EQ(CharacterSelectSystem::Instance(), nullptr) << "no player body yet";
  Seat* playerBody = Body(PlayerType::Player);
  Frames(1);
  EXPECT_EQ(Shown(*playerBody), std::vector<C>{C::santa}) << "from its first frame";
  EXPECT_EQ(Shown(*enemyBody), std::vector<C>{C::soldier});
  ASSERT_NE(CharacterSelectSystem::Instance(), nullptr);
  EXPECT_EQ(CharacterSelectSystem::Instance()->gameItem.Get(), playerBody);
  // Takes effect within the call: the new figure is checked without a frame in between.
  CharacterSelectSystem::Instance()->Select(C::elf);
  EXPECT_EQ(Shown(*playerBody), std::vector<C>{C::elf});
  EXPECT_EQ(Shown(*enemyBody), std::vector<C>{C::soldier});

  // The body is rebuilt: the new one is reached and wears the shop's pilot.
  SelectInShop(C::poppy);
  // The frame that follows lets the destruction go through; after it the select system must be
  // null and not still point at the old seat.
  eng::Destroy(playerBody->gameObject());
  Frames(1);
  EXPECT_EQ(CharacterSelectSystem::Instance(), nullptr);
  Seat* rebuilt = Body(PlayerType::Player, eng::Vector3(-4, 0, 0));
  Frames(1);
  // Poppy is the saved choice, while the old body last wore the elf through Select. Seeing poppy
  // proves that the new body reads the save and does not inherit the last figure shown.
  EXPECT_EQ(Shown(*rebuilt), std::vector<C>{C::poppy});
  ASSERT_NE(CharacterSelectSystem::Instance(), nullptr);
  EXPECT_EQ(CharacterSelectSystem::Instance()->gameItem.Get(), rebuilt);
}

// In the game scene the selected pilot rides from the start and stays through the build's
// rebuilds (a reset or the quest build reloads the grid); the shop always reaches the player's
// seat, although the enemy's seats are in the scene too.
class PilotRebuildTest : public qvtest::FightFixture {};

TEST_F(PilotRebuildTest, ThePlayersTruckWearsTheSavedSkinAndPilotThroughARebuild) {
  Vornik::JsonData saved = SavedGame(12, 0, qvtest::kSixPartTruck);
  ShopData pilot;
  pilot.ID = 2;  // the shop's contestant
  pilot.ShopItemType = ShopData::ShopItemTypeEnum::Pilot;
  pilot.IsPurchased = pilot.IsSelected = true;
  pilot.CharacterType = C::contestant;
  ShopData skin;
  skin.ID = 8;  // the shop's purple
  skin.ShopItemType = ShopData::ShopItemTypeEnum::Skin;
  skin.IsPurchased = skin.IsSelected = true;
  skin.SkinType = SkinMaterialTypeEnum::Purple;
  // Both items are selected at once, which works because they differ in type: one is the pilot,
  // the other the skin.
  saved.CurrentPurchasedShopItemsData.PurchasedItems = {pilot, skin};
  // The save has to be on disk before the game is registered on the next line, as the game takes
  // its pilot and skin from it.
  ASSERT_TRUE(DataSaveLoad::SaveIntoJsonFile(saved, "Game_data"));
  Vornik::RegisterGame(*f.world, {true});
  f.Seconds(3.5);
  // Looks up the select system anew on each call, because the rebuild replaces the player's seat.
  // Without a seat it returns an empty list, so the comparison fails and the test does not crash.
  auto shownOnPlayer = [] {
    std::vector<C> shown;
    auto* seat = CharacterSelectSystem::Instance();
    if (!seat || !seat->gameItem) return shown;
    for (const auto& h : seat->gameItem->StickmanRagdollControllers)
      if (h && h->gameObject()->activeSelf()) shown.push_back(h->CharacterType);
    return shown;
  };
  ASSERT_NE(CharacterSelectSystem::Instance(), nullptr);
  EXPECT_EQ(CharacterSelectSystem::Instance()->gameItem->PlayerTYPE, PlayerType::Player);
  EXPECT_EQ(shownOnPlayer(), std::vector<C>{C::contestant});
  // And the saved skin on every part of the build.
  for (GameItem* part : GridSystem::Instance()->GetGameItemsOnGrid()) {
    // A part counts as purple when at least one material on one of its renderers has a name that
    // begins with this text. A longer name with the same beginning passes too, and empty material
    // slots are skipped.
    bool purple = false;
    for (const auto& r : part->_MeshRenderers)
      for (const auto& m : r->sharedMaterials()) purple = purple || (m && m->name.find("MAT_Skin_Light Purple") == 0);
    EXPECT_TRUE(purple) << GameItemTypeName(part->Type);
  }

  // The callback holds a reference to this flag, and the rebuild may finish some frames later; the
  // test therefore waits a second and stops if the flag is still false.
  bool rebuilt = false;
  GridSystem::Instance()->RefreshGrid(Game(), [&rebuilt] { rebuilt = true; });
  f.Seconds(1);
  ASSERT_TRUE(rebuilt);
  // Searched for again after the rebuild, since part pointers taken before it may no longer be
  // valid. The select system must point at this very object, not just at some player's body.
  GameItem* gridBody = nullptr;
  for (GameItem* part : GridSystem::Instance()->GetGameItemsOnGrid())
    if (part->Type == T::Body) gridBody = part;
  ASSERT_NE(CharacterSelectSystem::Instance(), nullptr);
  EXPECT_EQ(CharacterSelectSystem::Instance()->gameItem.Get(), gridBody);
  EXPECT_EQ(shownOnPlayer(), std::vector<C>{C::contestant});
  // The enemy's roll never gives the snowman: a snowman on its seat would be the shop's.
  CharacterSelectSystem::Instance()->Select(C::snowman);
  EXPECT_EQ(shownOnPlayer(), std::vector<C>{C::snowman});
  const auto* enemySeat = dynamic_cast<const Seat*>(EnemyBody());
  ASSERT_NE(enemySeat, nullptr);
  // The enemy's seat carries a snowman figure too, only hidden, so just the active figures are
  // compared.
  for (const auto& h : enemySeat->StickmanRagdollControllers)
    if (h->gameObject()->activeSelf()) {
      EXPECT_NE(h->CharacterType, C::snowman) << "the enemy's seat is never the shop's";
    }
}

}  // namespace

namespace {

// The shop's pilot preview: idles, cheers once when bought, and ignores both while hidden.
TEST(CharacterAnimationChangeTest, ThePreviewIdlesAndCheersOnlyWhileShown) {
  eng::World world;
  auto controller = std::make_shared<eng::AnimatorController>();
  controller->AddState("Idle");
  controller->AddBool("IsIdle");
  controller->AddBool("IsBuy");
  eng::Object* preview = world.CreateObject("Preview");
  auto* animator = preview->AddComponent<eng::Animator>(controller);
  // Hidden before the component is added, so its first activation is the SetActive(true) further
  // down, and the idle flag can be seen to come from being shown.
  preview->SetActive(false);
  auto* change = preview->AddComponent<CharacterAnimationChange>();
  change->anim.Reset(animator);
  change->SetBuy();
  EXPECT_FALSE(animator->GetBool("IsBuy")) << "hidden: nothing";
  preview->SetActive(true);
  EXPECT_TRUE(animator->GetBool("IsIdle")) << "shown: idle";
  // Cleared by hand, so that the idle flag found set at the end must come from SetBuy and not from
  // the earlier activation.
  animator->SetBool("IsIdle", false);
  change->SetBuy();
  EXPECT_TRUE(animator->GetBool("IsBuy"));
  EXPECT_TRUE(animator->GetBool("IsIdle")) << "and back to idle";
}

}  // namespace
