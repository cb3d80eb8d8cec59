# One tap on Fight: both trucks are built (the player's six parts welded at their seven touching
# pairs), the fight goes live, and "battle_start" is written for level 3. The saved build stays.
expect_logged("Trucks built: the player's of 6 parts with 7 welds" "The fight is live: 6 player parts against")
file(READ ${WORK}/analytics.jsonl EVENTS)
string(FIND "${EVENTS}" "\"event\":\"battle_start\",\"params\":{\"level_id\":\"3\"}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "no battle_start for level 3 in analytics.jsonl:\n${EVENTS}")
endif()
string(JSON n LENGTH "${RECORD}" GridData Data)
if(NOT n EQUAL 6)
  string(JSON build GET "${RECORD}" GridData)
  message(FATAL_ERROR "the saved build no longer holds its six parts: ${build}")
endif()
