// Canvases, their scaler and groups, and the interface's frame module: layout, drawing and the
// walk over each canvas tree that both drawing and touches use.
#include "engine/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/World.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Layout.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiTree.hpp"

namespace eng::ui {

namespace {

unsigned long long g_canvasStamp = 0;

// Holds disabled canvases and those of other Worlds too; RootCanvases filters them.
std::vector<Handle<Canvas>>& Canvases() {
  static std::vector<Handle<Canvas>> list;
  return list;
}

// Alpha is passed by value, so a group affects its own object and descendants but not siblings. A
// group of 0.5 under another of 0.5 paints at 0.25, or at 0.5 if it ignores its parents.
void PaintObject(Object* o, Overlay& overlay, float alpha) {
  if (!o->activeInHierarchy()) return;
  for (auto& c : o->components()) {
    if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->enabled())
      alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
  }
  // Pushed before the object's own graphics, so the mask clips those too. The flag pairs each
  // PopClip with a push, as a mask without a RectTransform pushes nothing.
  bool clipped = false;
  if (auto* mask = o->GetComponent<RectMask2D>(); mask && mask->enabled())
    if (auto* r = o->GetComponent<RectTransform>()) {
      overlay.PushClip(r->WorldRect());
      clipped = true;
    }
  for (auto& c : o->components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled() && !g->IsDestroying()) g->Paint(overlay, alpha);
  for (Transform* child : o->transform().children()) PaintObject(child->gameObject(), overlay, alpha);
  if (clipped) overlay.PopClip();
}

// Works from the parent down: whatever a layout group sets on its children is in place before the
// walk reaches them.
void LayOut(Object* o) {
  if (!o->activeInHierarchy()) return;
  if (auto* r = o->GetComponent<RectTransform>()) r->Sync();
  for (auto& c : o->components())
    if (auto* l = dynamic_cast<LayoutGroup*>(c.get()); l && l->enabled()) l->ApplyLayout();
  for (Transform* child : o->transform().children()) LayOut(child->gameObject());
}

void LayOutAll() {
  for (Canvas* c : Canvas::RootCanvases()) c->UpdateLayout();
}

void PaintAll(Overlay& overlay) {
  for (Canvas* c : Canvas::RootCanvases()) {
    // Laid out once more right before painting, so changes made after the LateUpdate layout are
    // drawn in this frame.
    c->UpdateLayout();
    PaintObject(c->gameObject(), overlay, 1);
  }
}

// Touches after input, layout again after LateUpdate (the game moves widgets in Update and
// LateUpdate), drawing when the render system paints its overlay.
class UiModule : public FrameModule {
 public:
  void OnInput() override {
    // Touches hit the widgets where they stand now; with none to hand out, LateUpdate lays out.
    if (EventSystem::TouchesLookAtWidgets()) LayOutAll();
    EventSystem::ProcessTouches();
  }
  void OnLateUpdate() override { LayOutAll(); }
};

UiModule& Module() {
  static UiModule m;
  return m;
}

void HookWorld(World& world) {
  world.AddModule(&Module());
  // The module goes to each World, but the paint event is shared by all of them. Without this flag
  // every enabled canvas would add a listener, and the whole interface would be painted several
  // times a frame.
  static bool painting = false;
  if (!painting) {
    painting = true;
    RenderSystem::onPaintOverlay().AddPersistentListener([](Overlay& o) { PaintAll(o); });
  }
}

}  // namespace

// Walks in the same order as PaintObject, so the last entry in out is the one drawn on top. State
// and clip are passed by value and narrow only for the subtree.
void CollectTouchables(Object* o, GroupState state, bool clipped, Rect clip, std::vector<Touchable>& out) {
  if (!o->activeInHierarchy()) return;
  for (auto& c : o->components()) {
    auto* g = dynamic_cast<CanvasGroup*>(c.get());
    if (!g || !g->enabled()) continue;
    // Reset before this group's own switches are applied, so it drops what the parents said but
    // still obeys itself.
    if (g->ignoreParentGroups) state = GroupState{};
    state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
    state.interactable = state.interactable && g->interactable;
  }
  if (auto* mask = o->GetComponent<RectMask2D>(); mask && mask->enabled())
    if (auto* r = o->GetComponent<RectTransform>()) {
      const Rect m = r->WorldRect();
      if (clipped) {
        const float x0 = std::max(clip.xMin(), m.xMin()), y0 = std::max(clip.yMin(), m.yMin());
        // The outer max keeps masks that do not overlap from giving a negative size: 0..100 cut
        // with 150..200 becomes 150..150, which is empty.
        clip = Rect::MinMaxRect(x0, y0, std::max(x0, std::min(clip.xMax(), m.xMax())),
                                std::max(y0, std::min(clip.yMax(), m.yMax())));
      } else {
        clip = m;
        clipped = true;
      }
    }
  // A blocked object adds nothing, but its children are still visited, since a group below may
  // ignore its parents and take touches again.
  if (state.blocksRaycasts)
    for (auto& c : o->components())
      if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled() && g->raycastTarget && !g->IsDestroying())
        out.push_back({Handle<Graphic>(g), clipped, clip});
  for (Transform* child : o->transform().children()) CollectTouchables(child->gameObject(), state, clipped, clip, out);
}

