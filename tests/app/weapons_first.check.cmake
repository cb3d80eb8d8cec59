# Level 2, rammed: the saws and the shotgun kill enemy parts at close range, the fight is won and
# the record moves to level 3.
include(${SRC}/weapons_first_checks.cmake)
expect_build_carries(ArtilleryGun ShortCircularSaw LongCircularSaw Shotgun Rocket MiniGun)
expect_logged("The fight is live: 12 player parts against 4 enemy parts")
expect_enemy_kills_by(ShortCircularSaw LongCircularSaw Shotgun)
expect_won_and_moved_on(3)
