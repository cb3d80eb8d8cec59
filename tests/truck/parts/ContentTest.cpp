// The shipped content: the part catalog, both side tables and the default inventory keep the
// invariants the game relies on, and every catalog template makes the part it names.
#include <set>

#include "tests/truck/TruckFixture.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/NullBackend.hpp"
#include "engine/render/RenderSystem.hpp"
#include "truck/parts/GameDatabase.hpp"
#include "truck/inventory/PanelDataManager.hpp"
#include "truck/parts/PartIcons.hpp"
#include "truck/parts/PartTemplates.hpp"

namespace {

using trucktest::TruckFixture;

class ShippedContentTest : public TruckFixture {};

TEST_F(ShippedContentTest, CatalogTablesAndDefaultInventoryKeepTheirInvariants) {
  Vornik::Database::GameDatabase db;
  ASSERT_TRUE(db.Load());
  // Each icon is drawn from the part's own tier model, and only once.
  PartTemplates::RegisterAll();
  auto liveObjects = [&] {
    size_t n = 0;
    for (const eng::Object* o : world->objects()) n += o && !o->IsDestroying();
    return n;
  };
  const size_t objectsBefore = liveObjects();
  auto iconsDrawn = [&](const std::string& icon) {
    const auto texture = PartIcons::Get(icon);
    return texture && PartIcons::Get(icon) == texture && texture->width() == PartIcons::kIconSize &&
           liveObjects() == objectsBefore;
  };
  const auto& catalog = db.GetGameItemsDatabase();

  for (GameItemTypeEnum type : AllGameItemTypes()) {
    const std::string name(GameItemTypeName(type));
    SCOPED_TRACE(name);
    // Every part type can be created: one row, a display name, a template, an icon per tier.
    int rows = 0;
    for (const auto& row : catalog.gameItemPrefabs) rows += row.GameItemType() == type;
    EXPECT_EQ(rows, 1);
    const auto* row = catalog.Find(type);
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->ItemName().empty());
    EXPECT_EQ(row->Prefab(), PartTemplates::TemplateName(type));
    ASSERT_EQ(row->LevelTypeImages().size(), 4u);
    std::set<std::string> icons(row->LevelTypeImages().begin(), row->LevelTypeImages().end());
    EXPECT_EQ(icons.size(), 4u);
    EXPECT_EQ(icons.count(""), 0u);
    for (const std::string& icon : row->LevelTypeImages()) EXPECT_TRUE(iconsDrawn(icon)) << icon;

    // Every part type can stand on a truck (the bonus box on the enemy's): health on both sides,
    // and damage on both sides for every weapon.
    for (const auto* table : {&db.GetPlayerHPDatabase(), &db.GetEnemyHPDatabase()}) {
      const GameItemValue* health = table->FindHealth(type);
      ASSERT_NE(health, nullptr);
      EXPECT_GT(health->Value, 0);
      EXPECT_EQ(health->name, name);
      const GameItemValue* damage = table->FindDamage(type);
      EXPECT_EQ(damage != nullptr, IsWeaponItemType(type));
      if (damage) {
        EXPECT_GT(damage->Value, 0);
      }
    }
  }
  // No table row for anything but a part type, and none twice.
  for (const auto* table : {&db.GetPlayerHPDatabase(), &db.GetEnemyHPDatabase()}) {
    EXPECT_EQ(table->HealthValues.size(), static_cast<size_t>(kGameItemTypeCount));
    std::set<GameItemTypeEnum> damaged;
    for (const auto& v : table->DamageValues) EXPECT_TRUE(damaged.insert(v.GameItemType).second);
  }

  // The default inventory: exactly one entry per part the player can place (all but the bonus
  // box), named after its type, with counts that make sense and a first lifetime step.
  PanelScriptable defaults;
  ASSERT_TRUE(eng::Content::Load(PanelDataManager::kDefaultPanelPath, defaults));
  std::set<GameItemTypeEnum> seen;
  int owned = 0;
  for (const auto& e : defaults.PanelButtonsData) {
    SCOPED_TRACE(e.Name);
    EXPECT_TRUE(seen.insert(e.Type).second);
    EXPECT_EQ(e.Name, GameItemTypeName(e.Type));
    EXPECT_NE(e.Type, GameItemTypeEnum::BonusBox);
    EXPECT_EQ(e.LevelType, ItemLevelType::Plastic);
    EXPECT_FALSE(e.IsPremiumButton);
    EXPECT_EQ(e.CurrentItemsCount, e.MaxItemsCount);
    EXPECT_EQ(e.LifetimeUpgradeCoin, 250);
    EXPECT_EQ(e.MaxLifetimeUpgradeAdCount, 1);
    if (e.Type == GameItemTypeEnum::Body) {
      EXPECT_FALSE(e.IsActiveOnPanel) << "the body stands on the grid from the start, never in the strip";
    } else {
      EXPECT_GT(e.MaxItemsCount, 0);
    }
    owned += e.IsActiveOnPanel;
  }
  EXPECT_EQ(seen.size(), static_cast<size_t>(kGameItemTypeCount - 1));
  EXPECT_GE(owned, 3) << "a first game can build a truck that drives and fights";
}

