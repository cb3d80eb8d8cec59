/*
 * Holds the shared behaviour of truck parts: which tier model is shown, the starting health, force
 * arithmetic, and saving and restoring positions. Start registers each part in one static list
 * that the position methods walk, and they purge it first. Start also records the tier it has
 * shown, and Update compares against that record to react when the tier changes.
 */
#include "truck/GameItem.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "foundation/DebugExtensions.hpp"
#include "truck/MeshDistort.hpp"

std::vector<eng::Handle<GameItem>> GameItem::gameItems;

GameItem::~GameItem() = default;

Vornik::QV::BoundSystem::BoundShape* GameItem::ShapeBounds() const { return boundShape.Get(); }

// ---- creation and first frame

void GameItem::Awake() {
  // Such a part skips the whole preparation, yet Start still registers it.
  if (DontDestroy) return;
  Scale = transform()->localScale();
  isNotRotatable = false;
  FindPhysicsComponents();
  // A body's distortion component may sit on a child object; other parts are expected to carry it
  // themselves.
  currentDistort.Reset(Type == GameItemTypeEnum::Body ? GetComponentInChildren<MeshDistort>() : GetComponent<MeshDistort>());
}

void GameItem::Start() {
  // OnDestroy does not take the entry out again. RefreshList does that, so code walking the list
  // has to call it first.
  gameItems.emplace_back(this);
  if (!DontDestroy && (Type == GameItemTypeEnum::Shield || Type == GameItemTypeEnum::Shield_2)) FitShieldCollider();
  OnItemLevelChanged(ItemLevelTYPE);
  if (HasTierModels()) {
    if (IsRobotBossBody) {
      // A robot boss keeps its plastic look whatever tier it was built with.
      ItemLevelTYPE = ItemLevelType::Plastic;
      for (int i = 0; i < kItemLevelTypeCount; ++i)
        if (eng::Object* model = ModelOf(static_cast<ItemLevelType>(i))) model->SetActive(i == 0);
    } else {
      ShowTierModel(ItemLevelTYPE);
      if (PlayerTYPE == PlayerType::Player) ApplyCurrentSkin();
    }
    // Recording the shown tier keeps the first Update from switching the models a second time.
    currentItemLevelType = ItemLevelTYPE;
  } else if (PlayerTYPE == PlayerType::Player && !_MeshRenderers.empty() && !IsRobotBossBody && !IsConnectedRobotBossBody) {
    ApplyCurrentSkin();
  }
}

void GameItem::Update() {
  if (ItemLevelTYPE == currentItemLevelType) return;
  if (!HasTierModels()) {
    currentItemLevelType = ItemLevelTYPE;
    OnItemLevelChanged(currentItemLevelType);
    return;
  }
  // The model switch comes first because it refills the renderer list; the skin and the
  // no-connection marker are applied again afterwards to suit the new model.
  ShowTierModel(ItemLevelTYPE);
  currentItemLevelType = ItemLevelTYPE;
  if (PlayerTYPE == PlayerType::Player) ApplyCurrentSkin();
  SetNoConnectionSprites(IsNoConnectionSpritesEnable);
}

void GameItem::OnDestroy() { OnItemDestroyed(UIIndex); }

// ---- tier models

eng::Object* GameItem::ModelOf(ItemLevelType level) const {
  switch (level) {
    case ItemLevelType::Plastic: return PlasticModel.Get();
    case ItemLevelType::Iron: return IronModel.Get();
    case ItemLevelType::Gold: return GoldModel.Get();
    case ItemLevelType::Diamond: return DiamondModel.Get();
  }
  return nullptr;
}

bool GameItem::HasTierModels() const { return PlasticModel || IronModel || GoldModel || DiamondModel; }

void GameItem::ShowTierModel(ItemLevelType level) {
  // Every model is hidden before one is shown. A tier without a model therefore shows nothing, and
  // RefillRenderers receives null.
  for (int i = 0; i < kItemLevelTypeCount; ++i)
    if (eng::Object* model = ModelOf(static_cast<ItemLevelType>(i))) model->SetActive(false);
  eng::Object* shown = ModelOf(level);
  if (shown) shown->SetActive(true);
  RefillRenderers(shown);
}

