// The part base: tier models and the tier notice, the markers' look (also with destroyed
// renderers), recoil and tier-bonus sums, contact sparks, and the operations over every part.
#include "tests/truck/TruckFixture.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Renderer.hpp"
#include "truck/parts/GameDatabase.hpp"
#include "truck/parts/ItemGraphicChanger.hpp"
#include "truck/parts/PartTemplates.hpp"

namespace {

using eng::Vector3;
using T = GameItemTypeEnum;
using trucktest::TruckFixture;

// Fixture for tests on parts made from the registered templates, with their tier models, colliders
// and markers. Parts that need none of these come from MakePart instead.
class GameItemTest : public TruckFixture {
 protected:
  void SetUp() override { PartTemplates::RegisterAll(); }
  // The tier and side are written after Instantiate and before a frame has run, so the part's
  // first update already sees them. Call Frames(1) before looking at the shown model or the
  // renderer list.
  GameItem* Spawn(T type, ItemLevelType tier = ItemLevelType::Plastic, PlayerType side = PlayerType::Player) {
    eng::Object* o = world->Instantiate(PartTemplates::TemplateName(type));
    GameItem* item = o->GetComponent<GameItem>();
    item->ItemLevelTYPE = tier;
    item->PlayerTYPE = side;
    return item;
  }
  // Walks the tiers in enum order and gives the first one whose model is active. When no model is
  // active the result is -1, which equals no real tier, so a comparison with an expected tier
  // fails.
  static ItemLevelType ShownTier(const GameItem& item) {
    for (int t = 0; t < kItemLevelTypeCount; ++t)
      if (item.ModelOf(static_cast<ItemLevelType>(t))->activeSelf()) return static_cast<ItemLevelType>(t);
    return static_cast<ItemLevelType>(-1);
  }
};

TEST_F(GameItemTest, TheShownModelFollowsTheTierFromTheFirstFrameOn) {
  GameItem* block = Spawn(T::Block, ItemLevelType::Gold);
  std::vector<ItemLevelType> notices;
  // Listen before the first frame, because the part tells its tier in that frame and a later
  // listener would miss it.
  block->OnItemLevelChanged.AddListener([&](ItemLevelType t) { notices.push_back(t); });
  Frames(1);
  EXPECT_EQ(ShownTier(*block), ItemLevelType::Gold);
  EXPECT_EQ(block->currentItemLevelType, ItemLevelType::Gold);
  ASSERT_FALSE(block->_MeshRenderers.empty());
  // The renderer list holds just the shown tier's pieces. Here each entry must sit below the gold
  // model, which fails if hidden tiers' renderers are collected too.
  for (const auto& r : block->_MeshRenderers) EXPECT_TRUE(r->gameObject()->transform().IsChildOf(&block->GoldModel->transform()));
  EXPECT_EQ(GameItem::gameItems.back(), block);

  // Markers go on while gold is shown and the tier changes afterwards, so the diamond renderers
  // can only get the marker texture from the model change itself.
  block->SetNoConnectionSprites(true);
  block->ItemLevelTYPE = ItemLevelType::Diamond;
  Frames(1);
  EXPECT_EQ(ShownTier(*block), ItemLevelType::Diamond);
  // The marker look is put on the new model's renderers too.
  for (const auto& r : block->_MeshRenderers) EXPECT_EQ(r->materials()[0]->mainTexture(), PartTemplates::NoConnectionTexture());
  EXPECT_EQ(notices, std::vector<ItemLevelType>{ItemLevelType::Gold}) << "a part with models tells its tier once";

  // A robot boss's body stays plastic whatever it was built as; its first notice still names the tier.
  GameItem* boss = Spawn(T::Body, ItemLevelType::Diamond, PlayerType::Enemy);
  // The flag has to be set before the first frame. The part then reads Diamond for its notice and
  // falls back to Plastic, and over two frames that fall gives no second notice.
  boss->IsRobotBossBody = true;
  std::vector<ItemLevelType> bossNotices;
  boss->OnItemLevelChanged.AddListener([&](ItemLevelType t) { bossNotices.push_back(t); });
  Frames(2);
  EXPECT_EQ(boss->ItemLevelTYPE, ItemLevelType::Plastic);
  EXPECT_EQ(ShownTier(*boss), ItemLevelType::Plastic);
  EXPECT_EQ(bossNotices, std::vector<ItemLevelType>{ItemLevelType::Diamond});
}

// MakePart gives a part without tier models, so there is nothing to show and the tier reaches
// others through the notice alone. The first frame tells the starting Plastic, each change adds
// one, and the extra frame at the end adds none.
TEST_F(GameItemTest, APartWithoutModelsOnlyTellsEveryTierChange) {
  GameItem* bare = MakePart(T::Nos);
  std::vector<ItemLevelType> notices;
  bare->OnItemLevelChanged.AddListener([&](ItemLevelType t) { notices.push_back(t); });
  Frames(1);
  bare->ItemLevelTYPE = ItemLevelType::Iron;
  Frames(1);
  bare->ItemLevelTYPE = ItemLevelType::Gold;
  Frames(2);
  EXPECT_EQ(notices, (std::vector<ItemLevelType>{ItemLevelType::Plastic, ItemLevelType::Iron, ItemLevelType::Gold}));
}

TEST_F(GameItemTest, ShieldsFitTheirColliderUnlessADisplayCopy) {
  for (bool display : {false, true}) {
    GameItem* shield = Spawn(T::Shield_2);
    auto* box = dynamic_cast<eng::BoxCollider*>(shield->Cldr.Get());
    ASSERT_NE(box, nullptr);
    // Moves the box off its place so that a refit can be seen. After one frame a normal shield is
    // back at (-0.25, 0, 0), while a copy with DontDestroy set still stands at (1, 1, 1).
    box->SetCenter(Vector3(1, 1, 1));
    shield->DontDestroy = display;
    Frames(1);
    EXPECT_EQ(box->center() == Vector3(-0.25f, 0, 0), !display);
    EXPECT_EQ(box->size() == Vector3(0.5f, 1, 1), true) << "the template's own size";
  }
}

TEST_F(GameItemTest, MarkersAndTexturesSkipWhatNoLongerExists) {
  GameItem* block = Spawn(T::Block);
  Frames(1);
  ASSERT_GE(block->_MeshRenderers.size(), 2u);
  // Taken before the first renderer is destroyed, this one comes later in the list, so it gets the
  // marker texture only if the walk goes on past the dead entry.
  eng::MeshRenderer* kept = block->_MeshRenderers[1].Get();
  // DestroyImmediate leaves dead handles in both lists at once, and no frame runs in between that
  // could refresh them.
  eng::DestroyImmediate(block->_MeshRenderers[0]->gameObject());
  eng::DestroyImmediate(block->NoConnectionSprites[0]->gameObject());
  block->SetNoConnectionSprites(true);
  EXPECT_TRUE(block->IsNoConnectionSpritesEnable);
  EXPECT_EQ(kept->materials()[0]->mainTexture(), PartTemplates::NoConnectionTexture());

  // Renderers on layer 3 keep their texture.
  GameItem* other = Spawn(T::Gun);
  Frames(1);
  eng::MeshRenderer* badge = other->_MeshRenderers[0].Get();
  badge->gameObject()->SetLayer(3);
  other->SetNoConnectionSprites(true);
  EXPECT_NE(badge->materials()[0]->mainTexture(), PartTemplates::NoConnectionTexture());
  EXPECT_TRUE(other->NoConnectionSprites[0]->enabled());
  other->SetNoConnectionSprites(false);
  EXPECT_FALSE(other->NoConnectionSprites[0]->enabled());
  // The second renderer stayed on its normal layer, so it took the marker texture and must get the
  // base texture back when the markers go off.
  EXPECT_EQ(other->_MeshRenderers[1]->materials()[0]->mainTexture(), PartTemplates::BaseTexture());
}

// An empty scene registered under this name is enough for the case. SetNoConnectionSprites must
// then change neither its flag nor the sprite.
TEST_F(GameItemTest, InTheEnemyAssemblySceneMarkersAreLeftAlone) {
  eng::World::RegisterScene("Enemy Create", 7, [](eng::World&) {});
  world->LoadSceneNow("Enemy Create");
  GameItem* block = Spawn(T::Block);
  block->SetNoConnectionSprites(true);
  EXPECT_FALSE(block->IsNoConnectionSpritesEnable);
  EXPECT_FALSE(block->NoConnectionSprites[0]->enabled());
}

TEST(GameItemSumsTest, RecoilAndTierBonus) {
  struct Case {
    float limitX;
    float expectedX;
  };
  // The same push is held against two limits: below 40000 the full 200 comes through, while a
  // limit of 100 cuts it to 100.
  for (const Case c : {Case{40000, 200}, Case{100, 100}}) {
    const Vector3 impulse = GameItem::RecoilImpulse(Vector3(1, 0, 0), 5, 2, 0.02f, Vector3(c.limitX, c.limitX, 0));
    EXPECT_FLOAT_EQ(impulse.x, c.expectedX);
  }
  const Vector3 z = GameItem::RecoilImpulse(Vector3(0, -1, 1), 5, 2, 0.02f, Vector3(50, 50, 0));
  EXPECT_FLOAT_EQ(z.y, -50);
  EXPECT_FLOAT_EQ(z.z, 200) << "depth is never clamped";
  EXPECT_EQ(GameItem::AdditionalPercentByLevel(1000, ItemLevelType::Plastic), 0);
  // Each side is cut by size and keeps its sign: -9 against 2 gives -2, and 9 against 3 gives 3.
  // The 9 in depth stays although its limit is 0.
  EXPECT_EQ(GameItem::LimitTheForce(Vector3(-9, 9, 9), Vector3(2, 3, 0)), Vector3(-2, 3, 9));
}

TEST_F(GameItemTest, SparksOnlyFromTheOtherSidesHardPartsAtMostEveryTwoSeconds) {
  GameItem* mine = Spawn(T::Block);
  GameItem* enemyBlock = Spawn(T::Block, ItemLevelType::Plastic, PlayerType::Enemy);
  GameItem* enemyWheel = Spawn(T::Wheel, ItemLevelType::Plastic, PlayerType::Enemy);
  GameItem* ownBlock = Spawn(T::Block);
  // Builds the contact by hand and calls the handler directly, so no physics step is needed. A
  // spark is recognised by the change of colorFXGenerateTime, which a refused contact must leave
  // alone.
  auto hit = [&](GameItem* other) {
    eng::Collision c;
    c.colliderRef.Reset(other->Cldr.Get());
    c.rigidbodyRef.Reset(other->Rb.Get());
    const float before = mine->colorFXGenerateTime;
    mine->OnCollisionEnter(c);
    return mine->colorFXGenerateTime != before;
  };
  Frames(1);
  // The two refusals come before the first spark, with no time passing up to the accepted hit.
  // They are therefore due to side and part type, not to the wait.
  EXPECT_FALSE(hit(ownBlock));
  EXPECT_FALSE(hit(enemyWheel));
  EXPECT_TRUE(hit(enemyBlock));
  Seconds(1.5);
  EXPECT_FALSE(hit(enemyBlock));
  // Now 1.5 + 0.6 = 2.1 seconds have passed since the spark. The refused hit in between must not
  // restart the wait, or only 0.6 seconds would count.
  Seconds(0.6);
  EXPECT_TRUE(hit(enemyBlock));
}

TEST_F(GameItemTest, OperationsOverEveryPartSkipDestroyedOnes) {
  GameItem* a = Spawn(T::Block);
  GameItem* b = Spawn(T::Wheel);
  GameItem* bare = MakePart(T::Nos);
  Frames(1);
  eng::Destroy(b->gameObject());
  // Destroy takes effect with the frame, so from here on the wheel's entry in the static list is
  // dead unless it is dropped.
  Frames(1);
  GameItem::SaveInitializePositions();
  for (const auto& h : GameItem::gameItems) EXPECT_NE(h.Get(), nullptr) << "RefreshList drops destroyed parts";
  a->transform()->SetPosition(Vector3(5, 5, 5));
  a->transform()->SetLocalEulerAngles(Vector3(0, 0, 90));
  GameItem::ResetPositionToBeginPosition();
  EXPECT_EQ(a->transform()->position(), Vector3());
  EXPECT_LT(a->transform()->localEulerAngles().z, 1e-3f);

  GameItem::SetRigidbodyKinematic(false);
  EXPECT_FALSE(a->Rb->isKinematic());
  // This part has no rigidbody, so switching the kinematic state over the whole list must pass it
  // by without touching a null body.
  EXPECT_EQ(bare->Rb.Get(), nullptr);
  GameItem::SetRigidbodyKinematic(true);
  EXPECT_TRUE(a->Rb->isKinematic());
}

TEST_F(GameItemTest, DestroyingAPartGivesItsCardIndexBack) {
  GameItem* part = Spawn(T::Gun);
  part->UIIndex = 4;
  // Starts at -1 so that a notice which never came can't be taken for a card index.
  int given = -1;
  part->OnItemDestroyed.AddListener([&](int index) { given = index; });
  eng::Destroy(part->gameObject());
  Frames(1);
  EXPECT_EQ(given, 4);
}

TEST(ItemGraphicChangerTest, LaterListsWinForPiecesInTwoLists) {
  eng::World world;
  auto* changer = world.CreateObject("Part")->AddComponent<Vornik::QV::ItemGraphicChanger>();
  eng::Object* shared = world.CreateObject("shared");
  eng::Object* gold = world.CreateObject("gold");
  changer->PlasticGraphics = {shared};
  changer->IronGraphics = {shared};
  changer->GoldGraphics = {gold};
  // The lists are applied in tier order and each one sets its pieces on or off. For Plastic the
  // first list shows the shared piece, then the iron list, not being chosen, hides it again. For
  // Iron the order works the other way and the piece ends up shown.
  changer->ChangeGraphic(ItemLevelType::Plastic);
  EXPECT_FALSE(shared->activeSelf());
  EXPECT_FALSE(gold->activeSelf());
  changer->ChangeGraphic(ItemLevelType::Iron);
  EXPECT_TRUE(shared->activeSelf());
  changer->ChangeGraphic(ItemLevelType::Gold);
  EXPECT_FALSE(shared->activeSelf());
  EXPECT_TRUE(gold->activeSelf());
}

TEST(CatalogTest, TheFirstRowOfATypeAnswersEveryLookup) {
  Vornik::QV::Database::GameItemsScriptable catalog;
  // Two rows share one type on purpose: prefab, name and image must come from the same first row.
  // The gun's row has a single image, and Laser has no row, so both lookups end in an empty
  // string.
  catalog.gameItemPrefabs = {{"Saw", T::ShortCircularSaw, "Part A", {"p", "i", "g", "d"}},
                             {"Other saw", T::ShortCircularSaw, "Part B", {"1", "2", "3", "4"}},
                             {"Short", T::Gun, "Part Gun", {"only plastic"}}};
  EXPECT_EQ(catalog.GetPrefab(T::ShortCircularSaw), "Part A");
  EXPECT_EQ(catalog.GetName(T::ShortCircularSaw), "Saw");
  EXPECT_EQ(catalog.GetLevelImage(T::ShortCircularSaw, ItemLevelType::Diamond), "d");
  EXPECT_EQ(catalog.GetLevelImage(T::Gun, ItemLevelType::Gold), "") << "a missing icon is none, not a crash";
  EXPECT_EQ(catalog.GetPrefab(T::Laser), "");
}

}  // namespace
