/*
 * Gives test code one complete JSON document as a constant in namespace qvtest, with no parsing or
 * other logic of its own.
 */
#pragma once
// The saved-game file of a fresh record whose current level is level 0, key by key as the file
// layout orders them.

namespace qvtest {

// The compiler joins the raw pieces into one string with no space or line break between them, so
// the comma ending each piece but the last is the only separator, and a key added at a seam must
// bring its own. Decimal fields are spelled 0.0 and whole ones 0, which matters to any
// byte-for-byte comparison. The two preset fields hold 1, not 0.
inline const char* const kFreshLevel0 =
    R"({"CurrentLevelData":{"EnemyDataIndex":0,"LevelNO":0,"ChapterId":0},)"
    R"("Panel":{"HasData":false,"Data":[]},"BattleQuestPanel":{"HasData":false,"Data":[]},)"
    R"("GridSize":{"Width":0,"Height":0,"CameraOrtoSize":0.0,"CameraPos":{"x":0.0,"y":0.0,"z":0.0},"HasData":false},)"
    R"("BattleQuestGridSize":{"Width":0,"Height":0,"CameraOrtoSize":0.0,"CameraPos":{"x":0.0,"y":0.0,"z":0.0},"HasData":false},)"
    R"("GridData":{"HasData":false,"Data":[]},"BattleQuestGridData":{"HasData":false,"Data":[]},)"
    R"("UpgradedButtonsData":{"LevelNo":0,"Buttons":[]},)"
    R"("LifetimeUpgradedItemsData":{"HasData":false,"UpgradedItems":[]},)"
    R"("CoinData":{"Coin":0},"CurrentPurchasedShopItemsData":{"PurchasedItems":[]},)"
    R"("EnemyTempData":{"HasData":false,"LevelNO":0,"Items":[]},)"
    R"("CurrentAutoBalance":{"HasData":false,"WinStrike":0,"LoseStrike":0,"PlayerOUP":0,"EnemyOUP":0,)"
    R"("EnemySimpleItemsUpgradeData":[],"EnemyWeaponItemsUpgradeData":[]},)"
    R"("NoAds":false,"Details":[],"BattleCharacters":[],)"
    R"("TempUpgradeBattleQuestPanelData":{"HasData":false,"UpgradedItems":[]},)"
    R"("UnlockedTempPremiumBattleDetail":{"HasData":false,"LevelNo":0,"ItemType":0},)"
    R"("BackgroundData":{"ActiveTiltRoadIndex":0,"LevelNo":0,"HasData":false},)"
    R"("PlayerPresetIndex":1,"UnlockedMaxPresetCount":1,"EnemyDecreaseHPPercent":0.0})";

}  // namespace qvtest
