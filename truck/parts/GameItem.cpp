/*
 * Runs a truck part from creation to destruction: it finds its physics components, joins a static
 * list of parts, shows the model of its tier and then watches for tier changes. The list gameItems
 * holds both sides' parts, and the static operations that save positions, restore them or freeze
 * bodies walk it after dropping dead handles. Positions have to be saved before a reset can bring
 * parts back to them. The renderers of the shown model are kept in _MeshRenderers, which the
 * marker textures depend on, so a model switch refills that list first.
 */
#include "truck/parts/GameItem.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Renderer.hpp"
#include "foundation/DebugExtensions.hpp"
#include "foundation/DeveloperOptions.hpp"
#include "foundation/GameManager.hpp"
#include "engine/ui/Particles.hpp"
#include "screens/FXColorChanger.hpp"
#include "opponents/Boss2.hpp"
#include "opponents/EnemyManager.hpp"
#include "services/VornFirebaseManager.hpp"
#include "truck/parts/MeshDistort.hpp"
#include "truck/parts/PartTemplates.hpp"
#include "truck/driving/PlayerManager.hpp"
#include "weapons/WeaponContract.hpp"

std::vector<eng::Handle<GameItem>> GameItem::gameItems;

GameItem::~GameItem() = default;

Vornik::QV::BoundSystem::BoundShape* GameItem::ShapeBounds() const { return boundShape.Get(); }

// ---- creation and first frame

void GameItem::Awake() {
  // A display copy stops here, so this method gives it no Scale, body, collider or distort handle;
  // code using those handles has to accept empty ones.
  if (DontDestroy) return;
  Scale = transform()->localScale();
  isNotRotatable = false;
  FindPhysicsComponents();
  // A body's distort component is searched for among its children too, whereas other types are
  // expected to carry it on their own object.
  currentDistort.Reset(Type == GameItemTypeEnum::Body ? GetComponentInChildren<MeshDistort>() : GetComponent<MeshDistort>());
}

void GameItem::Start() {
  // The list lives for the run while its parts die with each scene load; dropping the dead
  // handles here keeps it as long as the parts alive, not as long as the run.
  RefreshList();
  // A display copy (a showcase's picture of a part) is no part of any truck.
  if (!DontDestroy) gameItems.emplace_back(this);
  // Works on Cldr, which Awake must have filled by now.
  if (!DontDestroy && (Type == GameItemTypeEnum::Shield || Type == GameItemTypeEnum::Shield_2)) FitShieldCollider();
  OnItemLevelChanged(ItemLevelTYPE);
  if (HasTierModels()) {
    if (IsRobotBossBody) {
      // A robot boss keeps its plastic look whatever tier it was built with.
      ItemLevelTYPE = ItemLevelType::Plastic;
      // Only the models are switched here: unlike ShowTierModel, this loop leaves _MeshRenderers
      // as it was, and a robot boss body gets no skin.
      for (int i = 0; i < kItemLevelTypeCount; ++i)
        if (eng::Object* model = ModelOf(static_cast<ItemLevelType>(i))) model->SetActive(i == 0);
    } else {
      ShowTierModel(ItemLevelTYPE);
      if (PlayerTYPE == PlayerType::Player) Vornik::GameManager::WearCurrentSkin(*this);
    }
    // Noting the tier as already shown keeps the first Update from switching the model a second
    // time.
    currentItemLevelType = ItemLevelTYPE;
  } else if (PlayerTYPE == PlayerType::Player && !_MeshRenderers.empty() && !IsRobotBossBody && !IsConnectedRobotBossBody) {
    Vornik::GameManager::WearCurrentSkin(*this);
  }
}

// A tier change is found by comparing two fields, so code elsewhere only has to assign
// ItemLevelTYPE and the model follows at the next Update. Without tier models there is nothing to
// swap, and just the level hook runs.
void GameItem::Update() {
  if (ItemLevelTYPE == currentItemLevelType) return;
  if (!HasTierModels()) {
    currentItemLevelType = ItemLevelTYPE;
    OnItemLevelChanged(currentItemLevelType);
    return;
  }
  ShowTierModel(ItemLevelTYPE);
  currentItemLevelType = ItemLevelTYPE;
  if (PlayerTYPE == PlayerType::Player) Vornik::GameManager::WearCurrentSkin(*this);
  // ShowTierModel has just replaced the renderer list, so the remembered marker state must be put
  // on the new model's materials. It comes last because it sets their main texture.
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
  // Reached for a number outside the four tiers; callers treat it like a tier that has no model.
  return nullptr;
}

