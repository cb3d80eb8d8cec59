#pragma once
// How each pilot character looks: the colours of its suit, its skin and its one accent, and what
// it wears that tells it apart. The figures, their icons and their death effects' gradients all
// read these.
#include <vector>

#include "engine/core/Math.hpp"
#include "opponents/CharacterTypes.hpp"

namespace PilotLooks {

enum class Headgear { Helmet, CatEars, Flower, SantaHat, Bib, Mask, Antlers, ElfHat, TopHat };

struct Look {
  CharacterTypeEnum character;
  const char* name;
  eng::Color suit;
  eng::Color skin;
  eng::Color accent;
  Headgear headgear;
};

// The nine characters, in the order of their values.
const std::vector<Look>& All();
// The look of a character; the soldier's for None or a value out of range.
const Look& Of(CharacterTypeEnum character);

}  // namespace PilotLooks
