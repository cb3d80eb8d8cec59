# The loss: the player's body dies to the enemy's cannon, the relief grows from 0 to 25, and TRY AGAIN
# loads level 4 again.
expect_logged("Player part Body died by Gun")
string(REGEX MATCHALL "Level 4 \\(chapter 0\\) is loading" loads "${LOG}")
list(LENGTH loads n)
if(NOT n EQUAL 2)
  message(FATAL_ERROR "level 4 loaded ${n} times, not twice (the start and the retry)\n${LOG}")
endif()
string(JSON level GET "${RECORD}" CurrentLevelData LevelNO)
string(JSON relief GET "${RECORD}" EnemyDecreaseHPPercent)
if(NOT level EQUAL 4 OR NOT relief EQUAL 25)
  message(FATAL_ERROR "after the loss the record holds level ${level} with relief ${relief}")
endif()
