# Level 1, standing: the tesla guns' strikes stun the enemy, end its body and let the truck go,
# the fight is won and the record moves to level 2.
include(${SRC}/weapons_first_checks.cmake)
expect_build_carries(TeslaGun)
expect_logged("The fight is live: 6 player parts against 4 enemy parts")
expect_enemy_kills_by(TeslaGun)
expect_enemy_stunned_and_released_by(TeslaGun)
expect_won_and_moved_on(2)
