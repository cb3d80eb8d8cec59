# Level 2 with a trap of each kind on the road: a tyre taken on ice and one in mud, the mud's drag,
# the spring's throw, the sky rocket's blast (it lies where it came down in build mode and blows up
# under the player's truck) and the spike pit pinning a part; the fight is won and the saved record
# moves on to level 3.
expect_logged("The fight is live: 12 player parts against 4 enemy parts" "VORN| Trap Rocket 0 falls to (-0.8, 0, 0)")

# Fails unless the log holds a line matching the pattern; `what` names it in the failure.
function(expect_matched what pattern)
  string(REGEX MATCH "${pattern}" line "${LOG}")
  if(NOT line)
    message(FATAL_ERROR "${what}: no line matches \"${pattern}\"\n${LOG}")
  endif()
endfunction()

set(_side "(player|enemy)")
expect_matched("no tyre was taken on ice" "VORN\\| Trap Ice [0-9]+ takes ${_side} tyre Wheel(_2)?\n")
expect_matched("no tyre was taken in mud" "VORN\\| Trap Mud [0-9]+ takes ${_side} tyre Wheel(_2)?\n")
expect_matched("the mud never dragged a body" "VORN\\| Trap Mud [0-9]+ sets the ${_side} body's drag to [1-9][0-9.]*\n")
expect_matched("the spring threw no body" "VORN\\| Trap Spring 0 throws the ${_side} body\n")
expect_matched("the rocket's blast never hit a side"
               "VORN\\| Trap Rocket 0 blast hits the ${_side} side: body thrown, [0-9]+ colliders\n")
expect_matched("the spikes pinned no part" "VORN\\| Trap Spike 0 pins ${_side} part [A-Za-z_0-9]+\n")

expect_matched("the fight was not won" "VORN\\| Enemy part Body died by [A-Za-z_0-9]+ at")
string(JSON level GET "${RECORD}" CurrentLevelData LevelNO)
if(NOT level EQUAL 3)
  message(FATAL_ERROR "after the fight the record holds level ${level}, not 3\n${LOG}")
endif()
