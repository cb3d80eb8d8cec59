# Runs the executable in a fresh data folder and checks its exit code (0 unless EXIT is given),
# the files it must leave and, when OUTPUT is given, a pattern its output must hold.
#   cmake -DEXE=... -DDIR=... -DARGS="..." [-DEXPECT="file1;file2"] [-DEXIT=n] [-DOUTPUT=regex]
#         -P headless_run.cmake
file(REMOVE_RECURSE ${DIR})
separate_arguments(_args UNIX_COMMAND "${ARGS}")
# No run asks a public service: the date comes from the machine's clock.
execute_process(COMMAND ${EXE} --data-dir ${DIR} --time-url "" ${_args}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT DEFINED EXIT)
  set(EXIT 0)
endif()
if(NOT rc EQUAL EXIT)
  message(FATAL_ERROR "exit code ${rc}, expected ${EXIT}\n${out}\n${err}")
endif()
foreach(f ${EXPECT})
  if(NOT EXISTS ${DIR}/${f})
    message(FATAL_ERROR "missing ${DIR}/${f} after the run\n${out}\n${err}")
  endif()
endforeach()
if(DEFINED OUTPUT AND NOT "${out}${err}" MATCHES "${OUTPUT}")
  message(FATAL_ERROR "the output does not hold '${OUTPUT}'\n${out}\n${err}")
endif()
