# Replays a player's road: copies the data folder tests/app/NAME/ to a fresh place, runs the game
# headless on it with the script tests/app/NAME.txt, then hands the saved record to
# tests/app/NAME.check.cmake, which fails the test when the road no longer leads where it did.
#   cmake -DEXE=... -DSRC=<tests/app> -DNAME=... -DWORK=<dir> -DFRAMES=N -P play_script.cmake
file(REMOVE_RECURSE ${WORK})
file(COPY ${SRC}/${NAME}/ DESTINATION ${WORK})
execute_process(COMMAND ${EXE} --headless --accept-terms --data-dir ${WORK} --input ${SRC}/${NAME}.txt
                        --frames ${FRAMES}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit code ${rc}\n${out}\n${err}")
endif()
if(NOT EXISTS ${WORK}/Game_data.json)
  message(FATAL_ERROR "no saved record after the run\n${out}\n${err}")
endif()
file(READ ${WORK}/Game_data.json RECORD)
set(LOG "${out}\n${err}")
include(${SRC}/${NAME}.check.cmake)