TEST_F(ShippedContentTest, IconNamesThatNameNoPartAndTierGiveNone) {
  PartTemplates::RegisterAll();
  for (const char* name : {"Icons/Gun", "Icons/Gun/Platinum", "Icons/Cannon/Gold", "Gun/Gold", "Icons//Gold"})
    EXPECT_EQ(PartIcons::Get(name), nullptr) << name;
}

// Keeps the light of every pass drawn into a texture.
class TextureLightBackend : public eng::NullBackend {
 public:
  explicit TextureLightBackend(std::shared_ptr<std::vector<eng::LightingInfo>> seen) : seen_(std::move(seen)) {}
  bool DrawsGeometry() const override { return true; }  // the light comes with a whole pass only
  void DrawCameraPass(const eng::CameraPass& pass) override {
    if (pass.target) seen_->push_back(pass.light);
    eng::NullBackend::DrawCameraPass(pass);
  }

 private:
  std::shared_ptr<std::vector<eng::LightingInfo>> seen_;
};

TEST_F(ShippedContentTest, AnIconIsLitTheSameWhateverLightsTheSceneHas) {
  PartTemplates::RegisterAll();
  auto passes = std::make_shared<std::vector<eng::LightingInfo>>();
  const std::vector<eng::LightingInfo>& seen = *passes;
  eng::RenderSystem::SetBackend(std::make_unique<TextureLightBackend>(passes));
  // A scene without a light, then one with a red glare and a dark ambient.
  ASSERT_NE(PartIcons::Draw(GameItemTypeEnum::Gun, ItemLevelType::Gold), nullptr);
  eng::Object* glare = world->CreateObject("Glare");
  glare->transform().SetEulerAngles(eng::Vector3(90, 0, 0));
  auto* red = glare->AddComponent<eng::Light>();
  red->color = eng::Color(1, 0, 0, 1);
  red->intensity = 4;
  eng::RenderSettings::SetSun(red);
  eng::RenderSettings::SetAmbientLight(eng::Color(0.05f, 0, 0, 1));
  ASSERT_NE(PartIcons::Draw(GameItemTypeEnum::Gun, ItemLevelType::Gold), nullptr);
  const eng::Light* sunAfter = eng::RenderSettings::sun();
  const eng::Color ambientAfter = eng::RenderSettings::ambientLight();
  eng::RenderSystem::SetBackend(nullptr);
  eng::RenderSettings::Reset();

  ASSERT_EQ(seen.size(), 2u);
  for (const eng::LightingInfo& light : seen) {
    EXPECT_TRUE(light.hasLight);
    EXPECT_FALSE(light.shadows);
    EXPECT_EQ(light.color, seen[0].color);
    EXPECT_EQ(light.intensity, seen[0].intensity);
    EXPECT_EQ(light.direction, seen[0].direction);
    EXPECT_EQ(light.ambient, seen[0].ambient);
  }
  EXPECT_EQ(sunAfter, red) << "the scene keeps its light";
  EXPECT_EQ(ambientAfter, eng::Color(0.05f, 0, 0, 1));
}

TEST_F(ShippedContentTest, EveryTemplateMakesItsPartWithTierModelsColliderMarkerAndConnectors) {
  PartTemplates::RegisterAll();
  for (GameItemTypeEnum type : AllGameItemTypes()) {
    SCOPED_TRACE(std::string(GameItemTypeName(type)));
    eng::Object* o = world->Instantiate(PartTemplates::TemplateName(type));
    ASSERT_NE(o, nullptr);
    GameItem* item = o->GetComponent<GameItem>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Type, type);
    for (int t = 0; t < kItemLevelTypeCount; ++t) ASSERT_NE(item->ModelOf(static_cast<ItemLevelType>(t)), nullptr);
    ASSERT_NE(item->Rb.Get(), nullptr);
    EXPECT_TRUE(item->Rb->isKinematic());
    // The grid's box is the part's main collider and the last one listed (a saw's mount comes first).
    ASSERT_EQ(item->colliders.size(), type == GameItemTypeEnum::ShortCircularSaw || type == GameItemTypeEnum::LongCircularSaw ? 2u : 1u);
    EXPECT_EQ(item->Cldr.Get(), item->colliders.back().Get());
    EXPECT_EQ(item->NoConnectionSprites.size(), 1u);
    EXPECT_EQ(item->ConnectionPoints.size(), 4u + 2u * item->Blocks.size());
    EXPECT_EQ(o->CompareTag("Item"), true);
  }
}

}  // namespace
