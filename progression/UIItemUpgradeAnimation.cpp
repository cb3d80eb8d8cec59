/*
 * Runs one showcase at a time: SetupPanels stages the copy, SetActivateAnimationPanel starts the
 * clip, and the clip's events change the tier and clean up. The steps are tied together by
 * isAnimationCompleted_, which is false from a successful staging until the end event. Both early
 * exits of SetupPanels set it again, so a seller waiting on it can go on, and
 * SetActivateAnimationPanel then shows nothing.
 */
#include "progression/UIItemUpgradeAnimation.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Animator.hpp"
#include "foundation/DebugExtensions.hpp"
#include "foundation/SoundManager.hpp"
#include "truck/parts/GameItem.hpp"
#include "truck/parts/PartCatalog.hpp"

namespace {

// Goes through the whole tree, so the part's child models end up on the stage's layer along with
// its root.
void SetLayerDeep(eng::Object& o, int layer) {
  o.SetLayer(layer);
  for (eng::Transform* child : o.transform().children()) SetLayerDeep(*child->gameObject(), layer);
}

// The copy is a picture of the part: nothing of it may touch, fall or be hit.
void RemovePhysics(eng::Object& o) {
  // Immediate removal leaves no physics step in which the copy could still push the real truck.
  for (eng::Collider* collider : o.GetComponentsInChildren<eng::Collider>(true)) eng::World::Current().DestroyImmediate(collider);
  for (eng::Rigidbody* body : o.GetComponentsInChildren<eng::Rigidbody>(true)) eng::World::Current().DestroyImmediate(body);
}

eng::Animator* StageAnimator(const eng::Handle<eng::Object>& stage) {
  eng::Object* o = stage.Get();
  return o ? o->GetComponentInChildren<eng::Animator>(true) : nullptr;
}

}  // namespace

void UIItemUpgradeAnimation::Start() {
  if (eng::Animator* animator = StageAnimator(upgradedItemScene)) {
    // The names have to match the events in the clip exactly; without them the tier would not
    // change and the showcase would not end.
    animator->AddEventHandler(this, "UpgradeRotatedItemLevel", [this] { UpgradeRotatedItemLevel(); });
    animator->AddEventHandler(this, "AnimationCompleted", [this] { AnimationCompleted(); });
  }
}

void UIItemUpgradeAnimation::RemoveCopy() {
  // Immediate, so the old copy is gone before SetupPanels creates the next one under the same
  // anchor.
  if (GameItem* copy = instanceTargetGameItem.Get()) eng::World::Current().DestroyImmediate(copy->gameObject());
  instanceTargetGameItem.Reset();
}

void UIItemUpgradeAnimation::SetupPanels(GameItemTypeEnum _itemType, ItemLevelType _currentLevel) {
  // Exactly one copy stands on the stage: a step before the last showcase ended replaces it.
  RemoveCopy();
  isAnimationCompleted_ = false;
  currentLevel = _currentLevel;
  const std::string typeName(GameItemTypeName(_itemType));
  // Tested before NextTier is asked, because Diamond has no tier to step to.
  if (_currentLevel == ItemLevelType::Diamond) {
    eng::Log::Warning("VORN| no tier above Diamond for the showcase of " + typeName + "; nothing is staged");
    isAnimationCompleted_ = true;
    return;
  }
  nextLevel = NextTier(_currentLevel);
  eng::Object* anchor = upgradedItemParent.Get();
  GameItem* copy = PartCatalog::Create(_itemType, eng::Vector3::zero(), eng::Quaternion::identity(),
                                       anchor ? &anchor->transform() : nullptr);
  if (!copy) {
    eng::Log::Warning("VORN| the showcase of " + typeName + " has no part to stage; it ends at once");
    isAnimationCompleted_ = true;
    return;
  }
  // A display copy: no player part for the grid, the tiers on the scene, the connection check or
  // the fight.
  copy->DontDestroy = true;
  RemovePhysics(*copy->gameObject());
  copy->ItemLevelTYPE = _currentLevel;
  SetLayerDeep(*copy->gameObject(), instanceItemLayer);
  for (const auto& point : copy->ConnectionPoints)
    if (auto* marker = point.Get()) marker->gameObject()->SetActive(false);
  eng::Transform& t = *copy->transform();
  // A neutral pose comes first, so a type missing from instancePoints stands at the anchor's
  // origin, unturned and at scale 1.
  t.SetLocalPosition(eng::Vector3::zero());
  t.SetLocalRotation(eng::Quaternion::identity());
  t.SetLocalScale(eng::Vector3(1, 1, 1));
  for (const AnimatedGameItem& pose : instancePoints) {
    if (pose.ItemType != _itemType) continue;
    t.SetLocalPosition(pose.LocalPos);
    t.SetLocalRotation(pose.LocalRot);
    t.SetLocalScale(pose.LocalScale);
    // The first pose of a type wins; later entries for the same type are not read.
    break;
  }
  // Stored last: after either early exit the handle is empty.
  instanceTargetGameItem.Reset(copy);
}

void UIItemUpgradeAnimation::SetActivateAnimationPanel() {
  // Also true when SetupPanels staged nothing, so no empty stage appears.
  if (isAnimationCompleted_) return;
  if (eng::Object* panel = upgradeAnimationPanel.Get()) panel->SetActive(true);
  if (eng::Object* stage = upgradedItemScene.Get()) stage->SetActive(true);
  // The stage is switched on first, so its animator is active when told to play.
  if (eng::Animator* animator = StageAnimator(upgradedItemScene)) animator->Play(kShowcaseState, 0);
  const GameItem* copy = instanceTargetGameItem.Get();
  DebugExtensions::Log("VORN| upgrade showcase of " +
                       std::string(copy ? GameItemTypeName(copy->Type) : std::string_view("nothing")) + " from " +
                       std::string(ItemLevelTypeName(currentLevel)));
}

void UIItemUpgradeAnimation::UpgradeRotatedItemLevel() {
  // The copy may be gone by now; the sound plays all the same.
  if (GameItem* copy = instanceTargetGameItem.Get()) copy->ItemLevelTYPE = nextLevel;
  if (Vornik::SoundManager* sound = Vornik::SoundManager::Instance()) sound->PlaySound(Vornik::SoundType::ItemUpgrade);
}

void UIItemUpgradeAnimation::AnimationCompleted() {
  // Sellers that poll the flag may go on from here.
  isAnimationCompleted_ = true;
  if (eng::Object* stage = upgradedItemScene.Get()) stage->SetActive(false);
  if (eng::Object* panel = upgradeAnimationPanel.Get()) panel->SetActive(false);
  RemoveCopy();
}

void UIItemUpgradeAnimation::FillInstancePointsList() {
  eng::Object* anchor = upgradedItemParent.Get();
  if (!anchor) return;
  std::vector<AnimatedGameItem> found;
  for (const GameItem* part : anchor->GetComponentsInChildren<GameItem>(true)) {
    const eng::Transform& t = *part->transform();
    // Local values, because SetupPanels applies them relative to the anchor; parts should be posed
    // directly under it.
    found.emplace_back(part->Type, t.localPosition(), t.localRotation(), t.localScale());
  }
  // With no parts under the anchor the existing poses are kept, not wiped.
  if (!found.empty()) instancePoints = std::move(found);
}
