// The tesla gun in a whole game scene: on either truck its ball strikes the other truck's body,
// stuns that truck (its driving reads 0) and, struck often enough, kills the body by "TeslaGun".
#include <string>

#include "tests/weapons/SideFightFixture.hpp"
#include "truck/driving/TruckController.hpp"
#include "truck/driving/TruckInput.hpp"
#include "weapons/tesla/TeslaGunItem.hpp"

namespace {

using Vornik::QV::GameItems::Teslagun;

class TeslaFightTest : public weapontest::SideFightFixture, public ::testing::WithParamInterface<PlayerType> {};

TEST_P(TeslaFightTest, OnEitherTruckTheTeslaStunsTheOtherAndKillsItsBody) {
  const PlayerType side = GetParam();
  const PlayerType other = side == PlayerType::Player ? PlayerType::Enemy : PlayerType::Player;
  const std::string whose = other == PlayerType::Player ? "Player" : "Enemy";
  FightWith(GameItemTypeEnum::TeslaGun, side);
  Teslagun* tesla = PartOf<Teslagun>(side);
  ASSERT_NE(tesla, nullptr);
  ASSERT_TRUE(UntilLogged("VORN| The " + whose + " truck is stunned by TeslaGun at ", 8));
  const auto* input = Vornik::QV::Truck::TruckManager::OfSide(other)->GetTruckController()->GetInput();
  Frames(30);
  EXPECT_FLOAT_EQ(input->horizontalInput, 0) << "no driving in the stun";
  ASSERT_TRUE(UntilLogged("VORN| The " + whose + " truck is released at ", 1.5));
  Frames(2);
  EXPECT_FALSE(input->IsInputDisable);
  tesla->teslaGunList.at(0)->SetDamage(1e5f);  // the next strike ends the body
  EXPECT_TRUE(UntilLogged("VORN| " + whose + " part Body died by TeslaGun at ", 8));
}

INSTANTIATE_TEST_SUITE_P(Sides, TeslaFightTest, ::testing::Values(PlayerType::Player, PlayerType::Enemy),
                         [](const auto& info) { return std::string(info.param == PlayerType::Player ? "Player" : "Enemy"); });

}  // namespace
