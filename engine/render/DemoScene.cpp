/*
 * Builds a fixed scene that exercises meshes, a line, a sprite, overlay text and two cameras. The
 * perspective camera fills the screen and skips kFlatLayer; the orthographic one draws only that
 * layer, in a band along the bottom. BuildDrawingTestScene puts everything into the given world
 * and returns pointers to the cameras, the line and the red quad. Overlay labels draw themselves
 * from the overlay paint event while they are enabled.
 */
#include "engine/render/DemoScene.hpp"

#include "engine/render/Light.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Screen.hpp"

namespace eng {

OverlayLabel::OverlayLabel(std::string t, TextStyle s, Rect a) : text(std::move(t)), style(std::move(s)), area(a) {
  wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false;
}

void OverlayLabel::OnEnable() {
  // The lambda holds a bare this, so the listener must be removed before the label goes away;
  // registering under this lets OnDisable do so. Text, style and area are read at each paint, so
  // later changes to them show up.
  RenderSystem::onPaintOverlay().AddListener(this, [this](Overlay& o) { lastCount_ = o.DrawText(text, style, area).characterCount; });
}

void OverlayLabel::OnDisable() { RenderSystem::onPaintOverlay().RemoveListeners(this); }

namespace {

// Returns the renderer so that callers can adjust it further, as the ground does with its shadows
// and flat() does through its object's layer.
MeshRenderer* Shape(World& world, const char* name, const std::shared_ptr<Mesh>& mesh, Vector3 pos, Vector3 euler,
                    Vector3 scale, std::shared_ptr<Material> mat) {
  Object* o = world.CreateObject(name);
  o->transform().SetPosition(pos);
  o->transform().SetEulerAngles(euler);
  o->transform().SetLocalScale(scale);
  return o->AddComponent<MeshRenderer>(mesh, std::move(mat));
}

std::shared_ptr<Texture2D> Checker() {
  auto t = std::make_shared<Texture2D>(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      t->SetPixel(x, y, ((x + y) & 1) ? Color(1, 1, 1, 1) : Color(0.1f, 0.6f, 0.3f, 1));
  t->SetFilterMode(FilterMode::Point);
  t->name = "Checker";
  t->Apply();
  return t;
}

}  // namespace

DrawingTestScene BuildDrawingTestScene(World& world) {
  DrawingTestScene s;
  RenderSettings::SetAmbientLight(Color(0.35f, 0.37f, 0.42f, 1));

  Object* camObj = world.CreateObject("Main Camera");
  // Camera::main() searches for this tag; the orthographic camera goes without it, so it is never
  // picked as the main one.
  camObj->SetTag("MainCamera");
  camObj->transform().SetPosition(Vector3(0, 5, -14));
  camObj->transform().LookAt(Vector3(0, 2.2f, 0));
  Camera* persp = camObj->AddComponent<Camera>();
  persp->fieldOfView = 60;
  persp->clearFlags = CameraClearFlags::SolidColor;
  persp->backgroundColor = Color(0.45f, 0.66f, 0.88f, 1);
  // Clears one bit and leaves the rest set: for a layer 3, 1 << 3 is 8 and ~8 admits every layer
  // but 3.
  persp->cullingMask = ~(1 << DrawingTestScene::kFlatLayer);
  s.perspective = persp;

  Object* sunObj = world.CreateObject("Sun");
  sunObj->transform().SetEulerAngles(Vector3(50, -30, 0));
  Light* sun = sunObj->AddComponent<Light>();
  sun->shadows = LightShadows::Soft;

  auto lit = [](const char* n, Color c) { return Material::Create("Standard", n, c); };
  // For a unit box, a centre at -0.25 and a height of 0.5 put the top face at y = 0, the level the
  // red and blue boxes stand on.
  Shape(world, "Ground", Mesh::Primitive(PrimitiveType::Box), Vector3(0, -0.25f, 1), Vector3::zero(), Vector3(9, 0.5f, 7),
        lit("Ground", Color(0.55f, 0.5f, 0.42f)))->shadowCastingMode = ShadowCastingMode::Off;
  Shape(world, "Red Box", Mesh::Primitive(PrimitiveType::Box), Vector3(-2.3f, 0.6f, 0.2f), Vector3(0, 25, 0), Vector3(1.2f, 1.2f, 1.2f),
        lit("Red", Color(0.85f, 0.15f, 0.12f)));
  Shape(world, "Blue Bevelled Box", Mesh::Primitive(PrimitiveType::BevelledBox), Vector3(0, 0.9f, 1), Vector3(0, -20, 0),
        Vector3(1.8f, 1.8f, 1.8f), lit("Blue", Color(0.15f, 0.35f, 0.9f)));
  Shape(world, "Green Cylinder", Mesh::Primitive(PrimitiveType::Cylinder), Vector3(2.3f, 0.9f, 0.6f), Vector3::zero(), Vector3(1.1f, 0.9f, 1.1f),
        lit("Green", Color(0.2f, 0.75f, 0.3f)));
  // A quarter turn about x lays the cylinder's axis along z, so it stands on its rim like a wheel.
  Shape(world, "Yellow Wheel", Mesh::Primitive(PrimitiveType::Cylinder), Vector3(-1.1f, 0.5f, -2), Vector3(90, 0, 0),
        Vector3(1, 0.25f, 1), lit("Yellow", Color(0.95f, 0.8f, 0.1f)));
  Shape(world, "Orange Wedge", Mesh::Primitive(PrimitiveType::Wedge), Vector3(1.3f, 0.5f, -2), Vector3::zero(), Vector3::one(),
        lit("Orange", Color(1, 0.5f, 0.1f)));
  // With unit-sized meshes the sphere's lowest point is 2.4 - 0.6 = 1.8, exactly the top of the
  // blue box at 0.9 + 0.9.
  Shape(world, "White Sphere", Mesh::Primitive(PrimitiveType::Sphere), Vector3(0, 2.4f, 1), Vector3::zero(), Vector3(1.2f, 1.2f, 1.2f),
        lit("White", Color(0.95f, 0.95f, 0.95f)));

  Object* lineObj = world.CreateObject("Gradient Line");
  LineRenderer* line = lineObj->AddComponent<LineRenderer>();
  std::vector<Vector3> pts;
  // Both ends are included, giving 25 points from x = -3.2 to 3.2; i = 12 falls at x = 0, where
  // the sine is zero and y is 5.2.
  for (int i = 0; i <= 24; ++i) {
    const float x = -3.2f + 6.4f * static_cast<float>(i) / 24;
    pts.push_back(Vector3(x, 5.2f + 0.6f * std::sin(x * 1.8f), 1.5f));
  }
  line->SetPositions(pts);
  line->SetWidth(0.35f, 0.12f);
  Gradient g;
  // Colour and alpha change at different times: yellow peaks halfway, while alpha stays 1 until
  // 0.7 and then falls to 0.2, passing 0.6 at 0.85.
  g.SetKeys({{Color(1, 0.1f, 0.1f), 0}, {Color(1, 0.9f, 0.1f), 0.5f}, {Color(0.1f, 0.3f, 1), 1}}, {{1, 0}, {1, 0.7f}, {0.2f, 1}});
  line->colorGradient = g;
  s.line = line;

  Object* spriteObj = world.CreateObject("Checker Sprite");
  spriteObj->transform().SetPosition(Vector3(0, 7.6f, 1.5f));
  spriteObj->AddComponent<SpriteRenderer>(Sprite::Create(Checker(), 8));

  // The orthographic view in the bottom band, over shapes kept on their own layer.
  Object* orthoObj = world.CreateObject("Ortho Camera");
  // The flat shapes sit around x = 100 at z = 0, so this camera has them 10 units ahead, between
  // its default clip planes.
  orthoObj->transform().SetPosition(Vector3(100, 0, -10));
  Camera* ortho = orthoObj->AddComponent<Camera>();
  ortho->orthographic = true;
  ortho->orthographicSize = 3;
  // On a 1600 by 900 screen the band is 1600 by 270, an aspect of about 5.93, so the view reaches
  // about 17.8 units to each side and easily holds the shapes 3 units off centre.
  ortho->rect = Rect(0, 0, 1, 0.3f);
  // Above the perspective camera's default depth of 0, so the band is drawn second; the other way
  // round, the full-screen clear would wipe it.
  ortho->depth = 1;
  ortho->clearFlags = CameraClearFlags::SolidColor;
  ortho->backgroundColor = DrawingTestScene::kOrthoBackground;
  ortho->cullingMask = 1 << DrawingTestScene::kFlatLayer;
  s.orthographic = ortho;
  // The layer set here is what moves a shape from the perspective view to the orthographic one;
  // without it the shape would miss this camera's mask.
  auto flat = [&](const char* n, const std::shared_ptr<Mesh>& mesh, Vector3 pos, Vector3 euler, Vector3 scale, Color c) {
    MeshRenderer* r = Shape(world, n, mesh, pos, euler, scale, Material::Create("Unlit/Color", n, c));
    r->gameObject()->SetLayer(DrawingTestScene::kFlatLayer);
    return r;
  };
  // Straight ahead of the orthographic camera, so its centre lands in the middle of the band, at
  // pixel (800, 135) on a 1600 by 900 screen.
  s.flatRed = flat("Flat Red", Mesh::Primitive(PrimitiveType::Quad), Vector3(100, 0, 0), Vector3::zero(), Vector3(1.5f, 1.5f, 1),
                   Color(1, 0, 0));
  flat("Flat Box", Mesh::Primitive(PrimitiveType::Box), Vector3(97, 0, 0), Vector3(0, 0, 20), Vector3(1.5f, 1.5f, 1.5f),
       Color(0.2f, 0.8f, 1));
  flat("Flat Cylinder", Mesh::Primitive(PrimitiveType::Cylinder), Vector3(103, 0, 0), Vector3(0, 0, 90), Vector3(1, 0.8f, 1),
       Color(1, 0.85f, 0.2f));

  TextStyle title;
  // Integer division: a height of 1080 gives 41, and the floor of 16 takes over below 416 pixels.
  title.fontSize = std::max(16, Screen::height() / 26);
  title.alignment = TextAlignment::UpperCenter;
  title.bold = true;
  const Rect safe = Screen::safeArea();
  Object* labelObj = world.CreateObject("Title");
  // y grows upwards. At size 41 the area starts 82 pixels below the top of the safe area and is
  // 65.6 high, leaving a gap of 16.4 above it.
  labelObj->AddComponent<OverlayLabel>("Quarvel <color=#FFD21F>drawing</color> test", title,
                                       Rect(safe.x, safe.yMax() - title.fontSize * 2.0f, safe.width, title.fontSize * 1.6f));
  TextStyle small;
  small.fontSize = std::max(12, Screen::height() / 48);
  small.alignment = TextAlignment::LowerCenter;
  small.color = Color(0.9f, 0.9f, 0.95f);
  // The 0.3 must match the height of the orthographic camera's rect, since it places the caption
  // just inside the band's top edge. At height 1080 that edge is at 324, the font size is 22, and
  // the area runs from 288.8 to 319.6.
  labelObj->AddComponent<OverlayLabel>("orthographic <color=#FF5050>camera</color>", small,
                                       Rect(safe.x, Screen::height() * 0.3f - small.fontSize * 1.6f, safe.width, small.fontSize * 1.4f));
  return s;
}

}  // namespace eng
