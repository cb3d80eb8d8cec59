#include "screens/BannerArea.hpp"

#include "engine/render/Screen.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "screens/CameraAdaptiveOffset.hpp"
#include "services/LumaroAdManager.hpp"

namespace {

eng::Vector2 Scale2(const eng::ui::RectTransform& rect) {
  const eng::Vector3 s = rect.transform()->localScale();
  return eng::Vector2(s.x, s.y);
}

// Flat interface elements keep a depth scale of 1: a zero would leave no inverse of the transform,
// and a child moved in or out with its world pose kept could not be placed.
void SetScale2(eng::ui::RectTransform& rect, eng::Vector2 s) { rect.transform()->SetLocalScale(eng::Vector3(s.x, s.y, 1)); }

// After a move to a new parent with the world pose kept, the element's rectangle follows its new
// parent's size: this gives it back the world size it had.
void KeepWorldSize(eng::ui::RectTransform& rect, eng::Vector2 worldSize) {
  const eng::Vector3 lossy = rect.transform()->lossyScale();
  if (lossy.x != 0) rect.SetSizeWithCurrentAnchors(eng::ui::Axis::Horizontal, worldSize.x / lossy.x);
  if (lossy.y != 0) rect.SetSizeWithCurrentAnchors(eng::ui::Axis::Vertical, worldSize.y / lossy.y);
}

}  // namespace

BannerArea::Room BannerArea::CurrentRoom() {
  if (imposed_) return *imposed_;
  if (const LumaroAdManager* ads = LumaroAdManager::instance()) return {ads->BannerIsActive, ads->BannerHeight};
  return {};
}

float BannerArea::ScaleFor(int bannerHeight, int screenHeight) {
  if (screenHeight <= 0) return 1;
  return 1.0f - static_cast<float>(bannerHeight) / static_cast<float>(screenHeight);
}

void BannerArea::Start() {
  if (!CurrentRectTransform) CurrentRectTransform.Reset(GetComponent<eng::ui::RectTransform>());
  eng::ui::RectTransform* rect = CurrentRectTransform.Get();
  if (!rect) return;
  CurrentRTransform_StartScale = Scale2(*rect);
  CurrentRTransform_StartOffsetMin = rect->offsetMin();
  CurrentRTransform_StartOffsetMax = rect->offsetMax();
  if (eng::ui::RectTransform* bg = BackgroundException.Get()) {
    BGException_StartScale = Scale2(*bg);
    BGException_StartOffsetMin = bg->offsetMin();
    BGException_StartOffsetMax = bg->offsetMax();
  }
  remembered_ = true;
}

void BannerArea::Update() {
  if (!remembered_) return;
  const Room room = CurrentRoom();
  if (m_BannerIsActive == room.active) return;
  m_BannerIsActive = room.active;
  const int height = room.height;
  if (m_BannerIsActive)
    BannerOn(height);
  else
    BannerOff();
  CameraAdaptiveOffset::SetCameraOffsetByUI(false);
}

void BannerArea::BannerOn(int bannerHeight) {
  eng::ui::RectTransform* rect = CurrentRectTransform.Get();
  if (!rect) return;
  eng::ui::RectTransform* bg = BackgroundException.Get();
  int siblingIndex = 0;
  eng::Vector2 bgWorldSize;
  if (bg) {
    siblingIndex = bg->transform()->GetSiblingIndex();
    bgWorldSize = bg->WorldRect().size();
    bg->transform()->SetParent(rect->transform()->parent(), true);
  }
  // The banner's pixels in the units of the canvas the rectangle lies in.
  float unitsPerPixel = 1;
  if (auto* canvas = rect->GetComponentInParent<eng::ui::Canvas>(true)) {
    const float s = canvas->rootCanvas()->scaleFactor();
    if (s > 0) unitsPerPixel = 1 / s;
  }
  rect->SetOffsetMin(eng::Vector2(0, static_cast<float>(bannerHeight) * unitsPerPixel));
  const float s = ScaleFor(bannerHeight, eng::Screen::height());
  SetScale2(*rect, eng::Vector2(s, s));
  if (bg) {
    bg->transform()->SetParent(rect->transform(), true);
    bg->transform()->SetSiblingIndex(siblingIndex);
    KeepWorldSize(*bg, bgWorldSize);
  }
}

void BannerArea::BannerOff() {
  eng::ui::RectTransform* rect = CurrentRectTransform.Get();
  if (!rect) return;
  rect->SetOffsetMin(CurrentRTransform_StartOffsetMin);
  rect->SetOffsetMax(CurrentRTransform_StartOffsetMax);
  SetScale2(*rect, CurrentRTransform_StartScale);
  if (eng::ui::RectTransform* bg = BackgroundException.Get()) {
    bg->SetOffsetMin(BGException_StartOffsetMin);
    bg->SetOffsetMax(BGException_StartOffsetMax);
    SetScale2(*bg, BGException_StartScale);
  }
}
