# Level 2 with a trap of each kind on the road: the sky rocket, lying where it came down in build
# mode, blows up under the player's truck in the fight and throws a side's body; the fight is won
# and the saved record moves on to level 3.
expect_logged("The fight is live: 12 player parts against 4 enemy parts" "VORN| Trap Rocket 0 falls to (-0.8, 0, 0)")
string(REGEX MATCH "VORN\\| Trap Rocket 0 blast hits the (player|enemy) side: body thrown, [0-9]+ colliders" blast "${LOG}")
if(NOT blast)
  message(FATAL_ERROR "the rocket's blast never hit a side\n${LOG}")
endif()
string(REGEX MATCH "VORN\\| (Enemy|Player) part Body died by [A-Za-z_0-9]+ at" body "${LOG}")
if(NOT body)
  message(FATAL_ERROR "the fight never ended: no body died\n${LOG}")
endif()
string(JSON level GET "${RECORD}" CurrentLevelData LevelNO)
if(NOT level EQUAL 3)
  message(FATAL_ERROR "after the fight the record holds level ${level}, not 3\n${LOG}")
endif()
