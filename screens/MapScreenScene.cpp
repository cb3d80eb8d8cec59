// The chapter map screen of the "Game" scene: the chapter's ten levels as nodes along a winding
// path from the bottom up, the bonus and boss levels tagged, the current level marked, and the
// Next button that starts the level.
#include <string>

#include "engine/core/World.hpp"
#include "foundation/GameManager.hpp"
#include "foundation/GameSetup.hpp"
#include "foundation/SceneComposer.hpp"
#include "screens/MapScreenView.hpp"
#include "screens/ScreenStyle.hpp"
#include "screens/UIManager.hpp"

namespace Vornik::QV::Screens {

namespace {

namespace ui = eng::ui;
namespace kit = eng::ui::kit;
using eng::Color;
using eng::Vector2;

constexpr int kSortingOrder = 3;
constexpr Vector2 kNextButtonAt{0, -820};  // the play scripts tap it here
constexpr float kFirstNodeY = -600;
constexpr float kNodeStep = 140;
// Across the screen the path winds right, left and right again as it climbs.
constexpr float kNodeX[ChapterData::kLevelCount] = {0, 240, 320, 120, -170, -320, -190, 60, 280, 40};
constexpr float kNodeSize = 130;
constexpr int kDotsBetweenNodes = 3;

Vector2 NodeAt(int slot) { return {kNodeX[slot], kFirstNodeY + static_cast<float>(slot) * kNodeStep}; }

void MakePath(eng::Transform* map) {
  for (int slot = 0; slot + 1 < ChapterData::kLevelCount; ++slot)
    for (int d = 1; d <= kDotsBetweenNodes; ++d) {
      const float t = static_cast<float>(d) / (kDotsBetweenNodes + 1);
      const Vector2 at = NodeAt(slot) + (NodeAt(slot + 1) - NodeAt(slot)) * t;
      ui::Image* dot = kit::Panel(map, "Dot " + std::to_string(slot + 1) + "." + std::to_string(d), at, Vector2(26, 26),
                                  Color(1, 1, 1, 0.35f), kit::DiscSprite(32));
      dot->raycastTarget = false;
    }
}

// A node's tag under it: what kind of level it is.
void Tag(eng::Transform* node, const std::string& text, Color color) {
  ui::Image* tag = kit::Panel(node, "Tag", Vector2(0, -88), Vector2(170, 56), color, kit::RoundedSprite(26, 0, 1));
  tag->raycastTarget = false;
  ui::Text* label = kit::Label(tag->transform(), "Label", Vector2(0, 1), Vector2(170, 56), text, 40);
  label->bold = true;
  label->font = "DejaVuSansCondensed";
}

void MakeNodes(eng::Transform* map, MapScreenView& view) {
  // A halo behind the current level's node: made first, so every node draws over it.
  ui::Image* halo = kit::Panel(map, "Current Marker", Vector2::zero(), Vector2(kNodeSize, kNodeSize) * 1.6f,
                               Color(1, 0.62f, 0.15f, 0.85f), kit::DiscSprite(128));
  halo->raycastTarget = false;
  halo->gameObject()->SetActive(false);
  view.currentMarker = halo->gameObject();
  for (int slot = 0; slot < ChapterData::kLevelCount; ++slot) {
    const bool boss = slot == MapScreenView::kBossSlot;
    const float size = boss ? kNodeSize * 1.25f : kNodeSize;
    ui::Image* rim = kit::Panel(map, "Level " + std::to_string(slot + 1), NodeAt(slot), Vector2(size, size) * 1.12f,
                                Color(0.03f, 0.04f, 0.08f, 0.9f), kit::DiscSprite(128));
    rim->raycastTarget = false;
    ui::Image* face = kit::Panel(rim->transform(), "Face", Vector2::zero(), Vector2(size, size), Color::white(),
                                 kit::DiscSprite(128));
    face->raycastTarget = false;
    ui::Text* number = kit::Label(face->transform(), "Number", Vector2(0, 2), Vector2(size, size), "", boss ? 60 : 52);
    number->bold = true;
    if (boss) Tag(rim->transform(), "BOSS", Color(0.55f, 0.1f, 0.1f, 1));
    if (slot == MapScreenView::kBonusSlot) Tag(rim->transform(), "BONUS", Color(0.36f, 0.16f, 0.6f, 1));
    view.nodes[static_cast<size_t>(slot)] = {face, number};
  }
}

void BuildGameScene(eng::World& world) {
  UIManager* screens = Style::ScreenManager(world, "the map screen");
  if (!screens) return;
  ui::Canvas* canvas = Style::HiddenScreen(world, "Map Screen", kSortingOrder);
  Style::Backdrop(canvas->transform(), Color(0.09f, 0.2f, 0.3f, 1));
  eng::Transform* root = canvas->transform();
  // Land under the path, for a map rather than a list.
  for (int i = 0; i < 3; ++i) {
    ui::Image* hill = kit::Panel(root, "Hill " + std::to_string(i + 1), Vector2(-360.0f + 360 * i, -300.0f + 520 * i),
                                 Vector2(760, 520), Color(0.14f, 0.32f, 0.3f, 1), kit::DiscSprite(128));
    hill->raycastTarget = false;
  }
  auto* view = canvas->gameObject()->AddComponent<MapScreenView>();
  view->title = Style::Title(root, "Title", Vector2(0, 930), "CHAPTER 1", 96);
  view->subtitle = Style::Body(root, "Subtitle", Vector2(0, 835), Vector2(900, 70), "LEVELS 1 - 10", 48);
  view->subtitle->bold = true;
  MakePath(root);
  MakeNodes(root, *view);

  ui::Button* next = Style::Button(root, "Next Button", kNextButtonAt, Style::kWideButtonSize, "NEXT \u25B6",
                                   Style::kOrange, 64);
  Style::OnClick(*next, Style::Reload(&UIManager::MapMenu_NextButton_SendAnalytic, &GameManager::NextBTNClicked));
  screens->mapMenu = canvas->gameObject();
}

}  // namespace

void AddMapScreenBuilders() { SceneComposer::Add(kGameSceneName, 625, "map screen", BuildGameScene); }

}  // namespace Vornik::QV::Screens