// ---------------------------------------------------------------- canvas

Canvas::Canvas() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

void Canvas::OnEnable() {
  // Renewed at each enable, so a canvas switched off and on moves above others of equal
  // sortingOrder.
  enabledStamp_ = ++g_canvasStamp;
  RectOf(gameObject());
  HookWorld(gameObject()->world());
  auto& list = Canvases();
  std::erase_if(list, [](const Handle<Canvas>& h) { return !h; });
  if (std::none_of(list.begin(), list.end(), [this](const Handle<Canvas>& h) { return h.Get() == this; }))
    list.emplace_back(this);
}

// An enabled scaler wins over SetScaleFactor. A set factor of 0 or less reads as 1, which matters
// because UpdateLayout divides by the result.
float Canvas::scaleFactor() const {
  if (const auto* s = GetComponent<CanvasScaler>(); s && s->enabled())
    return s->ComputeScaleFactor(Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())));
  return scaleFactor_ > 0 ? scaleFactor_ : 1.0f;
}

bool Canvas::isRootCanvas() const {
  const Transform* p = transform()->parent();
  // Starts at the parent so the canvas does not find itself.
  return !p || !p->gameObject()->GetComponentInParent<Canvas>(true);
}

// Climbs all the way up and keeps the last canvas found, which is the topmost, whether enabled or
// not.
Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (Transform* p = transform()->parent(); p; p = p->parent())
    if (auto* c = p->gameObject()->GetComponent<Canvas>()) root = c;
  return root;
}

Rect Canvas::pixelRect() const {
  return Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

// On a 540 x 1170 screen at factor 0.5, the root stands at (270, 585) with size 1080 x 2340, so
// its scaled rectangle covers the screen exactly. The setters for transform and size run only on a
// difference. A nested canvas keeps its place and just lays out its subtree.
void Canvas::UpdateLayout() {
  if (isRootCanvas()) {
    const float s = scaleFactor();
    const Rect screen = pixelRect();
    Transform* t = transform();
    RectTransform* r = RectOf(gameObject());
    const Vector3 centre(screen.width / 2, screen.height / 2, 0);
    if (t->position() != centre) t->SetPosition(centre);
    if (t->rotation() != Quaternion::identity()) t->SetRotation(Quaternion::identity());
    if (t->localScale() != Vector3(s, s, 1)) t->SetLocalScale(Vector3(s, s, 1));
    // With both anchors on one point, sizeDelta is the full size and owes nothing to a parent.
    r->SetAnchors(Vector2::zero(), Vector2::zero());
    r->SetPivot(Vector2(0.5f, 0.5f));
    const Vector2 size(screen.width / s, screen.height / s);
    if (r->sizeDelta() != size) r->SetSizeDelta(size);
  }
  LayOut(gameObject());
}

// Builds a new list on each call, and an empty one without a World. The pointers are plain, so use
// them at once rather than keep them.
std::vector<Canvas*> Canvas::RootCanvases() {
  World* world = World::CurrentOrNull();
  std::vector<Canvas*> out;
  if (!world) return out;
  for (auto& h : Canvases()) {
    Canvas* c = h.Get();
    if (c && c->isActiveAndEnabled() && &c->gameObject()->world() == world && c->isRootCanvas()) out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->enabledStamp_ < b->enabledStamp_;
  });
  return out;
}

// ---------------------------------------------------------------- scaler, groups, masks

CanvasScaler::CanvasScaler() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  // The logarithms below need positive ratios; a screen or reference without size gives 1.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  const float w = std::log2(screen.x / referenceResolution.x);
  const float h = std::log2(screen.y / referenceResolution.y);
  // A 2160 x 2340 screen against 1080 x 2340 gives logs 1 and 0. Matching at 0.5 takes 0.5, so the
  // factor is about 1.41; at 0 it is 2 and at 1 it is 1.
  return std::exp2(Mathf::Lerp(w, h, matchWidthOrHeight));
}

CanvasGroup::CanvasGroup() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }
RectMask2D::RectMask2D() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

// Climbs from the object, its own groups included, up to the root, so it needs no tree walk from
// the canvas. A null object gives the defaults.
GroupState GroupStateOf(const Object* object) {
  GroupState s;
  for (const Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
    bool stop = false;
    for (auto& c : t->gameObject()->components()) {
      auto* g = dynamic_cast<CanvasGroup*>(c.get());
      if (!g || !g->enabled()) continue;
      s.alpha *= g->alpha;
      s.interactable = s.interactable && g->interactable;
      s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
      // Only noted here, so the remaining groups on this object still count; the climb ends after
      // them, leaving out the parents.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) break;
  }
  return s;
}

}  // namespace eng::ui
