# Level 3, pinned: the long saw, the flamethrower and the hammer kill enemy parts at close range,
# the tesla gun's ball stuns the enemy and lets it go, the fight is won and the record moves to
# level 4.
include(${SRC}/weapons_first_checks.cmake)
expect_build_carries(Laser TeslaGun Blazer FireGun Hammer LongCircularSaw)
expect_logged("The fight is live: 11 player parts against 5 enemy parts")
expect_enemy_kills_by(LongCircularSaw FireGun Hammer)
expect_enemy_stunned_and_released_by(TeslaGun)
expect_won_and_moved_on(4)
