# The level's road on its screens: level 3 is fought and won from its build screen, CLAIM pays the
# 100 coins of the level's reward, the chapter map's NEXT loads level 4. The record names level 4
# with 50 + 40 (four enemy parts shot off while its body lived) + 100 coins, the chapter map was
# written beside it, and every screen move was reported.
expect_logged("Level 3 (chapter 0) is loading" "Enemy part Body died by Gun" "Level 4 (chapter 0) is loading")
string(JSON level GET "${RECORD}" CurrentLevelData LevelNO)
string(JSON enemy GET "${RECORD}" CurrentLevelData EnemyDataIndex)
string(JSON coins GET "${RECORD}" CoinData Coin)
if(NOT level EQUAL 4 OR NOT enemy EQUAL 4 OR NOT coins EQUAL 190)
  message(FATAL_ERROR "after the road the record holds level ${level}, enemy ${enemy}, ${coins} coins")
endif()
if(NOT EXISTS ${WORK}/Map_data.json)
  message(FATAL_ERROR "no Map_data.json beside the record in ${WORK}")
endif()
file(READ ${WORK}/analytics.jsonl EVENTS)
foreach(move
    "\"level_id\":\"3\",\"current_screen\":\"Build Panel\",\"target_screen\":\"Game Panel\",\"button_name\":\"Fight Button\""
    "\"level_id\":\"3\",\"current_screen\":\"Game Panel\",\"target_screen\":\"Game Completed Panel\",\"button_name\":\"\""
    "\"level_id\":\"4\",\"current_screen\":\"Game Completed Menu\",\"target_screen\":\"Map Menu\",\"button_name\":\"No Thanks Button\""
    "\"level_id\":\"3\",\"current_screen\":\"Map Menu\",\"target_screen\":\"Build Menu\",\"button_name\":\"Next Button\""
    "\"type\":\"game_reward\",\"detail\":\"no_ad\",\"content\":\"currency\",\"soft_c\":100")
  string(FIND "${EVENTS}" "${move}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "analytics.jsonl holds no event with ${move}:\n${EVENTS}")
  endif()
endforeach()
