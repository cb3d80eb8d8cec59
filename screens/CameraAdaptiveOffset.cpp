/*
 * Finds the camera's height in one step: back to the height remembered in Awake, a short wait,
 * then a subtraction of the world height under the anchor. Awake therefore has to run while the
 * build camera stands at its proper start, since each pass measures from there. All requests share
 * one routine handle, so a newer one replaces a run still waiting.
 */
#include "screens/CameraAdaptiveOffset.hpp"

#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/CameraRig.hpp"
#include "engine/ui/Canvas.hpp"
#include "foundation/GameManager.hpp"
#include "screens/AdaptiveCanvas.hpp"
#include "screens/UIManager.hpp"
#include "truck/camera/CameraManager.hpp"

namespace {

eng::VirtualCamera* BuildCamera() {
  auto* cameras = Vornik::QV::Manager::CameraManager::Instance();
  return cameras ? cameras->OrtographicVirtualCamera.Get() : nullptr;
}

// The anchor's screen point, with its canvas laid out first: a hidden screen is not laid out by the
// frame, and its anchor would stand where the last layout left it.
bool AnchorPoint(eng::Object* anchor, eng::Vector3& point) {
  if (!anchor) return false;
  if (auto* c = anchor->GetComponentInParent<eng::ui::Canvas>(true)) c->rootCanvas()->UpdateLayout();
  point = anchor->transform().position();
  return true;
}

}  // namespace

void CameraAdaptiveOffset::Awake() {
  // A second instance leaves before it touches the remembered position, so the first one's stays
  // in force.
  if (instance_ && instance_.Get() != this) {
    eng::Destroy(gameObject());
    return;
  }
  instance_.Reset(this);
  eng::DontDestroyOnLoad(gameObject());
  if (eng::VirtualCamera* cam = BuildCamera()) cameraPositionOnStart = cam->transform()->position();
  if (Vornik::UISystem::AdaptiveCanvas::IsTall(Vornik::UISystem::AdaptiveCanvas::CanvasHeight(canvas.Get())))
    offsetToBuildPanel = eng::Vector3(0, kTallOffset, 0);
}

void CameraAdaptiveOffset::SetCameraOffsetByUI(bool isTutorial) {
  CameraAdaptiveOffset* self = Instance();
  if (!self || !Vornik::GameManager::Instance()) return;
  // Two runs at once could move the camera between the other's reset and its reading.
  self->StopCoroutine(self->routine_);
  self->routine_ = self->StartCoroutine(self->OffsetRoutine(isTutorial));
}

eng::Routine CameraAdaptiveOffset::OffsetRoutine(bool isTutorial) {
  if (eng::VirtualCamera* cam = BuildCamera()) {
    const eng::Vector3 p = cam->transform()->position();
    cam->transform()->SetPosition(eng::Vector3(p.x, cameraPositionOnStart.y, cameraPositionOnStart.z));
  }
  co_await eng::WaitForSeconds(kSettleSeconds);

  // Looked up only after the wait, since a scene change may have replaced them meanwhile.
  UIManager* screens = UIManager::Instance();
  eng::VirtualCamera* cam = BuildCamera();
  eng::Camera* main = eng::Camera::main();
  if (!screens || !cam || !main) co_return;
  eng::Vector3 point;
  // Without an anchor the camera stays at the start height set above.
  if (!AnchorPoint(isTutorial ? screens->TutorialOffsetPointOnUI.Get() : screens->CameraOffsetPointOnUI.Get(), point))
    co_return;
  if (!isTutorial) point += offsetToBuildPanel;
  const eng::Vector3 world = main->ScreenToWorldPoint(point);
  const eng::Vector3 p = cam->transform()->position();
  // With a start height of 2 and -3 under the anchor, the camera goes to 5, which brings height 0
  // to the anchor.
  cam->transform()->SetPosition(eng::Vector3(p.x, cameraPositionOnStart.y - world.y, cameraPositionOnStart.z));
}