// The truck skin recolours the shown renderers and keeps the marker look; until skins exist the
// shown renderers keep their tier paint.
void GameItem::ApplyCurrentSkin() { SetNoConnectionSprites(IsNoConnectionSpritesEnable); }

// ---- set-up

void GameItem::Setup(int /*_layer*/, const GameItemValue& _health, const GameItemValue& /*_damage*/) {
  Health = _health.Value;
  if (PlayerTYPE != PlayerType::Enemy) return;
  DebugExtensions::LogError("Enemy Health: " + std::to_string(Health));
}

void GameItem::ExplosionToHIGH(bool& /*isPropCreated*/) {}

void GameItem::InverseGraphic() {
  // The scale is assigned, not multiplied, so calling this twice does not flip the pieces back.
  for (const auto& piece : graphics)
    if (eng::Object* o = piece.Get()) o->transform().SetLocalScale(inverseGraphicScale);
}

// ---- static operations

float GameItem::AdditionalPercentByLevel(float targetBodyForce, ItemLevelType itemLevelTYPE) {
  // The bonus grows in proportion to the tier's number: 5 percent, tier value 2 and a force of 200
  // give 5 * 2 * 0.01 * 200 = 20. Tier value 0 gets no bonus.
  return TuningPercentOfForceLevels() * static_cast<float>(static_cast<int>(itemLevelTYPE)) * 0.01f * targetBodyForce;
}

eng::Vector3 GameItem::LimitTheForce(eng::Vector3 force, eng::Vector3 limit) {
  // Only x and y are limited and z passes through. The limits must not be negative, because
  // std::clamp needs its lower bound at or below its upper one.
  return {std::clamp(force.x, -limit.x, limit.x), std::clamp(force.y, -limit.y, limit.y), force.z};
}

eng::Vector3 GameItem::RecoilImpulse(eng::Vector3 direction, int sidePartCount, float recoilAmount, float deltaTime,
                                     eng::Vector3 forceLimit) {
  // An amount of 2, 3 parts and a step of 0.02 give 2 * 3 * 0.02 * 1000 = 120. Along x with a
  // limit of 100, the impulse ends at 100.
  const float k = recoilAmount * static_cast<float>(sidePartCount) * deltaTime * 1000.0f;
  return LimitTheForce(direction * k, forceLimit);
}

void GameItem::RefreshList() {
  // Parts already marked for destruction go too, although their handles still resolve.
  std::erase_if(gameItems, [](const eng::Handle<GameItem>& h) { return !h || h->IsDestroying(); });
}

void GameItem::SaveInitializePositions() {
  RefreshList();
  for (const auto& h : gameItems) {
    // The position is saved in world space but the rotation in local space, and the restore has to
    // use the same pair. Saving must come before any reset.
    h->beginPosition = h->transform()->position();
    h->beginEulerRotation = h->transform()->localEulerAngles();
  }
}

void GameItem::ResetPositionToBeginPosition() {
  RefreshList();
  // When an animated boss resets itself, only the player's parts are put back here; otherwise both
  // sides' parts are.
  const bool playerOnly = ResetAnimatedBoss();
  for (const auto& h : gameItems) {
    if (playerOnly && h->PlayerTYPE != PlayerType::Player) continue;
    h->transform()->SetPosition(h->beginPosition);
    h->transform()->SetLocalEulerAngles(h->beginEulerRotation);
  }
}

// ---- what parts read from elsewhere

// The tuning asset's values as a newly made asset holds them, until designers' values are loaded.
float GameItem::TuningPercentOfForceLevels() { return 0; }
float GameItem::TuningWeaponsRecoilForceAmount() { return 0; }

// No animated robot boss stands in the scene yet.
bool GameItem::ResetAnimatedBoss() { return false; }
