// The enemy panels of the build and fight screens: the enemy pilot's icon, one per character and
// the bonus box of a bonus level, of which the enemy's pilot changer shows one.
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/UiKit.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/SceneComposer.hpp"
#include "opponents/EnemyCharacterChanger.hpp"
#include "opponents/PilotLooks.hpp"
#include "screens/EnemyIcons.hpp"
#include "screens/ScreenStyle.hpp"
#include "screens/UIManager.hpp"

namespace Vornik::QV::Screens {

namespace {

namespace ui = eng::ui;
namespace kit = eng::ui::kit;
using eng::Color;
using eng::Vector2;

constexpr float kIconSize = 150;

// Scales the three colour channels and sets alpha to 1, whatever the alpha of c; 0.8 gives a
// slightly darker tone of the suit, so ears stand out from the disc behind them.
Color Shade(Color c, float f) { return Color(c.r * f, c.g * f, c.b * f, 1); }
constexpr Vector2 kBuildPanelAt{420, 880};   // under the opponent's name
constexpr Vector2 kFightPanelAt{430, 690};   // under the reload button, clear of the thorn timers

// Draws one pilot from flat shapes in order: a disc in the suit's colour, the face, two eyes, then
// the headgear. Every part is a child of the disc, so switching the disc on or off shows or hides
// the whole icon.
void PilotIcon(eng::Transform* holder, const PilotLooks::Look& look) {
  ui::Image* disc = kit::Panel(holder, std::string("Icon ") + look.name, Vector2::zero(), Vector2(kIconSize, kIconSize),
                               look.suit, kit::DiscSprite(128));
  // No part of an icon takes rays, so it never catches a press meant for something else.
  disc->raycastTarget = false;
  eng::Transform* t = disc->transform();
  // The offsets and sizes below are written for an icon 150 wide. At the present size s is 1; at
  // 300 it would be 2 and the face 156 across.
  const float s = kIconSize / 150;
  kit::Panel(t, "Face", Vector2(0, -8 * s), Vector2(78 * s, 78 * s), look.skin, kit::DiscSprite(96))->raycastTarget = false;
  for (float x : {-14.0f, 14.0f})
    kit::Panel(t, "Eye", Vector2(x * s, -2 * s), Vector2(10 * s, 12 * s), Color(0.05f, 0.05f, 0.06f, 1), kit::DiscSprite(16))
        ->raycastTarget = false;
  using H = PilotLooks::Headgear;
  const Color a = look.accent;
  // Takes its place and size in the same 150-wide measure and scales them itself, so callers must
  // not multiply by s. The flag picks a disc or a rounded rectangle.
  auto mark = [&](const char* name, Vector2 at, Vector2 size, Color c, bool round) {
    kit::Panel(t, name, at * s, size * s, c, round ? kit::DiscSprite(64) : kit::RoundedSprite(8, 0, 1))->raycastTarget =
        false;
  };
  // Most marks wear the look's accent; the cat ears and the elf hat are a darker suit colour
  // instead, and both hats with a fixed colour use the accent for the beard or nose. A headgear
  // without a case here leaves the head bare.
  switch (look.headgear) {
    case H::Helmet: mark("Helmet", Vector2(0, 30), Vector2(96, 40), a, false); break;
    case H::CatEars:
      mark("Ear", Vector2(-30, 38), Vector2(26, 30), Shade(look.suit, 0.8f), false);
      mark("Ear", Vector2(30, 38), Vector2(26, 30), Shade(look.suit, 0.8f), false);
      break;
    case H::Flower: mark("Flower", Vector2(28, 34), Vector2(44, 44), a, true); break;
    case H::SantaHat:
      mark("Hat", Vector2(0, 36), Vector2(80, 34), Color(0.84f, 0.1f, 0.12f, 1), false);
      mark("Beard", Vector2(0, -38), Vector2(70, 34), a, true);
      break;
    case H::Bib: mark("Number", Vector2(0, -56), Vector2(54, 26), a, false); break;
    // At 80 across, the mask hides the eyes and nearly all of the 78-wide face drawn before it;
    // the white sign has to come after it to be seen.
    case H::Mask: mark("Mask", Vector2(0, -6), Vector2(80, 80), a, true); mark("Sign", Vector2(0, -6), Vector2(30, 30), Color::white(), true); break;
    case H::Antlers:
      mark("Antler", Vector2(-36, 44), Vector2(12, 40), a, false);
      mark("Antler", Vector2(36, 44), Vector2(12, 40), a, false);
      break;
    case H::ElfHat: mark("Hat", Vector2(0, 38), Vector2(60, 40), Shade(look.suit, 0.75f), false); break;
    case H::TopHat:
      mark("Hat", Vector2(0, 44), Vector2(50, 40), Color(0.05f, 0.05f, 0.06f, 1), false);
      mark("Nose", Vector2(10, -10), Vector2(22, 10), a, false);
      break;
  }
}

// Built like a pilot's icon, with everything under one root object, so it can be shown and hidden
// in the same way.
void BonusBoxIcon(eng::Transform* holder) {
  ui::Image* box = kit::Panel(holder, "Icon BonusBox", Vector2::zero(), Vector2(kIconSize * 0.85f, kIconSize * 0.85f),
                              Style::kGold, kit::RoundedSprite(20, 4, 0.6f));
  box->raycastTarget = false;
  // Two strips of the box's full length, 127.5, cross at its middle like a ribbon.
  kit::Panel(box->transform(), "Band", Vector2::zero(), Vector2(kIconSize * 0.85f, 20), Color(0.85f, 0.35f, 0.1f, 1), nullptr)
      ->raycastTarget = false;
  kit::Panel(box->transform(), "Band", Vector2::zero(), Vector2(20, kIconSize * 0.85f), Color(0.85f, 0.35f, 0.1f, 1), nullptr)
      ->raycastTarget = false;
}

// Returns the holder, not the panel: the icons are the holder's direct children, while the panel
// has only the holder. The panel is 170 wide around a holder of 150, which leaves a margin of 10
// on each side.
eng::Object* MakePanel(eng::Object& screen, Vector2 at) {
  ui::Image* panel = kit::Panel(&screen.transform(), EnemyIcons::kPanelName, at, Vector2(kIconSize + 20, kIconSize + 20),
                                Color(0.05f, 0.07f, 0.13f, 0.85f), kit::RoundedSprite(40, 4, 0.5f));
  panel->raycastTarget = false;
  ui::RectTransform* holder = kit::Rect(panel->transform(), EnemyIcons::kHolderName, Vector2::zero(),
                                        Vector2(kIconSize, kIconSize));
  EnemyIcons::Fill(holder->transform());
  return holder->gameObject();
}

void BuildGameScene(eng::World& world) {
  UIManager* screens = Style::ScreenManager(world, "the enemy panels");
  auto* pilots = world.FindObjectOfType<EnemyCharacterChanger>(true);
  if (!screens || !pilots) {
    eng::Log::Warning("VORN| No screens or enemy pilot changer in the scene; the enemy's icon is not shown");
    return;
  }
  // Each screen is optional and adds its own holder to the changer's list, so the list can gain
  // none, one or two entries.
  if (eng::Object* build = screens->mainBuildingMenu.Get()) pilots->characters.emplace_back(MakePanel(*build, kBuildPanelAt));
  if (eng::Object* fight = screens->gameMenu.Get()) pilots->characters.emplace_back(MakePanel(*fight, kFightPanelAt));
}

}  // namespace

namespace EnemyIcons {

// The children follow the order of PilotLooks::All(), with the box behind them: after nine pilots
// it is child 9, counted from 0. Reordering the looks reorders the icons.
void Fill(eng::Transform* holder) {
  for (const PilotLooks::Look& look : PilotLooks::All()) PilotIcon(holder, look);
  BonusBoxIcon(holder);
  // Hides every child of the holder, so a holder should be given over to these icons alone.
  for (eng::Transform* icon : holder->children()) icon->gameObject()->SetActive(false);
}

}  // namespace EnemyIcons

void AddEnemyIconsBuilders() { SceneComposer::Add(kGameSceneName, 628, "enemy icons", BuildGameScene); }

}  // namespace Vornik::QV::Screens
