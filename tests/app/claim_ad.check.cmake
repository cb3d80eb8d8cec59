# The multiplied claim: the scripted advertisement closes before it pays, and the reward still
# reaches the game manager: the 100-coin reward times the needle's zone (x2 at the press) on top
# of the 40 coins paid for the enemy parts shot off, an "ad_attempt" and the "with_ad" transaction.
expect_logged("Advertisement script" "Scripted advertisement (rewarded): closed, reward"
              "VORN| Rewarded ad was closed. Load next reward ad" "VORN| Rewarded ad received reward. ClaimMultiplier")
string(JSON coins GET "${RECORD}" CoinData Coin)
if(NOT coins EQUAL 240)
  message(FATAL_ERROR "after the multiplied claim the record holds ${coins} coins, not 40 + 2 x 100")
endif()
file(READ ${WORK}/analytics.jsonl EVENTS)
foreach(wanted "\"event\":\"ad_attempt\",\"params\":{\"placement\":\"ClaimMultiplier\"}"
               "\"detail\":\"with_ad\",\"content\":\"currency\",\"soft_c\":200")
  string(FIND "${EVENTS}" "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no ${wanted} in analytics.jsonl:\n${EVENTS}")
  endif()
endforeach()
