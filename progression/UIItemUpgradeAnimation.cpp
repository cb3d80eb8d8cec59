#include "progression/UIItemUpgradeAnimation.hpp"

#include <string>

#include "foundation/DebugExtensions.hpp"

void UIItemUpgradeAnimation::SetupPanels(GameItemTypeEnum _itemType, ItemLevelType _currentLevel) {
  itemType_ = _itemType;
  fromLevel_ = _currentLevel;
  isAnimationCompleted_ = false;
}

void UIItemUpgradeAnimation::SetActivateAnimationPanel() {
  DebugExtensions::Log("VORN| upgrade showcase of " + std::string(GameItemTypeName(itemType_)) + " from " +
                       std::string(ItemLevelTypeName(fromLevel_)));
  isAnimationCompleted_ = true;
}
