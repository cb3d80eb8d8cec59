#pragma once
// An artillery part and the opposing body on an empty stage with a live fight: a game manager whose
// trucks are "built" at once from the two side records, so the gun finds its target and its
// delayed actions have a host. Shells launched are recorded with the time they left.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Time.hpp"
#include "foundation/GameManager.hpp"
#include "tests/weapons/WeaponFixture.hpp"
#include "truck/parts/GameItemClasses.hpp"
#include "weapons/Missile.hpp"
#include "weapons/artillery/ArtilleryGunItem.hpp"
#include "weapons/artillery/TrajectoryController.hpp"

namespace artillerytest {

using Vornik::QV::GameItems::Artillerygun;
using weapontest::T;

class ArtilleryFixture : public weapontest::WeaponFixture {
 protected:
  static constexpr float kBodyHealth = 1e6f;

  ArtilleryFixture() {
    game = world->CreateObject("Game Manager")->AddComponent<Vornik::GameManager>();
    game->SetEnabled(false);  // its start routine stays out of these tests
    game->truckBuilder = [](std::function<void()> onCompleted, std::function<void()>) -> eng::Routine {
      onCompleted();
      co_return;
    };
  }

  // The gun's part on a side at the origin, the opposing body `distance` units away on its front
  // (to the right of a player's gun, to the left of an enemy's), both bodies listed, the fight
  // live and the part set up. rollDegrees turns the gun's part about the stage's depth axis.
  Artillerygun* Arm(PlayerType side, float distance, float rollDegrees = 0, float maxAngle = 30) {
    const PlayerType other = side == PlayerType::Player ? PlayerType::Enemy : PlayerType::Player;
    const float front = side == PlayerType::Player ? 1.0f : -1.0f;
    // Bodies that outlast any volley, so no fight ends under the gun.
    Part(T::Body, side, eng::Vector3(0, -1, 0), kBodyHealth);
    target = Part(T::Body, other, eng::Vector3(front * distance, -1, 0), kBodyHealth);
    auto* part = static_cast<Artillerygun*>(Part(T::ArtilleryGun, side, eng::Vector3()));
    part->transform()->SetRotation(eng::Quaternion::Euler(0, 0, rollDegrees));
    gun = part->artilleryGunsList.at(0).Get();
    gun->maxAngleToTarget = maxAngle;
    game->CreateTruck();
    const int layer = side == PlayerType::Enemy ? Vornik::Layers::EnemyLayer : Vornik::Layers::PlayerLayer;
    part->Setup(layer, GameItemValue(T::ArtilleryGun, 100), GameItemValue(T::ArtilleryGun, 40));
    // Held in place: no recoil or shell carries either off its distance.
    for (GameItem* held : {static_cast<GameItem*>(part), target}) held->Rb->SetConstraints(eng::RigidbodyConstraints::FreezeAll);
    startTime = eng::Time::time();
    return part;
  }

  // Frames until the gun has come out to aim (at most `seconds`); false if it never did.
  bool UntilAiming(double seconds = 4) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !gun->isFindTarget; ++i) Step();
    return gun->isFindTarget;
  }

  // One frame, noting every shell that appeared in it.
  void Step() {
    Frames(1);
    // Handles of shells gone are dropped first, so a new shell made where an old one lay counts.
    std::erase_if(live, [](const eng::Handle<Missile>& h) { return !h; });
    for (Missile* m : world->FindObjectsOfType<Missile>()) {
      if (std::any_of(live.begin(), live.end(), [m](const eng::Handle<Missile>& h) { return h.Get() == m; })) continue;
      live.emplace_back(m);
      launches.push_back(eng::Time::time() - startTime);
    }
  }
  void StepSeconds(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) Step();
  }

  // Preview lines in the scene, the controller's hidden template left out.
  int PreviewLines() const {
    int n = 0;
    for (eng::LineRenderer* l : world->FindObjectsOfType<eng::LineRenderer>(true))
      if (l->gameObject()->name == TrajectoryController::kTempLineName && !l->IsDestroying()) ++n;
    return n;
  }

  Vornik::GameManager* game = nullptr;
  GameItem* target = nullptr;
  ArtilleryGunItem* gun = nullptr;
  float startTime = 0;
  std::vector<eng::Handle<Missile>> live;
  std::vector<float> launches;  // seconds after set-up
};

}  // namespace artillerytest