bool GameItem::HasTierModels() const { return PlasticModel || IronModel || GoldModel || DiamondModel; }

// Hides each tier's model before showing one, so two never stay visible together. If the level has
// no model, nothing is shown and _MeshRenderers ends up empty.
void GameItem::ShowTierModel(ItemLevelType level) {
  for (int i = 0; i < kItemLevelTypeCount; ++i)
    if (eng::Object* model = ModelOf(static_cast<ItemLevelType>(i))) model->SetActive(false);
  eng::Object* shown = ModelOf(level);
  if (shown) shown->SetActive(true);
  RefillRenderers(shown);
}

// ---- set-up

void GameItem::Setup(int /*_layer*/, const GameItemValue& _health, const GameItemValue& /*_damage*/) {
  // Player parts keep this upgraded value. Enemy parts pass it on through GetHealthValue, so the
  // order matters: the upgrade comes first and the remote adjustment works on its result. Layer
  // and damage are ignored here.
  Health = Vornik::GameManager::GetHealthFromUpgrade(_health.Value, *this);
  if (PlayerTYPE != PlayerType::Enemy) return;
  DebugExtensions::LogError("Enemy Health: " + DebugExtensions::Number(Health));
  Health = Vornik::FirebaseSystem::VornFirebaseManager::GetHealthValue(Health, false);
  DebugExtensions::LogError("Updated Enemy Health from Firebase: " + DebugExtensions::Number(Health));
}

void GameItem::InverseGraphic() {
  // The model is mirrored about the middle of the part's cells, so a part wider than one cell is
  // still drawn over the cells its colliders fill.
  const float mirrorX = inverseGraphicScale.x < 0 ? MirroredX(0) : 0;
  // Each piece's local x is overwritten, with y and z kept. For cells at x 0 and 1 a mirrored
  // piece moves to x = 1; an unmirrored one goes to 0, which also undoes an earlier mirroring.
  for (const auto& piece : graphics) {
    eng::Object* o = piece.Get();
    if (!o) continue;
    o->transform().SetLocalScale(inverseGraphicScale);
    eng::Vector3 at = o->transform().localPosition();
    at.x = mirrorX;
    o->transform().SetLocalPosition(at);
  }
}

// Reflects x about the middle of the cell range. Both bounds start at 0, so the part's own cell
// counts even if Blocks doesn't list it. With cells up to x = 2, 0 becomes 2 and 1 stays 1; with a
// single block at -1, 0 becomes -1.
float GameItem::MirroredX(float x) const {
  float minX = 0, maxX = 0;
  for (const LockedDirection& block : Blocks) {
    minX = std::min(minX, block.Value.x);
    maxX = std::max(maxX, block.Value.x);
  }
  return minX + maxX - x;
}

// ---- static operations

float GameItem::AdditionalPercentByLevel(float targetBodyForce, ItemLevelType itemLevelTYPE) {
  // The bonus grows linearly with the tier's number, and tier 0 adds nothing. At 10 percent, tier
  // 2 and a force of 50 it is 10 * 2 * 0.01 * 50 = 10.
  return TuningPercentOfForceLevels() * static_cast<float>(static_cast<int>(itemLevelTYPE)) * 0.01f * targetBodyForce;
}

// Caps x and y separately, so the direction can change, and lets z through. A force of (30, -8)
// with limit (20, 5) becomes (20, -5). The limit's x and y must not be negative, since std::clamp
// needs its lower bound to be no greater than the upper.
eng::Vector3 GameItem::LimitTheForce(eng::Vector3 force, eng::Vector3 limit) {
  return {std::clamp(force.x, -limit.x, limit.x), std::clamp(force.y, -limit.y, limit.y), force.z};
}

