// Skins, the enemy's red and the effect colour tables.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"
#include "foundation/GameManager.hpp"
#include "opponents/StickmanController.hpp"
#include "screens/EnemyCustomMaterialChanger.hpp"
#include "screens/EnemyMaterialsChangerEditor.hpp"
#include "screens/FXColorChanger.hpp"
#include "screens/SkinMaterials.hpp"
#include "tests/weapons/WeaponFixture.hpp"
#include "truck/parts/GameItemClasses.hpp"
#include "truck/parts/PartTemplates.hpp"

namespace {

using MaterialPtr = std::shared_ptr<eng::Material>;
using S = SkinMaterialTypeEnum;
using T = GameItemTypeEnum;

// The repaint code under test is expected to pick slots by material name, so the name is the part
// of these materials that matters.
MaterialPtr Named(const std::string& name) { return eng::Material::Create("Standard", name); }

std::vector<std::string> Names(const eng::Renderer& r) {
  std::vector<std::string> out;
  for (const auto& m : r.sharedMaterials()) out.push_back(m ? m->name : "<none>");
  return out;
}

class SkinsTest : public weapontest::WeaponFixture {
 protected:
  SkinsTest() {
    manager = world->CreateObject("Game Manager")->AddComponent<Vornik::GameManager>();
    // The component stays disabled while the tests call ChangeSkin and ChangeAllItemsSkinType on
    // it directly. A part made later must still find its CurrentSkinType.
    manager->SetEnabled(false);
    manager->SkinMaterials = SkinContent::ShippedSkins();
  }
  // A part with one renderer of these materials as its shown model.
  GameItem* Painted(std::vector<MaterialPtr> materials, PlayerType side = PlayerType::Player) {
    GameItem* item = MakePart(T::Block);
    item->PlayerTYPE = side;
    auto* r = item->gameObject()->AddComponent<eng::MeshRenderer>(eng::Mesh::Primitive(eng::PrimitiveType::Box));
    r->SetSharedMaterials(std::move(materials));
    // RendererOf reads the front of this list, so the two agree only while MakePart leaves the
    // list empty.
    item->_MeshRenderers.emplace_back(r);
    return item;
  }
  static eng::MeshRenderer& RendererOf(GameItem& item) { return *item._MeshRenderers.front().Get(); }
  // The returned reference points into what ShippedSkins() yields, so that storage has to outlive
  // the call. A type missing from the list throws, which fails the test instead of comparing
  // against some other skin.
  static const SkinMaterial& Skin(S type) {
    for (const SkinMaterial& s : SkinContent::ShippedSkins())
      if (s.MaterialType == type) return s;
    throw std::runtime_error("no skin");
  }

