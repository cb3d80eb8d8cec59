// The laser in a whole game scene: on either truck it faces the other one and burns a part of it
// to death by "Laser".
#include <string>

#include "engine/render/LineRenderer.hpp"
#include "tests/weapons/SideFightFixture.hpp"
#include "weapons/laser/LaserBeam.hpp"

namespace {

using Vornik::QV::GameItems::Laser;

class LaserFightTest : public weapontest::SideFightFixture, public ::testing::WithParamInterface<PlayerType> {};

TEST_P(LaserFightTest, OnEitherTruckTheLaserKillsAPartOfTheOther) {
  const PlayerType side = GetParam();
  FightWith(GameItemTypeEnum::Laser, side);
  Laser* laser = PartOf<Laser>(side);
  ASSERT_NE(laser, nullptr);
  LaserBeam* beam = laser->laserBeams.at(0).Get();
  const float front = side == PlayerType::Player ? 1.0f : -1.0f;
  EXPECT_GT(beam->laserRenderer->transform()->right().x * front, 0.99f) << "it faces the other truck";
  beam->DamageAmount = 300;  // a part dies within a burn
  const std::string other = side == PlayerType::Player ? "VORN| Enemy part " : "VORN| Player part ";
  bool died = false;
  for (int i = 0; i < 12 * 60 && !died; ++i) {
    Frames(1);
    for (const std::string& line : log.With(" died by Laser at ")) died = died || line.rfind(other, 0) == 0;
  }
  EXPECT_TRUE(died) << "no part of the other truck died by the laser in 12 s";
}

INSTANTIATE_TEST_SUITE_P(Sides, LaserFightTest, ::testing::Values(PlayerType::Player, PlayerType::Enemy),
                         [](const auto& info) { return std::string(info.param == PlayerType::Player ? "Player" : "Enemy"); });

}  // namespace
