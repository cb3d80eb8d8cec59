# Level 4, standing: the artillery gun and the minigun kill enemy parts from afar, the fight is won
# and the record moves to level 5.
include(${SRC}/weapons_first_checks.cmake)
expect_build_carries(ArtilleryGun ShortCircularSaw LongCircularSaw Shotgun Rocket MiniGun)
expect_logged("The fight is live: 12 player parts against 5 enemy parts")
expect_enemy_kills_by(ArtilleryGun MiniGun)
expect_won_and_moved_on(5)
