#include "weapons/shotgun/ShotgunBullets.hpp"

#include <algorithm>

#include "engine/core/World.hpp"
#include "truck/parts/GameItem.hpp"
#include "weapons/Missile.hpp"
#include "weapons/WeaponContract.hpp"
#include "weapons/shotgun/ShotgunItem.hpp"

eng::Vector3 ShotgunBullets::FanDirection(int i, int n, eng::Vector3 up, eng::Vector3 right, float fireRadius) {
  const eng::Vector3 R = up * fireRadius;
  // With fewer than two pellets there is no fan to spread across: the one left flies straight.
  const float b = n < 2 ? 0.5f : std::clamp(static_cast<float>(i) / static_cast<float>(n - 1), 0.0f, 1.0f);
  return R * (2 * b - 1) - right;
}

bool ShotgunBullets::IsHome(const Missile& pellet) const { return pellet.transform()->parent() == transform(); }

void ShotgunBullets::Fire(ShotgunItem& _shotgun) {
  shotgun.Reset(&_shotgun);
  ++launch_;
  explodedMissileCount = 0;
  isAllMissilesExplodeCompleted = false;
  launched_ = 0;

  const int n = static_cast<int>(missiles.size());
  const float share = n > 0 ? _shotgun.Damage / static_cast<float>(n) : 0;
  GameItem* part = _shotgun.Item.Get();
  const PlayerType side = part ? part->PlayerTYPE : PlayerType::Player;
  const eng::Transform& gun = *_shotgun.transform();
  const eng::Handle<ShotgunBullets> self(this);
  const int launch = launch_;
  for (int i = 0; i < n; ++i) {
    Missile* pellet = missiles[i].Get();
    if (!pellet || !IsHome(*pellet)) continue;
    pellet->DamageAmount = share;
    pellet->gameObject()->SetLayer(Vornik::QV::Weapon::ProjectileLayerOf(side));
    const eng::Vector3 direction = FanDirection(i, n, gun.up(), gun.right(), _shotgun.BulletFireRadius());
    pellet->ShotgunFire(direction * _shotgun.BulletForce(), part, pellet->transform()->localPosition(), gameObject(),
                        [self, launch] {
                          if (ShotgunBullets* pack = self.Get()) pack->OnMissileExplosion(launch);
                        });
    pellet->UseDistanceToExplosion = true;
    pellet->DistanceToExplosion = _shotgun.MissileDistanceToExplosion();
    ++launched_;
  }
  // One notice short of all the pellets of the pack, and never more than flew; a pack that sent
  // nothing out goes back on its own.
  noticesToReturn_ = std::min(std::max(n - 1, 1), launched_);
  if (noticesToReturn_ == 0) StartReturn();
}

void ShotgunBullets::OnMissileExplosion(int launch) {
  if (launch != launch_) return;  // a late pellet of an earlier launch
  ++explodedMissileCount;
  if (!isAllMissilesExplodeCompleted && explodedMissileCount >= noticesToReturn_) StartReturn();
}

void ShotgunBullets::StartReturn() {
  isAllMissilesExplodeCompleted = true;
  StartCoroutine(ReturnRoutine());
}

eng::Routine ShotgunBullets::ReturnRoutine() {
  const ShotgunItem* owner = shotgun.Get();
  co_await eng::WaitForSeconds(owner ? owner->BulletReturnToPoolDurInSec() : 0);
  explodedMissileCount = 0;
  isAllMissilesExplodeCompleted = false;
  // Last: going back into the pool deactivates the pack, which ends this routine.
  if (ShotgunItem* gun = shotgun.Get())
    gun->ReturnBulletToPool(*this);
  else
    eng::Destroy(gameObject());
}

void ShotgunBullets::OnDestroy() {
  // Pellets still out go with their pack; those at home go as its children.
  for (const auto& handle : missiles)
    if (Missile* pellet = handle.Get(); pellet && !IsHome(*pellet)) eng::Destroy(pellet->gameObject());
}
