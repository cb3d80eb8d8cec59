# Level 4, rammed and let go: the minigun and a rocket kill enemy parts, the fight is won and the
# record moves to level 5.
include(${SRC}/weapons_first_checks.cmake)
expect_build_carries(ArtilleryGun ShortCircularSaw LongCircularSaw Shotgun Rocket MiniGun)
expect_logged("The fight is live: 12 player parts against 5 enemy parts")
expect_enemy_kills_by(MiniGun Rocket)
expect_won_and_moved_on(5)
