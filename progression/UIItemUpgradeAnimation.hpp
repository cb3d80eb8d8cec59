#pragma once
// The showcase of a lifetime tier step: a copy of the upgraded part on its own small stage over
// the interface. The staged animation comes with the upgrade screens; for now a showcase has
// ended as soon as it is shown, so the sellers of a step go straight on to their effects.
#include "foundation/Singleton.hpp"
#include "truck/parts/GameItemTypes.hpp"

class UIItemUpgradeAnimation : public Vornik::Singleton<UIItemUpgradeAnimation> {
 public:
  UIItemUpgradeAnimation() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  // The part type and the tier it leaves, for the next showcase.
  void SetupPanels(GameItemTypeEnum _itemType, ItemLevelType _currentLevel);
  // Shows the showcase of the prepared part.
  void SetActivateAnimationPanel();
  bool IsAnimationCompleted() const { return isAnimationCompleted_; }

  GameItemTypeEnum itemType() const { return itemType_; }
  ItemLevelType fromLevel() const { return fromLevel_; }

 private:
  GameItemTypeEnum itemType_ = GameItemTypeEnum::Body;
  ItemLevelType fromLevel_ = ItemLevelType::Plastic;
  bool isAnimationCompleted_ = true;
};
