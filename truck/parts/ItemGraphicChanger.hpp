#pragma once
// Shows the model pieces of one tier and hides the others; a part template that carries it binds
// ChangeGraphic to the part's tier notice.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "truck/parts/GameItemTypes.hpp"

namespace Vornik::QV {

class ItemGraphicChanger : public eng::Component {
 public:
  ItemGraphicChanger() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  std::vector<eng::Handle<eng::Object>> PlasticGraphics;
  std::vector<eng::Handle<eng::Object>> IronGraphics;
  std::vector<eng::Handle<eng::Object>> GoldGraphics;
  std::vector<eng::Handle<eng::Object>> DiamondGraphics;

  // Lists are set in tier order, so a piece in two lists ends as the later list says.
  void ChangeGraphic(ItemLevelType itemLevelType) {
    SetActivateItems(PlasticGraphics, itemLevelType == ItemLevelType::Plastic);
    SetActivateItems(IronGraphics, itemLevelType == ItemLevelType::Iron);
    SetActivateItems(GoldGraphics, itemLevelType == ItemLevelType::Gold);
    SetActivateItems(DiamondGraphics, itemLevelType == ItemLevelType::Diamond);
  }
  static void SetActivateItems(const std::vector<eng::Handle<eng::Object>>& graphics, bool isEnable) {
    for (const auto& g : graphics)
      if (eng::Object* o = g.Get()) o->SetActive(isEnable);
  }
};

}  // namespace Vornik::QV
