# The win: the enemy's body dies to a cannon, CLAIM pays the level's 100 coins, the map's NEXT loads
# level 2, and the saved record holds the next level, the reward and the 10 coins paid for each of
# the three enemy parts shot off while its body lived.
expect_logged("The fight is live: 8 player parts against 4 enemy parts" "Enemy part Body died by Gun"
              "Level 2 (chapter 0) is loading")
string(JSON level GET "${RECORD}" CurrentLevelData LevelNO)
string(JSON enemy GET "${RECORD}" CurrentLevelData EnemyDataIndex)
string(JSON coins GET "${RECORD}" CoinData Coin)
if(NOT level EQUAL 2 OR NOT enemy EQUAL 2 OR NOT coins EQUAL 130)
  message(FATAL_ERROR "after the win the record holds level ${level}, enemy ${enemy}, ${coins} coins")
endif()
file(READ ${WORK}/analytics.jsonl EVENTS)
string(FIND "${EVENTS}" "\"event\":\"level_end\",\"params\":{\"level_id\":\"1\",\"result\":\"win\"" at)
if(at EQUAL -1)
  message(FATAL_ERROR "no won level_end for level 1 in analytics.jsonl:\n${EVENTS}")
endif()

# The fight repeats: the same road from the same folder ends in the same record and the same log,
# apart from the clock's dates and the folder's name.
set(AGAIN ${WORK}-again)
replay_road(${AGAIN} RECORD_AGAIN LOG_AGAIN)
set(date_re "[0-9]+/[0-9]+/[0-9]+ [0-9]+:[0-9]+:[0-9]+|[0-9]+-[0-9]+-[0-9]+T[0-9:]+Z?")
foreach(v RECORD RECORD_AGAIN)
  string(REGEX REPLACE "${date_re}" "DATE" ${v} "${${v}}")
endforeach()
if(NOT RECORD STREQUAL RECORD_AGAIN)
  message(FATAL_ERROR "the second run saved another record:\n${RECORD}\n---\n${RECORD_AGAIN}")
endif()
string(REPLACE "${AGAIN}" "${WORK}" LOG_AGAIN "${LOG_AGAIN}")
if(NOT LOG STREQUAL LOG_AGAIN)
  message(FATAL_ERROR "the second run logged another fight:\n${LOG}\n---\n${LOG_AGAIN}")
endif()
