/*
 * Builds the shop's items from fixed tables and turns an item into its card name. Each call to
 * Items makes a new list in its starting state, so changes to a returned item do not reach the
 * next caller. BonusLevelItems picks from that list by position, which ties it to the order of the
 * table.
 */
#include "progression/shop/ShopCatalog.hpp"

namespace ShopCatalog {

namespace {

using C = CharacterTypeEnum;
using S = SkinMaterialTypeEnum;
using Kind = ShopData::ShopItemTypeEnum;

// A count of advertisements above 0 makes the item a reward: the contestant, with price 0 and 3
// ads, gets IsReward true and RewardMaxCount 3. An owned item also starts selected.
ShopData Pilot(int id, C character, int price, int ads, bool owned = false) {
  ShopData item;
  item.ID = id;
  item.ShopItemType = Kind::Pilot;
  item.CharacterType = character;
  item.Price = price;
  item.IsReward = ads > 0;
  item.RewardMaxCount = ads;
  item.IsPurchased = owned;
  item.IsSelected = owned;
  return item;
}

// Starts from a soldier pilot, so a skin carries a CharacterType too; ShopItemType has to be
// looked at first, as DisplayName does.
ShopData Skin(int id, S skin, int price, int ads, bool owned = false) {
  ShopData item = Pilot(id, C::soldier, price, ads, owned);
  item.ShopItemType = Kind::Skin;
  item.SkinType = skin;
  return item;
}

}  // namespace

std::vector<ShopData> Items() {
  // Each ID equals its item's position, and new items belong at the end to keep both steady.
  return {
      Pilot(0, C::soldier, 0, 0, true),  Pilot(1, C::cat, 500, 0),     Pilot(2, C::contestant, 0, 3),
      Pilot(3, C::santa, 1000, 0),       Pilot(4, C::poppy, 1500, 0),   Pilot(5, C::maskedGuard, 0, 2),
      Skin(6, S::Blue, 0, 0, true),      Skin(7, S::Green, 800, 0),     Skin(8, S::Purple, 0, 4),
      Skin(9, S::XMas, 1500, 0),         Skin(10, S::Camo, 0, 5),       Skin(11, S::Yellow, 3000, 0),
      Pilot(12, C::deer, 0, 5),          Pilot(13, C::elf, 2500, 0),    Pilot(14, C::snowman, 0, 4),
  };
}

std::vector<ShopData> BonusLevelItems() {
  const std::vector<ShopData> all = Items();
  // Positions, not a search: contestant, purple, camo, deer and snowman. Inserting an item earlier
  // in the table would change what is picked.
  return {all[2], all[8], all[10], all[12], all[14]};
}

std::string DisplayName(const ShopData& item) {
  if (item.ShopItemType == Kind::Skin) {
    switch (item.SkinType) {
      case S::Blue: return "BLUE";
      case S::Camo: return "CAMO";
      case S::Green: return "GREEN";
      case S::Orange: return "ORANGE";
      case S::Purple: return "PURPLE";
      case S::UnderConstructor: return "BUILDER";
      case S::XMas: return "XMAS";
      case S::Yellow: return "YELLOW";
    }
    // Reached only by a value that none of the cases names.
    return "SKIN";
  }
  switch (item.CharacterType) {
    case C::soldier: return "SOLDIER";
    case C::cat: return "CAT";
    case C::poppy: return "POPPY";
    case C::santa: return "SANTA";
    case C::contestant: return "CONTESTANT";
    case C::maskedGuard: return "GUARD";
    case C::deer: return "DEER";
    case C::elf: return "ELF";
    case C::snowman: return "SNOWMAN";
    case C::None: break;
  }
  return "PILOT";
}

}  // namespace ShopCatalog
