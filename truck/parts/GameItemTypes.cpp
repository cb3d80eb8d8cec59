/*
 * Translates part types and tiers to their names and back, steps a tier up and tells weapons from
 * other parts. Two constant tables indexed by enum value hold the names, and naming and parsing
 * part types read the same one, so the two directions agree. The functions change no shared state
 * and can be called in any order.
 */
#include "truck/parts/GameItemTypes.hpp"

namespace {

// Position must equal the enum value: entry 9 is "Wheel_2" because Wheel_2 = 9. A swapped pair
// still compiles but misnames both types.
constexpr std::array<std::string_view, kGameItemTypeCount> kTypeNames = {
    "Body",     "Wheel",         "Gun",     "Block",  "Shield",           "Spear",
    "FireGun",  "ShortCircularSaw", "Excavator", "Wheel_2", "LongCircularSaw", "Shield_2",
    "BonusBox", "MiniGun",       "Laser",   "Rocket", "Nos",              "ArtilleryGun",
    "Harpoon",  "TeslaGun",      "Track",   "Hammer", "Shotgun",          "Blazer",
};

constexpr std::array<std::string_view, kItemLevelTypeCount> kLevelNames = {"Plastic", "Iron", "Gold", "Diamond"};

}  // namespace

const std::array<GameItemTypeEnum, kGameItemTypeCount>& AllGameItemTypes() {
  static const std::array<GameItemTypeEnum, kGameItemTypeCount> all = [] {
    std::array<GameItemTypeEnum, kGameItemTypeCount> a{};
    // Relies on the enum running from 0 to 23 without gaps.
    for (int i = 0; i < kGameItemTypeCount; ++i) a[i] = static_cast<GameItemTypeEnum>(i);
    return a;
  }();
  return all;
}

std::string_view GameItemTypeName(GameItemTypeEnum type) {
  const int i = static_cast<int>(type);
  return (i >= 0 && i < kGameItemTypeCount) ? kTypeNames[i] : std::string_view{};
}

std::optional<GameItemTypeEnum> ParseGameItemType(std::string_view name) {
  // The comparison is case-sensitive, so "wheel" finds nothing.
  for (int i = 0; i < kGameItemTypeCount; ++i)
    if (kTypeNames[i] == name) return static_cast<GameItemTypeEnum>(i);
  return std::nullopt;
}

std::string_view ItemLevelTypeName(ItemLevelType level) {
  const int i = static_cast<int>(level);
  return (i >= 0 && i < kItemLevelTypeCount) ? kLevelNames[i] : std::string_view{};
}

ItemLevelType NextTier(ItemLevelType level) {
  // Gold (2) becomes 3, Diamond; this needs consecutive tier values with Diamond last.
  return level == ItemLevelType::Diamond ? ItemLevelType::Diamond : static_cast<ItemLevelType>(static_cast<int>(level) + 1);
}

bool IsWeaponItemType(GameItemTypeEnum type) {
  switch (type) {
    case GameItemTypeEnum::Gun:
    case GameItemTypeEnum::Spear:
    case GameItemTypeEnum::FireGun:
    case GameItemTypeEnum::ShortCircularSaw:
    case GameItemTypeEnum::LongCircularSaw:
    case GameItemTypeEnum::MiniGun:
    case GameItemTypeEnum::Laser:
    case GameItemTypeEnum::Rocket:
    case GameItemTypeEnum::ArtilleryGun:
    case GameItemTypeEnum::Harpoon:
    case GameItemTypeEnum::TeslaGun:
    case GameItemTypeEnum::Hammer:
    case GameItemTypeEnum::Shotgun:
    case GameItemTypeEnum::Blazer:
      return true;
    // A newly added type counts as no weapon until it is listed above.
    default:
      return false;
  }
}
