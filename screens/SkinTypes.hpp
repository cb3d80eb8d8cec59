#pragma once
// The truck skins. Saved records store the value as its integer.

enum class SkinMaterialTypeEnum : int {
  Blue = 0,
  Camo = 1,
  Green = 2,
  Orange = 3,
  Purple = 4,
  UnderConstructor = 5,
  XMas = 6,
  Yellow = 7,
};
