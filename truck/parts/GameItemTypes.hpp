#pragma once
// The part vocabulary shared by every subsystem: part types, tiers, sides, and the value row of
// the base health and damage tables. Saved records store the enums as their integer values, and
// the value names double as icon object names and analytics content ids.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Json.hpp"

enum class GameItemTypeEnum : int {
  Body = 0,
  Wheel = 1,
  Gun = 2,
  Block = 3,
  Shield = 4,
  Spear = 5,
  FireGun = 6,
  ShortCircularSaw = 7,
  Excavator = 8,
  Wheel_2 = 9,
  LongCircularSaw = 10,
  Shield_2 = 11,
  BonusBox = 12,
  MiniGun = 13,
  Laser = 14,
  Rocket = 15,
  Nos = 16,
  ArtilleryGun = 17,
  Harpoon = 18,
  TeslaGun = 19,
  Track = 20,
  Hammer = 21,
  Shotgun = 22,
  Blazer = 23,
};

inline constexpr int kGameItemTypeCount = 24;

// Part tiers, lowest first.
enum class ItemLevelType : int { Plastic = 0, Iron = 1, Gold = 2, Diamond = 3 };
inline constexpr int kItemLevelTypeCount = 4;

// The side a part or truck belongs to.
enum class PlayerType : int { Player = 0, Enemy = 1 };

// Every part type in value order, for loops over the catalog and the tables.
const std::array<GameItemTypeEnum, kGameItemTypeCount>& AllGameItemTypes();

// The value name ("Body", "Wheel_2", ...); "" for a value outside the enum.
std::string_view GameItemTypeName(GameItemTypeEnum type);
// The type whose value name is exactly name; none for any other text.
std::optional<GameItemTypeEnum> ParseGameItemType(std::string_view name);

// "Plastic", "Iron", "Gold", "Diamond"; "" outside the enum.
std::string_view ItemLevelTypeName(ItemLevelType level);
// The tier after level; Diamond stays Diamond.
ItemLevelType NextTier(ItemLevelType level);

// Weapon part types: these need a damage row in both side tables as well as a health row.
bool IsWeaponItemType(GameItemTypeEnum type);

// One row of a health or damage table: the base value of a part type (absolute in the base
// tables, a percent in the per-level tables).
struct GameItemValue {
  std::string name;
  GameItemTypeEnum GameItemType = GameItemTypeEnum::Body;
  float Value = 100;

  GameItemValue() = default;
  GameItemValue(GameItemTypeEnum type, float value)
      : name(GameItemTypeName(type)), GameItemType(type), Value(value) {}
};
QV_FIELDS(GameItemValue, name, GameItemType, Value)
