#pragma once
// The character switch of one body part: which of its pilot figures rides. The shop reaches the
// player's through Instance(), which always names the seat of the player's body as it stands now:
// a body rebuilt by a preset, a reset, the quest build or a larger grid is found again, and the
// enemy's seat is never it. A player's body shows the selected pilot from its first frame.
#include "engine/core/Handle.hpp"
#include "foundation/Singleton.hpp"
#include "opponents/CharacterTypes.hpp"

namespace Vornik::QV::GameItems {
class Seat;
}

class CharacterSelectSystem : public Vornik::Singleton<CharacterSelectSystem> {
 public:
  eng::Handle<Vornik::QV::GameItems::Seat> gameItem;

  // The seat of the player's body, or none when the player has no body in the scene.
  static CharacterSelectSystem* Instance();
  // The pilot the player has selected in the shop, as the saved record holds it; none before any
  // selection.
  static CharacterTypeEnum SelectedPlayerCharacter();

  // Shows that character on this seat: exactly the figures of that character are active.
  void Select(CharacterTypeEnum characterType);
  // This seat belongs to the player's body on the grid or in the fight (not a display copy).
  bool SeatsPlayer() const;

  void Start() override;
};
