#pragma once
// The pilot shown in a body's seat. The first one made in the scene is the player's, through
// which the shop seats the bought pilot. For now it only remembers the character it was asked to
// show; the seat's figures come with the pilots.
#include "engine/core/Handle.hpp"
#include "foundation/Singleton.hpp"
#include "opponents/CharacterTypes.hpp"

class GameItem;

class CharacterSelectSystem : public Vornik::Singleton<CharacterSelectSystem> {
 public:
  CharacterSelectSystem() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  eng::Handle<GameItem> gameItem;
  CharacterTypeEnum shownCharacter = CharacterTypeEnum::soldier;

  void Select(CharacterTypeEnum characterType) { shownCharacter = characterType; }
};
