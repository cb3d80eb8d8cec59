// A part's own operations on the build grid: becoming the held part, standing on a cell, flying
// back to its card, the two rotation searches, the turn and the shake.
#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Tween.hpp"
#include "truck/parts/GameItem.hpp"
#include "truck/build/GridSystem.hpp"

namespace {

constexpr float kTurnDuration = 0.2f;
constexpr float kShakeDuration = 0.2f;
constexpr eng::Vector3 kShakeStrength{0, 0, 10};  // degrees
constexpr int kShakeVibrato = 50;
constexpr float kShakeRandomness = 90;
// The flight back takes 0.1 s per unit of distance, within these bounds.
constexpr float kFlightSecondsPerUnit = 0.1f;
constexpr float kShortestFlight = 0.1f;
constexpr float kLongestFlight = 0.5f;
// A connector's ray starts this far behind the connector and runs this far, so it reaches 0.2
// beyond it: far enough to meet a neighbour's collider, never the cell after.
constexpr float kConnectorRayBack = 0.4f;
constexpr float kConnectorRayLength = 0.6f;
// More steps than this come back to where the part began.
constexpr int kMostTurnSteps = 3;
constexpr int kNoTurn = -1;

}  // namespace

void GameItem::SetToGrid() {
  GridSystem* grid = GridSystem::Instance();
  if (!grid) {
    eng::Log::Error("VORN| " + gameObject()->name + " cannot be held: the scene has no build grid");
    return;
  }
  grid->SetTarget(this);
}

void GameItem::SetStartPoint() { StartPoint = transform()->position(); }

void GameItem::SetGridWorldPoint(eng::Vector3 gridWorldPoint) {
  transform()->SetPosition(gridWorldPoint);
  GridPoint = gridWorldPoint;
}

void GameItem::ReturnToInventory(std::function<void()> onCompleted) {
  const float distance = eng::Vector3::Distance(transform()->position(), StartPoint);
  const float duration = std::clamp(kFlightSecondsPerUnit * distance, kShortestFlight, kLongestFlight);
  eng::Tweens::Move(transform(), StartPoint, duration).OnComplete([this, onCompleted = std::move(onCompleted)] {
    if (onCompleted) onCompleted();
    eng::Destroy(gameObject());
  });
}

void GameItem::TurnOneStep() { transform()->SetRotation(transform()->rotation() * eng::Quaternion::Euler(RotateValue)); }

bool GameItem::BlocksFitHere() {
  if (Blocks.empty()) return true;
  GridSystem* grid = GridSystem::Instance();
  return grid && !grid->CheckEveryBlockOfTarget(*this, GridPoint);
}

void GameItem::VirtualRotate(std::function<void(int)> onCompleted) {
  if (IsIamRotating || isNotRotatable) return;
  auto report = [&onCompleted](int steps) {
    if (onCompleted) onCompleted(steps);
  };
  if (!useRotate) {
    IsIamRotating = false;
    report(kNoTurn);
    return;
  }
  IsIamRotating = true;
  const eng::Quaternion start = transform()->rotation();
  for (int steps = 1; steps <= kMostTurnSteps; ++steps) {
    TurnOneStep();
    if (!BlocksFitHere()) continue;
    // The mark stays until the turn that follows has ended.
    transform()->SetRotation(start);
    report(steps);
    return;
  }
  transform()->SetRotation(start);
  IsIamRotating = false;
  report(kNoTurn);
}

GameItem* GameItem::PartMetBy(const GridItemConnector& connector) const {
  const eng::Transform* t = connector.transform();
  const eng::Vector3 forward = t->forward();
  eng::RaycastHit hit;
  if (!eng::Physics::Raycast(t->position() - forward * kConnectorRayBack, forward, hit, kConnectorRayLength,
                             connectorMask))
    return nullptr;
  const eng::Rigidbody* body = hit.rigidbody();
  GameItem* met = body ? body->GetComponent<GameItem>() : nullptr;
  return met && met != this && !met->IsDestroying() ? met : nullptr;
}

bool GameItem::AnyConnectorMeetsAPart() const {
  return std::any_of(ConnectionPoints.begin(), ConnectionPoints.end(), [this](const auto& handle) {
    const GridItemConnector* connector = handle.Get();
    return connector && PartMetBy(*connector);
  });
}

void GameItem::RotateForJoints(std::function<void(int)> onCompleted) {
  auto report = [&onCompleted](int steps) {
    if (onCompleted) onCompleted(steps);
  };
  if (!useRotate || AnyConnectorMeetsAPart()) {
    report(kNoTurn);
    return;
  }
  const eng::Quaternion start = transform()->rotation();
  for (int steps = 1; steps <= kMostTurnSteps; ++steps) {
    TurnOneStep();
    // A step whose extra cells do not fit is passed over, but the next step turns on from it.
    if (!BlocksFitHere() || !AnyConnectorMeetsAPart()) continue;
    transform()->SetRotation(start);
    report(steps);
    return;
  }
  transform()->SetRotation(start);
  report(kNoTurn);
}

void GameItem::Rotate(std::function<void()> onCompleted, int rotateAmountMultiplier) {
  if (!useRotate || isNotRotatable) return;
  const eng::Quaternion target =
      transform()->rotation() * eng::Quaternion::Euler(RotateValue * static_cast<float>(rotateAmountMultiplier));
  isNotRotatable = true;
  restingRotation_ = target;
  gridTween_ = eng::Tweens::Rotate(transform(), target.eulerAngles(), kTurnDuration);
  gridTween_.OnComplete([this, target, onCompleted = std::move(onCompleted)] {
        // Exactly the target: a part turned many times keeps its axes on the cell directions.
        transform()->SetRotation(target);
        restingRotation_.reset();
        if (onCompleted) onCompleted();
        isNotRotatable = false;
        IsIamRotating = false;
      });
}

void GameItem::DoShake() {
  if (!IsIamRotating) return;
  const eng::Quaternion rest = transform()->rotation();
  restingRotation_ = rest;
  gridTween_ = eng::Tweens::ShakeRotation(transform(), kShakeDuration, kShakeStrength, kShakeVibrato,
                                          kShakeRandomness, true);
  gridTween_.OnComplete([this, rest] {
        IsIamRotating = false;
        transform()->SetRotation(rest);
        restingRotation_.reset();
      });
}

void GameItem::StopGridTweens() {
  gridTween_.Kill();
  gridTween_ = eng::Tween();
  if (restingRotation_) transform()->SetRotation(*restingRotation_);
  restingRotation_.reset();
  isNotRotatable = false;
  IsIamRotating = false;
}

eng::Quaternion GameItem::RestingRotation() const { return restingRotation_.value_or(transform()->rotation()); }
