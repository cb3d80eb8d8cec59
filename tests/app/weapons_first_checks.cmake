# What the weapon roads share: the build carries the step's weapons, the fight is won, each named
# weapon kills an enemy part, a stunned truck is released, and the record moves to the next level.

# Fails unless the saved build the fight starts from holds each weapon.
function(expect_build_carries)
  string(REGEX MATCH "Build grid [0-9]+ x [0-9]+:[^\n]*" build "${LOG}")
  foreach(weapon ${ARGN})
    string(FIND "${build}" " ${weapon}(" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the build carries no ${weapon}: ${build}\n${LOG}")
    endif()
  endforeach()
endfunction()

# Fails unless each named weapon is the cause of an enemy part's death line.
function(expect_enemy_kills_by)
  foreach(weapon ${ARGN})
    string(REGEX MATCH "VORN\\| Enemy part [A-Za-z_0-9]+ died by ${weapon} at [0-9.]+ s" line "${LOG}")
    if(NOT line)
      message(FATAL_ERROR "no enemy part died by ${weapon}\n${LOG}")
    endif()
  endforeach()
endfunction()

# Fails unless the enemy's body died, the next level loaded and the record holds it.
function(expect_won_and_moved_on next)
  string(REGEX MATCH "VORN\\| Enemy part Body died by [A-Za-z_0-9]+ at" body "${LOG}")
  if(NOT body)
    message(FATAL_ERROR "the enemy's body never died\n${LOG}")
  endif()
  expect_logged("Level ${next} (chapter 0) is loading")
  string(JSON level GET "${RECORD}" CurrentLevelData LevelNO)
  if(NOT level EQUAL ${next})
    message(FATAL_ERROR "after the win the record holds level ${level}, not ${next}")
  endif()
endfunction()

# Fails unless the named weapon stunned the enemy truck and the truck was released afterwards.
function(expect_enemy_stunned_and_released_by weapon)
  string(REGEX MATCH "VORN\\| The Enemy truck is stunned by ${weapon} at [0-9.]+ s.*VORN\\| The Enemy truck is released at [0-9.]+ s"
         stun "${LOG}")
  if(NOT stun)
    message(FATAL_ERROR "the enemy truck was never stunned by ${weapon} and released\n${LOG}")
  endif()
endfunction()
