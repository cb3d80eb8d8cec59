#pragma once
// The pilots that sit in a truck's body: the player's (bought in the shop) and the enemy's (rolled
// per level). Saved records store the value as its integer.

enum class CharacterTypeEnum : int {
  soldier = 0,
  cat = 1,
  poppy = 2,
  santa = 3,
  contestant = 4,
  maskedGuard = 5,
  deer = 6,
  elf = 7,
  snowman = 8,
  None = 9,
};

// The value's name ("soldier", ..., "None"); "None" for a value out of range.
constexpr const char* CharacterTypeName(CharacterTypeEnum character) {
  constexpr const char* kNames[] = {"soldier", "cat",  "poppy", "santa",   "contestant",
                                    "maskedGuard", "deer", "elf", "snowman", "None"};
  const int i = static_cast<int>(character);
  return i >= 0 && i < 10 ? kNames[i] : "None";
}
