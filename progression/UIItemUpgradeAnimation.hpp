#pragma once
// The showcase of a lifetime tier step: a copy of the upgraded part on its own small stage, drawn
// by the stage's camera on its own layer and shown over the interface, turns, changes from the
// old tier's model to the new one at the turning point, and disappears. The turn is the stage's
// animation clip, whose events call UpgradeRotatedItemLevel and AnimationCompleted; the sellers of
// a step wait for IsAnimationCompleted before they replay the upgrade effect on the truck.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "foundation/Singleton.hpp"
#include "truck/parts/GameItemTypes.hpp"

class GameItem;

// A part type's pose on the showcase stage.
struct AnimatedGameItem {
  GameItemTypeEnum ItemType = GameItemTypeEnum::Body;
  eng::Vector3 LocalPos;
  eng::Quaternion LocalRot = eng::Quaternion::identity();
  eng::Vector3 LocalScale{1, 1, 1};

  AnimatedGameItem() = default;
  AnimatedGameItem(GameItemTypeEnum type, eng::Vector3 pos, eng::Quaternion rot, eng::Vector3 scale)
      : ItemType(type), LocalPos(pos), LocalRot(rot), LocalScale(scale) {}
};

class UIItemUpgradeAnimation : public Vornik::Singleton<UIItemUpgradeAnimation> {
 public:
  UIItemUpgradeAnimation() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  eng::Handle<eng::Object> upgradeAnimationPanel;  // the showcase's interface panel
  eng::Handle<eng::Object> upgradedItemScene;      // the stage, its camera and its animation
  eng::Handle<eng::Object> upgradedItemParent;     // the anchor the copy stands under
  int instanceItemLayer = 5;                       // drawn by the stage's camera only
  std::vector<AnimatedGameItem> instancePoints;
  ItemLevelType currentLevel = ItemLevelType::Plastic;
  ItemLevelType nextLevel = ItemLevelType::Iron;
  eng::Handle<GameItem> instanceTargetGameItem;
  // The stage's state to play when the panel shows.
  static constexpr const char* kShowcaseState = "Showcase";

  bool IsAnimationCompleted() const { return isAnimationCompleted_; }

  // Stages a copy of the part type at tier _currentLevel, in place of any copy still staged. A
  // Diamond tier, or a type the catalog cannot make, stages nothing and the showcase has ended.
  void SetupPanels(GameItemTypeEnum _itemType, ItemLevelType _currentLevel);
  // Shows the panel and the stage, and starts the stage's animation.
  void SetActivateAnimationPanel();
  // The animation's turning point: the copy takes the new tier, with the upgrade sound.
  void UpgradeRotatedItemLevel();
  // The animation's end: the stage and the panel hide and the copy goes.
  void AnimationCompleted();
  // Editor-time: the poses of the parts posed under the anchor.
  void FillInstancePointsList();

  void Start() override;

 private:
  void RemoveCopy();
  bool isAnimationCompleted_ = true;
};