eng::Vector3 GameItem::RecoilImpulse(eng::Vector3 direction, int sidePartCount, float recoilAmount, float deltaTime,
                                     eng::Vector3 forceLimit) {
  // The recoil is multiplied by the side's part count before frame scaling, so 2 with 12 parts
  // goes in as 24. The limit is applied last and therefore bounds the final impulse.
  const float k =
      Vornik::QV::Weapon::WeaponForces::FrameScaled(recoilAmount * static_cast<float>(sidePartCount), deltaTime);
  return LimitTheForce(direction * k, forceLimit);
}

// Also drops parts that still exist but are already being destroyed. The static loops below use
// their handles without a null test, so they rely on this call coming first.
void GameItem::RefreshList() {
  std::erase_if(gameItems, [](const eng::Handle<GameItem>& h) { return !h || h->IsDestroying(); });
}

void GameItem::SaveInitializePositions() {
  RefreshList();
  for (const auto& h : gameItems) {
    // Position is saved in world space but rotation in local space; the reset has to write back
    // through the same pair.
    h->beginPosition = h->transform()->position();
    h->beginEulerRotation = h->transform()->localEulerAngles();
  }
}

void GameItem::ResetPositionToBeginPosition() {
  RefreshList();
  // When the animated boss is present its own reset runs, and the loop then moves only the
  // player's parts, leaving enemy parts where they are.
  const bool playerOnly = ResetAnimatedBoss();
  for (const auto& h : gameItems) {
    if (playerOnly && h->PlayerTYPE != PlayerType::Player) continue;
    h->transform()->SetPosition(h->beginPosition);
    h->transform()->SetLocalEulerAngles(h->beginEulerRotation);
  }
}

// ---- looks: the shown model's renderers and the "not connected" markers

namespace {

// Renderers on this layer keep their texture when a part shows its "not connected" look.
constexpr int kKeepTextureLayer = 3;
constexpr const char* kDeveloperEnemyScene = "Enemy Create";

}  // namespace

// A null model leaves the list empty, so later texture changes touch nothing.
void GameItem::RefillRenderers(eng::Object* model) {
  _MeshRenderers.clear();
  if (!model) return;
  for (eng::MeshRenderer* r : model->GetComponentsInChildren<eng::MeshRenderer>(true)) _MeshRenderers.emplace_back(r);
}

void GameItem::SetNoConnectionSprites(bool isEnable) {
  // Returning here also leaves the remembered flag unchanged.
  if (eng::World::Current().GetActiveScene().name == kDeveloperEnemyScene) return;
  // A part without marker sprites keeps its textures, yet the flag below is still recorded.
  if (!NoConnectionSprites.empty()) {
    for (const auto& marker : NoConnectionSprites)
      if (eng::SpriteRenderer* sprite = marker.Get()) sprite->SetEnabled(isEnable);
    const auto& texture = isEnable ? PartTemplates::NoConnectionTexture() : PartTemplates::BaseTexture();
    for (const auto& handle : _MeshRenderers) {
      eng::MeshRenderer* renderer = handle.Get();
      if (!renderer || renderer->gameObject()->layer() == kKeepTextureLayer) continue;
      for (const auto& material : renderer->materials())
        if (material) material->SetMainTexture(texture);
    }
  }
  IsNoConnectionSpritesEnable = isEnable;
}

// ---- physics: own body and collider, the shield fit, collider switch, recoil, sparks

void GameItem::FindPhysicsComponents() {
  Rb.Reset(GetComponent<eng::Rigidbody>());
  Cldr.Reset(GetComponent<eng::Collider>());
}

void GameItem::FitShieldCollider() {
  auto* box = dynamic_cast<eng::BoxCollider*>(Cldr.Get());
  if (!box) return;
  // With its centre at -0.25 and a width of 0.5, the box spans x from -0.5 to 0, half a cell, and
  // keeps full height and depth. Other collider kinds are left alone.
  box->SetCenter(eng::Vector3(-0.25f, 0, 0));
  box->SetSize(eng::Vector3(0.5f, 1, 1));
}

void GameItem::SetColliderEnable(bool enable) {
  for (const auto& c : colliders)
    if (eng::Collider* collider = c.Get()) collider->SetEnabled(enable);
}

