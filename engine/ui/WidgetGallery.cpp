/*
 * Builds a demonstration scene that shows the widgets, layouts, tweens, animator and particles
 * working together. BuildWidgetGallery makes the camera and a canvas, then calls one helper per
 * section, each of which lays its widgets out at fixed offsets from its panel's centre. Live
 * behaviour comes from lambdas that capture raw widget pointers, so those widgets must last as
 * long as the listeners and tweens that use them. The effects step comes last and also needs the
 * camera, because its particle fountain is a world object placed by viewport position.
 */
#include "engine/ui/WidgetGallery.hpp"

#include <string>

#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Joystick.hpp"
#include "engine/ui/Layout.hpp"
#include "engine/ui/Particles.hpp"
#include "engine/ui/Tween.hpp"
#include "engine/ui/UiKit.hpp"

namespace eng::ui {

namespace {

const Color kSection(0.16f, 0.18f, 0.24f, 0.92f);
const Color kCaption(0.75f, 0.8f, 0.9f, 1);

// A titled panel across the screen; returns the panel to put widgets in.
Transform* Section(Transform* canvas, const std::string& title, float y, float height) {
  // y is the panel's centre, so moving or resizing a section means checking its neighbours' half
  // heights. Images, at 875 and 330 high, spans 710 to 1040; Text, at 585 and 210 high, spans 480
  // to 690, which leaves a gap of 20.
  Image* panel = kit::Panel(canvas, title, Vector2(0, y), Vector2(1020, height), kSection, kit::RoundedSprite(28, 5, 0.55f));
  panel->raycastTarget = false;
  // The title's centre is 32 below the top edge. Its box is 480 wide around x = -250, so the text
  // starts at -490, 20 inside the panel's left edge at -510.
  kit::Label(panel->transform(), "Title", Vector2(-250, height / 2 - 32), Vector2(480, 50), title, 34,
             TextAlignment::MiddleLeft, kCaption);
  return panel->transform();
}

void Caption(Transform* parent, Vector2 at, const std::string& text) {
  kit::Label(parent, "Caption " + text, at, Vector2(200, 40), text, 26, TextAlignment::MiddleCenter, kCaption);
}

void Images(Transform* canvas) {
  Transform* s = Section(canvas, "Images", 875, 330);
  // One disc sprite serves both the simple image and the radial dial; each sets its own type and
  // tint on the image, leaving the sprite untouched.
  auto disc = kit::DiscSprite(128);
  Image* simple = kit::Panel(s, "Simple", Vector2(-400, -10), Vector2(150, 150), Color(1, 0.76f, 0.2f, 1), disc);
  simple->type = Image::Type::Simple;
  Caption(s, Vector2(-400, -120), "simple");

  Image* sliced = kit::Panel(s, "Sliced", Vector2(-200, -10), Vector2(170, 150), Color(0.45f, 0.85f, 0.55f, 1),
                             kit::RoundedSprite(30, 10, 0.45f));
  sliced->pixelsPerUnitMultiplier = 1;
  kit::Label(sliced->transform(), "Label", Vector2::zero(), Vector2(170, 150), "9-slice", 30);
  Caption(s, Vector2(-200, -120), "sliced");

  Image* back = kit::Panel(s, "Bar Back", Vector2(0, -10), Vector2(170, 44), Color(0.3f, 0.32f, 0.4f, 1), kit::RoundedSprite(10, 0, 1));
  back->raycastTarget = false;
  // The null sprite has to be passed outright, since leaving it out would bring in the default
  // rounded one. Panel then picks Simple, which the next line replaces with Filled; at 0.7, 119 of
  // the 170 units show.
  Image* bar = kit::Panel(back->transform(), "Bar", Vector2::zero(), Vector2(170, 44), Color(0.95f, 0.35f, 0.3f, 1), nullptr);
  bar->type = Image::Type::Filled;
  bar->fillMethod = Image::FillMethod::Horizontal;
  bar->fillAmount = 0.7f;
  Caption(s, Vector2(0, -120), "fill 70 %");

  Image* dial = kit::Panel(s, "Dial", Vector2(200, -10), Vector2(150, 150), Color(0.35f, 0.7f, 1, 1), disc);
  dial->type = Image::Type::Filled;
  dial->fillMethod = Image::FillMethod::Radial360;
  dial->fillAmount = 0.65f;
  Caption(s, Vector2(200, -120), "radial");

  RawImage* raw = CreateRect("Raw", s)->gameObject()->AddComponent<RawImage>();
  // 64 pixels over 8 cells makes each square 8 pixels wide.
  raw->texture = kit::CheckerTexture(64, 8, Color(0.9f, 0.9f, 0.95f, 1), Color(0.35f, 0.2f, 0.6f, 1));
  raw->rectTransform()->SetSizeDelta(Vector2(150, 150));
  raw->rectTransform()->SetAnchoredPosition(Vector2(400, -10));
  Caption(s, Vector2(400, -120), "raw image");
}

void Texts(Transform* canvas) {
  Transform* s = Section(canvas, "Text", 585, 210);
  kit::Label(s, "Rich", Vector2(0, 5), Vector2(960, 60),
             "Tags: <color=#FF5252>red</color>, <color=#69F0AE>green</color>, <color=#40C4FF>blue</color>, "
             "<b>bold</b> and <i>italic</i>",
             40);
  Text* reveal = kit::Label(s, "Reveal", Vector2(0, -60), Vector2(960, 50),
                            "<color=#FFD54A>Typewriter:</color> one letter at a time...", 36);
  // The tween reads its start through the getter, so this zero is what makes it count up from no
  // letters to characterCount().
  reveal->maxVisibleCharacters = 0;
  // Reveals the label over 1.5 s of real time, holds, and starts again.
  Tweens::To([reveal] { return reveal->maxVisibleCharacters; }, [reveal](int n) { reveal->maxVisibleCharacters = n; },
             reveal->characterCount(), 1.5f)
      .SetEase(Ease::Linear)
      .SetTarget(reveal)
      .SetLoops(-1)
      .SetUpdate(true);
}

void Controls(Transform* canvas) {
  Transform* s = Section(canvas, "Controls", 250, 420);
  Button* fight = kit::MakeButton(s, "Fight", Vector2(-250, 90), Vector2(360, 110), "FIGHT!", Color(0.95f, 0.45f, 0.15f, 1));
  Text* count = kit::Label(s, "Presses", Vector2(-250, 10), Vector2(360, 40), "pressed 0 times", 28,
                           TextAlignment::MiddleCenter, kCaption);
  // The count is shared with the listener, which goes on living after this function returns. It is
  // incremented before printing, so the first press shows 1.
  auto presses = std::make_shared<int>(0);
  fight->onClick.AddPersistentListener([count, presses] {
    count->text = "pressed " + std::to_string(++*presses) + " times";
  });
  // Yoyo plays every second cycle backwards, so the button swells for 0.6 s and shrinks for 0.6 s
  // without a jump.
  Tweens::Scale(fight->transform(), 1.06f, 0.6f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);

  kit::MakeToggle(s, "Sound", Vector2(250, 120), "Sound on", true);
  kit::MakeToggle(s, "Vibration", Vector2(250, 40), "Vibration", false);
  kit::MakeSlider(s, "Volume", Vector2(0, -70), Vector2(800, 30), 0.6f);
  InputField* field = kit::MakeInputField(s, "Level", Vector2(0, -160), Vector2(800, 80), "level number");
  // The content type is set before the starting text, which is itself a whole number.
  field->contentType = InputField::ContentType::IntegerNumber;
  field->SetTextWithoutNotify("1234");
}

void Scrolling(Transform* canvas) {
  Transform* s = Section(canvas, "Scroll views", -230, 500);
  // Each of the ten rows counts for 86, its height of 76 plus the spacing of 10, and 20 more is
  // added. The content is 880 high in a 400-high view, so 480 of it can be scrolled.
  ScrollRect* list = kit::MakeScrollView(s, "List", Vector2(-250, -25), Vector2(440, 400), Vector2(440, 10 * 86 + 20), false, true);
  list->movementType = ScrollRect::MovementType::Clamped;
  auto* v = list->content->gameObject()->AddComponent<VerticalLayoutGroup>();
  v->padding = {16, 16, 16, 16};
  v->spacing = 10;
  v->childControlWidth = true;
  // Rows keep their own height of 76 and are not stretched to share out spare space; only their
  // width is handed to the group.
  v->childForceExpandHeight = false;
  for (int i = 0; i < 10; ++i) {
    const float shade = i % 2 ? 0.32f : 0.26f;
    // The zero position is a placeholder, because the layout group arranges the rows in the order
    // they are added.
    Image* row = kit::Panel(list->content->transform(), "Row " + std::to_string(i), Vector2::zero(), Vector2(400, 76),
                            Color(shade, shade + 0.03f, shade + 0.1f, 1), kit::RoundedSprite(12, 0, 1));
    kit::Label(row->transform(), "Label", Vector2(-30, 0), Vector2(340, 76), "Row " + std::to_string(i + 1), 34,
               TextAlignment::MiddleLeft);
  }
  list->content->SetAnchoredPosition(Vector2(0, 130));  // scrolled a little, so the clip shows

  // The content is three times the view's width, 1320 against 440, so exactly one page fills the
  // view at a time.
  ScrollRect* pages = kit::MakeScrollView(s, "Pages", Vector2(250, 10), Vector2(440, 300), Vector2(3 * 440, 300), true, false);
  pages->movementType = ScrollRect::MovementType::Elastic;
  // With inertia off, a released drag does not coast on, which leaves the resting place to the
  // snap component added below.
  pages->inertia = false;
  auto* h = pages->content->gameObject()->AddComponent<HorizontalLayoutGroup>();
  h->childControlWidth = true;
  h->childControlHeight = true;
  const Color colours[3] = {Color(0.9f, 0.4f, 0.45f, 1), Color(0.35f, 0.75f, 0.5f, 1), Color(0.4f, 0.55f, 0.95f, 1)};
  for (int i = 0; i < 3; ++i) {
    // The layout group sizes this bare page rect, while the card inside keeps its own 380 by 250.
    // In a page of 440 by 300 that leaves margins of 30 at the sides and 25 above and below.
    RectTransform* page = CreateRect("Page " + std::to_string(i + 1), pages->content->transform());
    Image* card = kit::Panel(page->transform(), "Card", Vector2::zero(), Vector2(380, 250), colours[i], kit::RoundedSprite(24, 6, 0.7f));
    kit::Label(card->transform(), "Label", Vector2::zero(), Vector2(380, 250), "Page " + std::to_string(i + 1), 52);
  }
  auto* snap = pages->gameObject()->AddComponent<HorizontalScrollSnap>();
  for (int i = 0; i < 3; ++i) {
    // Dots go on the section, not the content, so they stay put while pages move. Their x values
    // of 210, 250 and 290 centre them under the view at 250.
    Image* dot = kit::Panel(s, "Dot " + std::to_string(i + 1), Vector2(210.0f + 40 * i, -175), Vector2(26, 26),
                            Color(1, 1, 1, 0.3f), kit::DiscSprite(32));
    Image* on = kit::Panel(dot->transform(), "On", Vector2::zero(), Vector2(26, 26), Color::white(), kit::DiscSprite(32));
    on->raycastTarget = false;
    Toggle* t = dot->gameObject()->AddComponent<Toggle>();
    t->graphic = on;
    // Added in page order, so the index of a dot matches the index of its page.
    snap->pagination.emplace_back(t);
  }
}

// A knob that follows drags on its pad, through a pointer-event trigger set up in code.
void DragPad(Transform* s) {
  Image* pad = kit::Panel(s, "Drag Pad", Vector2(0, 10), Vector2(300, 220), Color(0, 0, 0, 0.3f), kit::RoundedSprite(20, 3, 0.5f));
  Image* knob = kit::Panel(pad->transform(), "Knob", Vector2::zero(), Vector2(70, 70), Color(1, 0.85f, 0.3f, 1), kit::DiscSprite(64));
  // The knob ignores touches, so a finger that starts on it still begins the drag on the pad,
  // where the trigger sits.
  knob->raycastTarget = false;
  Text* hint = kit::Label(pad->transform(), "Hint", Vector2(0, -80), Vector2(300, 40), "drag me", 28, TextAlignment::MiddleCenter, kCaption);
  auto* trigger = pad->gameObject()->AddComponent<EventTrigger>();
  // The handlers keep raw pointers to the pad and its children, the knob and the hint. They are
  // held by a trigger on the pad itself, so all of them belong to the same subtree.
  RectTransform* knobRect = knob->rectTransform();
  RectTransform* padRect = pad->rectTransform();
  trigger->Add(EventTriggerType::BeginDrag, [hint](PointerEventData&) { hint->text = "dragging"; });
  trigger->Add(EventTriggerType::Drag, [knobRect, padRect](PointerEventData& e) {
    Vector2 local;
    // When the pointer cannot be mapped onto the pad, the knob stays where it last was.
    if (!padRect->WorldToLocal(e.position, local)) return;
    const eng::Rect r = padRect->rect();
    // 35 is half the knob's size of 70, so the whole knob stays inside the pad. With the pad's 300
    // by 220 rect centred on its pivot, x is held to -115..115 and y to -75..75: a drag to x = 140
    // stops at 115. Change this margin along with the knob's size.
    knobRect->SetAnchoredPosition(Vector2(Mathf::Clamp(local.x, r.xMin() + 35, r.xMax() - 35),
                                          Mathf::Clamp(local.y, r.yMin() + 35, r.yMax() - 35)));
  });
  trigger->Add(EventTriggerType::EndDrag, [hint](PointerEventData&) { hint->text = "drag me"; });
}

void Touch(Transform* canvas) {
  Transform* s = Section(canvas, "Touch and groups", -720, 440);
  // Joystick: the area takes the finger; the ring floats to it.
  Image* area = kit::Panel(s, "Joystick", Vector2(-330, 10), Vector2(300, 300), Color(0, 0, 0, 0.001f), nullptr);
  // The area is almost invisible at alpha 0.001 but remains the touch target, while the ring and
  // knob drawn over it are switched off for touches.
  Joystick* stick = area->gameObject()->AddComponent<Joystick>();
  Image* ring = kit::Panel(area->transform(), "Ring", Vector2::zero(), Vector2(220, 220), Color(1, 1, 1, 0.25f), kit::DiscSprite(128));
  ring->raycastTarget = false;
  Image* knob = kit::Panel(ring->transform(), "Knob", Vector2::zero(), Vector2(100, 100), Color(1, 1, 1, 0.85f), kit::DiscSprite(96));
  knob->raycastTarget = false;
  // The knob is a child of the ring, so moving the ring carries the knob along, and the knob's own
  // position is its offset from the ring's centre.
  stick->background = ring->rectTransform();
  stick->handle = knob->rectTransform();
  Text* value = kit::Label(s, "Joystick Value", Vector2(-330, -165), Vector2(300, 40), "x 0.00", 28, TextAlignment::MiddleCenter, kCaption);
  stick->onHorizontalChanged.AddPersistentListener([value](float x) {
    char buf[32];
    // Formats two decimals, where std::to_string would print six; the size argument keeps the
    // write inside the buffer.
    std::snprintf(buf, sizeof buf, "x %.2f", x);
    value->text = buf;
  });

  DragPad(s);

  // A faded group: everything in it at half alpha, and not touchable.
  Image* faded = kit::Panel(s, "Faded Group", Vector2(330, 40), Vector2(300, 170), Color(0.55f, 0.4f, 0.9f, 1), kit::RoundedSprite(20, 4, 0.6f));
  auto* group = faded->gameObject()->AddComponent<CanvasGroup>();
  group->alpha = 0.45f;
  group->interactable = false;
  // A child of the faded panel, so the group's alpha of 0.45 applies to the label as well as the
  // background.
  kit::Label(faded->transform(), "Label", Vector2::zero(), Vector2(300, 170), "CanvasGroup\nalpha 0.45", 32);

  // A row layout of chips.
  RectTransform* row = kit::Rect(s, "Chips", Vector2(330, -110), Vector2(320, 70));
  auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  h->spacing = 10;
  h->childControlWidth = true;
  h->childControlHeight = true;
  const char* names[3] = {"A", "B", "C"};
  for (const char* n : names) {
    // The group controls both width and height, so the position and size given here are only
    // starting values.
    Image* chip = kit::Panel(row->transform(), std::string("Chip ") + n, Vector2::zero(), Vector2(90, 70),
                             Color(0.2f, 0.6f, 0.65f, 1), kit::RoundedSprite(16, 0, 1));
    kit::Label(chip->transform(), "Label", Vector2::zero(), Vector2(90, 70), n, 34);
  }
  Caption(s, Vector2(330, -175), "layout row");
}

// A spinning badge driven by an animator, and a particle fountain seen through a gap in the
// interface at the bottom of the screen.
void Effects(World& world, Transform* canvas, Camera* camera) {
  Image* badge = kit::Panel(canvas, "Spinner", Vector2(-420, -1060), Vector2(110, 110), Color(1, 0.8f, 0.25f, 1),
                            kit::RoundedSprite(20, 6, 0.6f));
  badge->raycastTarget = false;
  auto clip = std::make_shared<AnimationClip>("Spin", 2.0f, true);
  // One full turn every two seconds. The last key, -360 degrees, is the same orientation as the
  // first, so the loop restarts without a visible jump.
  clip->AddTrack("", AnimatedProperty::LocalEulerAngles, {{0, Vector3(0, 0, 0)}, {2, Vector3(0, 0, -360)}});
  auto controller = std::make_shared<AnimatorController>();
  controller->name = "Spinner";
  controller->AddState("Spin", clip);
  badge->gameObject()->AddComponent<Animator>(controller);
  kit::Label(canvas, "Effects Caption", Vector2(200, -1060), Vector2(560, 60), "animator, tweens and particles", 30,
             TextAlignment::MiddleCenter, kCaption);

  Object* fx = world.CreateObject("Fountain");
  // Thirty per cent across the view, just above its bottom edge and 10 units ahead of the camera.
  // With the camera at z = -10 this lands on z = 0, so the camera must already be in position when
  // this runs.
  fx->transform().SetPosition(camera->ViewportToWorldPoint(Vector3(0.3f, 0.015f, 10)));
  fx->transform().SetEulerAngles(Vector3(-90, 0, 0));  // forward points up
  auto* ps = fx->AddComponent<ParticleSystem>();
  ps->main.startLifetime = 1.2f;
  ps->main.startSpeed = 2.2f;
  ps->main.startSize = 0.18f;
  ps->main.gravityModifier = 0.25f;
  // Particles are simulated in world space, so those already released would not follow the emitter
  // if it were moved.
  ps->main.simulationSpace = ParticleSystem::SimulationSpace::World;
  ps->main.startColor = Color(1, 0.9f, 0.5f, 1);
  ps->emission.rateOverTime = 60;
  ps->shape.angle = 18;
  ps->shape.radius = 0.05f;
  ps->colorOverLifetime.enabled = true;
  Gradient g;
  // The first list holds colours, the second alphas, each paired with a time from 0 to 1. Sparks
  // go from yellow to red while alpha falls from 1 to 0, so they fade out instead of vanishing at
  // the end of their life.
  g.SetKeys({{Color(1, 1, 0.6f, 1), 0}, {Color(1, 0.35f, 0.1f, 1), 1}}, {{1, 0}, {0, 1}});
  ps->colorOverLifetime.color = g;
  auto material = Material::Create("Particles/Additive", "Sparks");
  // If the material cannot be created, the fountain still plays, without the disc texture or this
  // material.
  if (material) {
    material->SetMainTexture(kit::DiscSprite(32)->texture());
    ps->SetSharedMaterial(material);
  }
  ps->Play(false);
  // At 60 particles a second, 0.8 s releases about 48, all still alive because each lasts 1.2 s.
  ps->Simulate(0.8f);  // already flowing in the first frame
}

}  // namespace

// Fills the given world and returns nothing; the objects it makes are reached through the world.
// The camera comes first because Effects converts a viewport point through it, and the canvas
// precedes the sections because each hangs its panel under the canvas root.
void BuildWidgetGallery(World& world) {
  Object* camObj = world.CreateObject("Main Camera");
  camObj->SetTag("MainCamera");
  camObj->transform().SetPosition(Vector3(0, 0, -10));
  Camera* camera = camObj->AddComponent<Camera>();
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = Color(0.07f, 0.08f, 0.12f, 1);

  // A match of 0.5 weighs width and height equally when the canvas is scaled to the screen.
  Canvas* canvas = kit::ScreenCanvas(world, "Gallery Canvas", 0, 0.5f);
  Transform* root = canvas->transform();
  kit::Label(root, "Heading", Vector2(0, 1100), Vector2(1000, 90),
             "<color=#FFD54A>Quarvel</color> widget <color=#40C4FF>gallery</color>", 64)
      ->bold = true;
  Images(root);
  Texts(root);
  Controls(root);
  Scrolling(root);
  Touch(root);
  // Takes the world as well as the canvas root: the badge goes under the canvas, the fountain
  // straight into the world.
  Effects(world, root, camera);
}

}  // namespace eng::ui