  Vornik::GameManager* manager = nullptr;
};

TEST_F(SkinsTest, EightSkinPairsNamedByShadeAndEveryPartPaintedBlueWithItsTierInTrim) {
  // The set folds duplicates together, so its size counts distinct skin types. Two entries sharing
  // one type would leave it short of eight.
  std::set<S> types;
  for (const SkinMaterial& skin : SkinContent::ShippedSkins()) {
    types.insert(skin.MaterialType);
    ASSERT_TRUE(skin.Dark && skin.Light);
    EXPECT_NE(skin.Dark->name.find("Dark"), std::string::npos);
    EXPECT_NE(skin.Light->name.find("Light"), std::string::npos);
    // ChangeSkin passes over names that hold Gray, so a shipped paint with Gray in its name could
    // not be swapped out again by the next skin change.
    EXPECT_EQ(skin.Dark->name.find("Gray"), std::string::npos);
    EXPECT_EQ(skin.Light->name.find("Gray"), std::string::npos);
  }
  EXPECT_EQ(types.size(), 8u);
  EXPECT_EQ(Skin(S::Blue).Dark->name, "MAT_Skin_Dark Blue");
  EXPECT_EQ(Skin(S::Blue).Light->name, "MAT_Skin_Light Blue");

  float x = 0;
  for (GameItemTypeEnum type : AllGameItemTypes()) {
    SCOPED_TRACE(GameItemTypeName(type));
    // The increment happens before use, so the parts stand at x = 4, 8, 12 and so on, apart from
    // each other.
    GameItem* part = Part(type, PlayerType::Player, eng::Vector3(x += 4, 0, 0));
    ASSERT_NE(part, nullptr);
    // The tiers are cast from 0 up to kItemLevelTypeCount - 1, which needs ItemLevelType to be
    // numbered from zero without gaps.
    for (int t = 0; t < kItemLevelTypeCount; ++t) {
      const auto tier = static_cast<ItemLevelType>(t);
      eng::Object* model = part->ModelOf(tier);
      ASSERT_NE(model, nullptr);
      // Both flags gather over all renderers of one tier model: a single light blue slot and a
      // single trim piece are enough. Dark blue is not required, but any shade that does appear
      // has to belong to the blue pair.
      bool light = false, trim = false;
      for (eng::MeshRenderer* r : model->GetComponentsInChildren<eng::MeshRenderer>(true)) {
        for (const std::string& name : Names(*r)) {
          // Follows the same rule as ChangeSkin: "MAT_Skin_Dark Purple" counts as a shade and
          // would fail the check below, while "MAT_Dark Gray" is ignored.
          const bool shade = (name.find("Dark") != std::string::npos || name.find("Light") != std::string::npos) &&
                             name.find("Gray") == std::string::npos;
          if (shade) {
            EXPECT_TRUE(name == "MAT_Skin_Dark Blue" || name == "MAT_Skin_Light Blue") << name;
          }
          light = light || name == "MAT_Skin_Light Blue";
        }
        if (r->gameObject()->name == "Tier Trim") {
          trim = true;
          EXPECT_EQ(r->sharedMaterial()->color(), PartTemplates::TierColor(tier));
        }
      }
      EXPECT_TRUE(light) << "the painted pieces wear the blue paint";
      EXPECT_TRUE(trim) << "the tier shows in trim";
    }
  }
}

TEST_F(SkinsTest, ChangeSkinSwapsTheFirstDarkAndLightPaintAndLeavesGrayAndOthers) {
  struct Case {
    const char* name;
    std::vector<std::string> before;
    S skin;
    std::vector<std::string> after;
  };
  // Each row lists the slots in order. In the third row both slots hold Light, so slot 0 becomes
  // Camo and slot 1 stays blue. In the fourth, two Gray names come first and must not use up the
  // search, so the dark paint in slot 2 is still found.
  const std::vector<Case> cases{
      {"the blue pair", {"MAT_Skin_Dark Blue", "MAT_Skin_Light Blue"}, S::Purple, {"MAT_Skin_Dark Purple", "MAT_Skin_Light Purple"}},
      {"names are matched by what they hold", {"Old Dark paint", "Glass"}, S::XMas, {"MAT_Skin_Dark XMas", "Glass"}},
      {"only the first of each shade", {"MAT_Skin_Light Blue", "MAT_Skin_Light Blue"}, S::Camo, {"MAT_Skin_Light Camo", "MAT_Skin_Light Blue"}},
      {"a name that also holds Gray is skipped", {"MAT_Dark Gray", "Light Gray", "MAT_Skin_Dark Blue"}, S::Green,
       {"MAT_Dark Gray", "Light Gray", "MAT_Skin_Dark Green"}},
      {"no shade keeps its materials", {"MAT_Steel"}, S::Orange, {"MAT_Steel"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<MaterialPtr> materials;
    for (const std::string& n : c.before) materials.push_back(Named(n));
    // Holds the same material objects as the renderer's starting slots, not clones. Renaming one
    // in place during the skin change would therefore show up in the final loop.
    const std::vector<MaterialPtr> originals = materials;
    GameItem* item = Painted(materials);
    manager->ChangeSkin(c.skin, *item);
    std::vector<std::string> after = Names(RendererOf(*item));
    // A swapped slot may hold an instance of the paint, so the suffix is cut before comparing:
    // "MAT_Skin_Dark Purple (Instance)" becomes "MAT_Skin_Dark Purple".
    for (std::string& n : after)
      if (auto at = n.find(" (Instance)"); at != std::string::npos) n.erase(at);
    EXPECT_EQ(after, c.after);
    for (size_t i = 0; i < originals.size(); ++i) EXPECT_EQ(originals[i]->name, c.before[i]) << "the assets stay";
  }
  // A skin without materials changes nothing.
  manager->SkinMaterials.clear();
  GameItem* item = Painted({SkinContent::DarkBlue()});
  manager->ChangeSkin(S::Purple, *item);
  // Compares the material itself, not its name, so even an instance of the same blue paint in the
  // slot would fail here.
  EXPECT_EQ(RendererOf(*item).sharedMaterial(), SkinContent::DarkBlue());
}

TEST_F(SkinsTest, TheChosenSkinReachesEveryPlayerPartButNoEnemyPart) {
  GameItem* player = Part(T::Block, PlayerType::Player, eng::Vector3(0, 0, 0));
  GameItem* enemy = Part(T::Block, PlayerType::Enemy, eng::Vector3(4, 0, 0));
  Frames(1);
  manager->ChangeAllItemsSkinType(S::Purple);
  EXPECT_EQ(manager->CurrentSkinType, S::Purple);
  // Searches for part of a name in any slot. A part without renderers answers false, so a check
  // that blue is gone proves something only beside a check that the new paint is present.
  auto wears = [](GameItem& part, const std::string& paint) {
    for (const auto& h : part._MeshRenderers)
      for (const std::string& n : Names(*h))
        if (n.find(paint) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(wears(*player, "MAT_Skin_Light Purple"));
  EXPECT_FALSE(wears(*player, "Blue"));
  EXPECT_TRUE(wears(*enemy, "MAT_Skin_Light Blue"));
  // A part made later, and a tier change, wear the current skin too.
  GameItem* later = Part(T::Wheel, PlayerType::Player, eng::Vector3(8, 0, 0));
  // The new part has one frame to take up the current skin; ChangeAllItemsSkinType is not called
  // again for it.
  Frames(1);
  EXPECT_TRUE(wears(*later, "MAT_Skin_Light Purple"));
  player->ItemLevelTYPE = ItemLevelType::Gold;
  // The tier is only assigned above. The frame is what lets the part switch models, and the newly
  // shown one must come out purple, not in its default blue.
  Frames(1);
  EXPECT_TRUE(wears(*player, "MAT_Skin_Light Purple"));
  EXPECT_FALSE(wears(*player, "Blue"));
}

TEST_F(SkinsTest, AnEnemyTruckIsPaintedRedByExactNamesAndItsShownPilotWearsTheEnemySuit) {
  const SkinContent::EnemyPaint& red = SkinContent::ShippedEnemyPaint();
  GameItem* body = Part(T::Body, PlayerType::Enemy, eng::Vector3(-6, 0, 0));
  // Three slots for the name rule: two names that match exactly, and between them one that merely
  // begins like a known paint.
  GameItem* odd = Painted({Named("skins"), Named("MAT_Skin_Dark Blue (Instance)"), Named("MAT_Skin_Light Blue")},
                          PlayerType::Enemy);
  GameItem* diamond = Painted({Named("Crystal"), nullptr}, PlayerType::Enemy);
  eng::Object* gem = world->CreateObject("Gem", diamond->transform());
  auto* gemRenderer = gem->AddComponent<eng::MeshRenderer>(eng::Mesh::Primitive(eng::PrimitiveType::Sphere));
  gemRenderer->SetSharedMaterials({Named("Gem A"), Named("Gem B")});
  // Hidden before the repaint, so the gem shows that the diamond rule also reaches inactive
  // children.
  gem->SetActive(false);

  GameItemList list{eng::Handle<GameItem>(body), eng::Handle<GameItem>(odd), eng::Handle<GameItem>(diamond)};
  EnemyMaterialsChangerEditor::ChangeMaterials(list, red.DarkRed, red.LightRed, red.CharacterRed, red.Mat_SoldierSkins,
                                               red.Mat_Level4DiamondMaterials);

  // The hull, every tier model included.
  for (int t = 0; t < kItemLevelTypeCount; ++t)
    for (eng::MeshRenderer* r : body->ModelOf(static_cast<ItemLevelType>(t))->GetComponentsInChildren<eng::MeshRenderer>(true))
      for (const std::string& n : Names(*r)) EXPECT_EQ(n.find("Blue"), std::string::npos) << n;
  // The shown soldier wears the enemy's suit; a hidden pilot keeps its own.
  auto* seat = dynamic_cast<Vornik::QV::GameItems::Seat*>(body);
  for (const auto& h : seat->StickmanRagdollControllers) {
    for (auto* suit : h->gameObject()->GetComponentsInChildren<eng::SkinnedMeshRenderer>(true)) {
      if (h->CharacterType == CharacterTypeEnum::soldier)
        EXPECT_EQ(suit->sharedMaterials(), (std::vector<MaterialPtr>{red.Mat_SoldierSkins, red.CharacterRed}));
      else
        EXPECT_EQ(suit->sharedMaterials()[1]->name.find("MAT_Pilot "), 0u) << CharacterTypeName(h->CharacterType);
    }
  }
  // Exact names: "skins" and the light blue are recoloured, a copy's name is not.
  EXPECT_EQ(RendererOf(*odd).sharedMaterials(),
            (std::vector<MaterialPtr>{red.LightRed, RendererOf(*odd).sharedMaterials()[1], red.LightRed}));
  // The expected list above takes slot 1 from the renderer itself, so that comparison cannot fail
  // on it. This line is what checks that the slot kept its material.
  EXPECT_EQ(Names(RendererOf(*odd))[1], "MAT_Skin_Dark Blue (Instance)");
  // Two slots with the second empty: light red and diamond, and everything below all diamond.
  EXPECT_EQ(RendererOf(*diamond).sharedMaterials(), (std::vector<MaterialPtr>{red.LightRed, red.Mat_Level4DiamondMaterials}));
  EXPECT_EQ(gemRenderer->sharedMaterials(),
            (std::vector<MaterialPtr>{red.Mat_Level4DiamondMaterials, red.Mat_Level4DiamondMaterials}));
}

TEST_F(SkinsTest, TheCustomMaterialCommandPaintsTheShownRenderersOfEveryChild) {
  eng::Object* root = world->CreateObject("Enemies");
  auto* changer = root->AddComponent<EnemyCustomMaterialChanger>();
  // Has to be set before SetMaterialToAllEnemies runs, since that is the material it puts on.
  changer->TargetMaterial = Named("Preview");
  eng::Object* a = world->CreateObject("A", &root->transform());
  auto* shown = a->AddComponent<eng::MeshRenderer>(eng::Mesh::Primitive(eng::PrimitiveType::Box));
  shown->SetSharedMaterials({Named("One"), Named("Two")});
  eng::Object* hiddenObject = world->CreateObject("Hidden", &a->transform());
  auto* hidden = hiddenObject->AddComponent<eng::SkinnedMeshRenderer>(eng::Mesh::Primitive(eng::PrimitiveType::Box));
  hidden->SetSharedMaterials({Named("Three")});
  hiddenObject->SetActive(false);
  changer->SetMaterialToAllEnemies();
  EXPECT_EQ(changer->Enemies.size(), 1u);
  // Only slot 0 takes the target material; the second slot keeps its own.
  EXPECT_EQ(Names(*shown), (std::vector<std::string>{"Preview", "Two"}));
  EXPECT_EQ(Names(*hidden), std::vector<std::string>{"Three"});
}

TEST_F(SkinsTest, TheColourTablesAnswerTheirEntriesWithWhiteOrNoneForTheRest) {
  auto* colours = world->CreateObject("FX Colours")->AddComponent<FXColorChanger>();
  // Must run before FillShipped: the component already exists here, but its table has no entries,
  // and the answer is white.
  EXPECT_EQ(FXColorChanger::CollisionColorOf(S::Camo), eng::Color(1, 1, 1, 1)) << "an empty table";
  colours->FillShipped();
  EXPECT_EQ(colours->GetCollisionColor(S::Camo), SkinContent::CrashColor(S::Camo));
  EXPECT_EQ(colours->deathFXColorValues.size(), 9u);
  EXPECT_NE(colours->GetCharacterColor(CharacterTypeEnum::snowman), nullptr);
  EXPECT_EQ(colours->GetCharacterColor(CharacterTypeEnum::None), nullptr);
  // The lookup has to read crashFXColorValue as it stands at the call. With the Camo entry gone,
  // the colour matched earlier gives way to white.
  std::erase_if(colours->crashFXColorValue, [](const auto& e) { return e.SkinType == S::Camo; });
  EXPECT_EQ(colours->GetCollisionColor(S::Camo), eng::Color(1, 1, 1, 1));
}

}  // namespace
