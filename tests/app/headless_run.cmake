# Runs the executable for a number of frames in a fresh data folder and checks that it
# exits cleanly and leaves the files a quit must write.
#   cmake -DEXE=... -DDIR=... -DARGS="..." -DEXPECT="file1;file2" -P headless_run.cmake
file(REMOVE_RECURSE ${DIR})
separate_arguments(_args UNIX_COMMAND "${ARGS}")
execute_process(COMMAND ${EXE} --data-dir ${DIR} ${_args}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit code ${rc}\n${out}\n${err}")
endif()
foreach(f ${EXPECT})
  if(NOT EXISTS ${DIR}/${f})
    message(FATAL_ERROR "missing ${DIR}/${f} after the run\n${out}\n${err}")
  endif()
endforeach()