// The power argument is ignored: strength comes from the tuning value and the number of parts on
// this part's side, so the kick shrinks as that side loses parts.
void GameItem::ApplyForce(eng::Vector3 direction, float /*power*/, eng::Vector3 forceLimit) {
  eng::Rigidbody* rb = Rb.Get();
  if (!rb) return;
  // The side's truck record holds its live parts: a dead part has left it.
  const GameItemList& side = PlayerTYPE == PlayerType::Enemy ? Vornik::QV::Manager::EnemyManager::EnemyItems()
                                                              : Vornik::QV::Manager::PlayerManager::PlayerItems();
  const int sideParts = static_cast<int>(side.size());
  rb->AddForce(RecoilImpulse(direction, sideParts, TuningWeaponsRecoilForceAmount(), eng::Time::deltaTime(), forceLimit),
               eng::ForceMode::Impulse);
}

// Switches both sides at once, passing over parts without a body of their own.
void GameItem::SetRigidbodyKinematic(bool isEnable) {
  RefreshList();
  for (const auto& h : gameItems)
    if (eng::Rigidbody* rb = h->Rb.Get()) rb->SetIsKinematic(isEnable);
}

namespace {

// Parts whose surface throws sparks when the other side's parts hit it.
bool ThrowsSparks(GameItemTypeEnum type) {
  return type == GameItemTypeEnum::Body || type == GameItemTypeEnum::Block || type == GameItemTypeEnum::Shield ||
         type == GameItemTypeEnum::Excavator || type == GameItemTypeEnum::Shield_2;
}

constexpr float kSparkInterval = 2;     // real seconds between two sparks of one part
constexpr float kSparkLifetime = 1;

}  // namespace

// The type of the part that was hit decides whether sparks fly, not the type of this one. Hits
// between parts of the same side are ignored.
void GameItem::OnCollisionEnter(const eng::Collision& collision) {
  const eng::Collider* other = collision.collider();
  if (!other || !other->CompareTag("Item")) return;
  const eng::Rigidbody* body = collision.rigidbody();
  const GameItem* hit = body ? body->GetComponent<GameItem>() : nullptr;
  if (!hit || hit->PlayerTYPE == PlayerTYPE || !ThrowsSparks(hit->Type)) return;
  // The field holds the time until which this part stays quiet: after a spark at 10.0 it is 12.0,
  // and hits up to and including 12.0 are skipped. It is set before the template is checked, so an
  // attempt without a template also uses up the interval.
  if (eng::Time::realtimeSinceStartup() <= colorFXGenerateTime) return;
  colorFXGenerateTime = eng::Time::realtimeSinceStartup() + kSparkInterval;
  const Vornik::GameManager* manager = Vornik::GameManager::Instance();
  if (!manager || manager->sparkEffectTemplate.empty() || !eng::World::HasTemplate(manager->sparkEffectTemplate)) return;
  // A collision may report no contact points, in which case the sparks start at the part's own
  // position.
  const eng::Vector3 at = collision.contactCount() > 0 ? collision.GetContact(0).point : transform()->position();
  if (eng::Object* spark = eng::Instantiate(manager->sparkEffectTemplate, at, eng::Quaternion::identity())) {
    // The sparks take the colour of the truck's skin.
    const eng::Color tint = FXColorChanger::CollisionColorOf(manager->CurrentSkinType);
    for (eng::ParticleSystem* ps : spark->GetComponentsInChildren<eng::ParticleSystem>(true)) ps->main.startColor = tint;
    eng::Destroy(spark, kSparkLifetime);
  }
}

// ---- what parts read from elsewhere

float GameItem::TuningPercentOfForceLevels() { return Vornik::DeveloperOptions::Value().PercentOfForceLevels; }
float GameItem::TuningWeaponsRecoilForceAmount() {
  return Vornik::DeveloperOptions::Value().GetWeaponsRecoilForceAmount;
}

// The result tells ResetPositionToBeginPosition whether the boss took care of its own reset.
bool GameItem::ResetAnimatedBoss() {
  if (!Boss2::boss2Instance) return false;
  Boss2::ResetAnimation();
  return true;
}
