/*
 * Holds one fixed table of character looks and hands out references into it, turning a character's
 * enum value straight into a row index, with no search by the character stored in each row.
 */
#include "opponents/PilotLooks.hpp"

namespace PilotLooks {

const std::vector<Look>& All() {
  using C = CharacterTypeEnum;
  using eng::Color;
  // Built on the first call and kept for the rest of the program, so references to its rows stay
  // good. A new row must stand at the index equal to its enum value.
  static const std::vector<Look> looks{
      {C::soldier, "soldier", Color(0.32f, 0.4f, 0.2f), Color(0.93f, 0.74f, 0.6f), Color(0.2f, 0.26f, 0.12f), Headgear::Helmet},
      {C::cat, "cat", Color(0.96f, 0.56f, 0.16f), Color(0.99f, 0.72f, 0.38f), Color(1, 1, 1), Headgear::CatEars},
      {C::poppy, "poppy", Color(0.96f, 0.48f, 0.64f), Color(0.96f, 0.8f, 0.7f), Color(0.9f, 0.08f, 0.12f), Headgear::Flower},
      {C::santa, "santa", Color(0.84f, 0.1f, 0.12f), Color(0.95f, 0.76f, 0.64f), Color(1, 1, 1), Headgear::SantaHat},
      {C::contestant, "contestant", Color(0.08f, 0.56f, 0.5f), Color(0.9f, 0.72f, 0.58f), Color(1, 1, 1), Headgear::Bib},
      {C::maskedGuard, "maskedGuard", Color(0.88f, 0.2f, 0.46f), Color(0.9f, 0.72f, 0.58f), Color(0.06f, 0.06f, 0.08f), Headgear::Mask},
      {C::deer, "deer", Color(0.52f, 0.33f, 0.18f), Color(0.78f, 0.56f, 0.36f), Color(0.32f, 0.2f, 0.1f), Headgear::Antlers},
      {C::elf, "elf", Color(0.16f, 0.62f, 0.22f), Color(0.96f, 0.8f, 0.68f), Color(0.9f, 0.15f, 0.15f), Headgear::ElfHat},
      {C::snowman, "snowman", Color(0.95f, 0.96f, 1.0f), Color(0.98f, 0.98f, 1.0f), Color(1.0f, 0.5f, 0.1f), Headgear::TopHat},
  };
  return looks;
}

const Look& Of(CharacterTypeEnum character) {
  const int i = static_cast<int>(character);
  const auto& looks = All();
  // With nine rows, 8 gives the last one, while 9 or -1 falls back to the first.
  return i >= 0 && i < static_cast<int>(looks.size()) ? looks[static_cast<size_t>(i)] : looks.front();
}

}  // namespace PilotLooks
