# Level 4, rammed: the laser kills an enemy part from afar and the blazer one at close range, the
# fight is won and the record moves to level 5.
include(${SRC}/weapons_first_checks.cmake)
expect_build_carries(Laser Blazer)
expect_logged("The fight is live: 9 player parts against 5 enemy parts")
expect_enemy_kills_by(Laser Blazer)
expect_won_and_moved_on(5)
