# Replays a player's road: copies the data folder tests/app/NAME/ to a fresh place, runs the game
# headless on it with the script tests/app/NAME.txt, then hands the saved record to
# tests/app/NAME.check.cmake, which fails the test when the road no longer leads where it did.
#   cmake -DEXE=... -DSRC=<tests/app> -DNAME=... -DWORK=<dir> -DFRAMES=N -P play_script.cmake

# Runs the road on a fresh copy of its data folder in DIR; RECORD_VAR gets the saved record and
# LOG_VAR what the game wrote.
function(replay_road dir record_var log_var)
  file(REMOVE_RECURSE ${dir})
  file(COPY ${SRC}/${NAME}/ DESTINATION ${dir})
  # No road asks a public service: the date comes from the machine's clock.
  execute_process(COMMAND ${EXE} --headless --accept-terms --time-url "" --data-dir ${dir}
                          --input ${SRC}/${NAME}.txt --frames ${FRAMES}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "exit code ${rc} in ${dir}\n${out}\n${err}")
  endif()
  if(NOT EXISTS ${dir}/Game_data.json)
    message(FATAL_ERROR "no saved record after the run in ${dir}\n${out}\n${err}")
  endif()
  file(READ ${dir}/Game_data.json record)
  set(${record_var} "${record}" PARENT_SCOPE)
  set(${log_var} "${out}\n${err}" PARENT_SCOPE)
endfunction()

# Fails the road unless the run's log holds each of the given lines.
function(expect_logged)
  foreach(line ${ARGN})
    string(FIND "${LOG}" "${line}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the run never logged \"${line}\"\n${LOG}")
    endif()
  endforeach()
endfunction()

replay_road(${WORK} RECORD LOG)
include(${SRC}/${NAME}.check.cmake)
