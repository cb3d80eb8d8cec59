#include "weapons/artillery/TrajectoryController.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Physics.hpp"

namespace {

// The game scene's preview: 64 points a path, each 0.03 s of flight apart (the template line has
// one point), so a preview shows the first 1.9 s of a shell's arc, about its whole lob.
constexpr int kScenePoints = 64;
constexpr float kSceneQuality = 1.5f;
constexpr int kSceneTemplatePoints = 1;
constexpr float kLineStartWidth = 0.09f;
constexpr float kLineEndWidth = 0.03f;

// The pairs of path points the hit test casts between, in order.
constexpr std::array<std::pair<int, int>, 4> kHitPairs{{{10, 19}, {20, 29}, {30, 39}, {40, 49}}};

// An aiming preview: pale yellow, fading out along its length; a committed one: red.
eng::Gradient AimingGradient() {
  eng::Gradient g;
  g.SetKeys({{eng::Color(1.0f, 0.95f, 0.6f), 0}, {eng::Color(1.0f, 0.8f, 0.3f), 1}}, {{0.9f, 0}, {0.1f, 1}});
  return g;
}
eng::Gradient CommittedGradient() {
  eng::Gradient g;
  g.SetKeys({{eng::Color(1.0f, 0.15f, 0.1f), 0}, {eng::Color(0.7f, 0.0f, 0.0f), 1}}, {{1.0f, 0}, {0.2f, 1}});
  return g;
}

}  // namespace

TrajectoryController& TrajectoryController::Ensure() {
  if (TrajectoryController* existing = Instance()) return *existing;
  eng::Object* o = eng::CreateObject("Trajectory Controller");
  auto* line = o->AddComponent<eng::LineRenderer>();
  line->SetPositionCount(kSceneTemplatePoints);
  line->SetWidth(kLineStartWidth, kLineEndWidth);
  line->shadowCastingMode = eng::ShadowCastingMode::Off;
  line->receiveShadows = false;
  auto* controller = o->AddComponent<TrajectoryController>();
  controller->maxIterations = kScenePoints;
  controller->quality = kSceneQuality;
  controller->startColor = AimingGradient();
  controller->completedColor = CommittedGradient();
  line->colorGradient = controller->startColor;
  line->SetEnabled(false);
  return *controller;
}

void TrajectoryController::Start() {
  transform()->SetParent(nullptr, true);
  Template();
  if (eng::LineRenderer* line = lineRenderer.Get()) {
    line->SetEnabled(false);
    line->colorGradient = startColor;
  }
}

eng::LineRenderer* TrajectoryController::Template() {
  if (!lineRenderer) lineRenderer.Reset(GetComponent<eng::LineRenderer>());
  return lineRenderer.Get();
}

eng::LineRenderer* TrajectoryController::CreateTempLineRenderer() {
  eng::Object* o = eng::CreateObject(kTempLineName);
  auto* line = o->AddComponent<eng::LineRenderer>();
  line->SetPositionCount(0);
  line->SetPositionCount(std::max(0, maxIterations));
  if (const eng::LineRenderer* model = Template()) {
    line->CopySettingsFrom(*model);
    line->useWorldSpace = model->useWorldSpace;
    line->loop = model->loop;
    o->SetLayer(model->gameObject()->layer());
    o->SetTag(model->gameObject()->tag());
  }
  return line;
}

std::vector<eng::Vector3> TrajectoryController::SimulateTrajectory(
    eng::LineRenderer* _instanceLineRenderer, eng::Vector3 _startPosition, eng::Vector3 _force, int _layerMask,
    const std::function<void(const eng::RaycastHit&)>& _onHit) {
  const eng::LineRenderer* model = Template();
  int divisor = model ? model->positionCount() : 0;
  if (divisor <= 0) {
    if (!emptyTemplateLogged_)
      eng::Log::Warning("VORN| Trajectory preview: the template line has no points; its path steps as if it had one");
    emptyTemplateLogged_ = true;
    divisor = 1;
  }
  const int count = std::max(0, maxIterations);
  if (count < kHitTestPoints && !shortPathLogged_) {
    eng::Log::Warning("VORN| Trajectory preview: " + std::to_string(count) + " points, fewer than the " +
                      std::to_string(kHitTestPoints) + " its hit test reads; only the point pairs it has are tested");
    shortPathLogged_ = true;
  }

  const eng::Vector3 gravity = eng::Physics::gravity();
  const float step = eng::Time::fixedDeltaTime() * quality / static_cast<float>(divisor);
  std::vector<eng::Vector3> path;
  path.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const float t = step * static_cast<float>(i);
    path.push_back(_startPosition + _force * t + gravity * (t * t * 0.5f));
  }

  for (const auto& [from, to] : kHitPairs) {
    if (to >= count) break;
    const eng::Vector3 a = path[static_cast<size_t>(from)];
    const eng::Vector3 span = path[static_cast<size_t>(to)] - a;
    eng::RaycastHit hit;
    if (eng::Physics::Raycast(a, span.normalized(), hit, span.magnitude(), _layerMask)) {
      if (_onHit) _onHit(hit);
      break;
    }
  }

  if (_instanceLineRenderer) {
    _instanceLineRenderer->SetPositionCount(count);
    _instanceLineRenderer->SetPositions(path);
  }
  return path;
}

void TrajectoryController::ChangeTrajectoryColorToRed(eng::LineRenderer* instanceLineRenderer) {
  if (instanceLineRenderer) instanceLineRenderer->colorGradient = completedColor;
}

void TrajectoryController::TrajectoryFadeOut(eng::LineRenderer* instanceLineRenderer,
                                             std::vector<eng::Vector3> linePositionsList) {
  StartCoroutine(FadeRoutine(eng::Handle<eng::LineRenderer>(instanceLineRenderer), std::move(linePositionsList)));
}

eng::Routine TrajectoryController::FadeRoutine(eng::Handle<eng::LineRenderer> line, std::vector<eng::Vector3> points) {
  co_await eng::WaitForSeconds(pl_SmoothFadeOutStartDurationInSec);
  if (!line) co_return;
  const int last = line->positionCount() - 2;
  const float step = pL_SmoothFadeOutDurationInSec * eng::Time::deltaTime();
  for (int i = 0; i <= last && !points.empty() && line; ++i) {
    points.erase(points.begin());
    line->SetPositionCount(static_cast<int>(points.size()));
    line->SetPositions(points);
    co_await eng::WaitForSeconds(step);
  }
  if (eng::LineRenderer* gone = line.Get()) eng::Destroy(gone->gameObject());
}
