# The boss fight's road, on a chapter map a chapter ahead of the saved level 10: a run cut off
# between the win's two writes once left the map renewed for level 11 beside a saved game still at
# level 10. The start brings the map back to the chapter that holds level 10, so the fight is the
# level's own boss, and its win leads on to level 11 on a map that agrees with it.
expect_logged("the map's current chapter starts at level 11, above the saved level 10; the map starts again"
              "The fight is live: 8 player parts against 13 enemy parts" "Enemy part Body died by Gun"
              "Level 11 (chapter 1) is loading")
string(FIND "${LOG}" "above the saved level 11" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "after the win the map is still ahead of the saved level\n${LOG}")
endif()
string(JSON level GET "${RECORD}" CurrentLevelData LevelNO)
if(NOT level EQUAL 11)
  message(FATAL_ERROR "after the boss fight the record holds level ${level}")
endif()
