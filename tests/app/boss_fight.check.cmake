# The boss falls: its body dies to a cannon and every part still joined to it dies with it, CLAIM
# pays the level's reward, the map's NEXT loads level 11, the first of the next chapter, and the
# saved record holds it.
expect_logged("The fight is live: 8 player parts against 13 enemy parts" "Enemy part Body died by Gun"
              "Enemy part Gun died by nothing" "Level 11 (chapter 1) is loading")
string(JSON level GET "${RECORD}" CurrentLevelData LevelNO)
string(JSON chapter GET "${RECORD}" CurrentLevelData ChapterId)
if(NOT level EQUAL 11 OR NOT chapter EQUAL 1)
  message(FATAL_ERROR "after the boss fight the record holds level ${level} of chapter ${chapter}")
endif()
file(READ ${WORK}/analytics.jsonl EVENTS)
string(FIND "${EVENTS}" "\"event\":\"level_end\",\"params\":{\"level_id\":\"10\",\"result\":\"win\"" at)
if(at EQUAL -1)
  message(FATAL_ERROR "no won level_end for level 10 in analytics.jsonl:\n${EVENTS}")
endif()
