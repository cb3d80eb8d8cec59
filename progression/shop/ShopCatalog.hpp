#pragma once
// The shop's 15 items as the scene holds them: nine pilots and six skins, each for coins or for a
// number of watched advertisements, the soldier and the blue skin owned and selected from the
// start; and the five items bonus levels grant.
#include <string>
#include <vector>

#include "progression/ProgressionRecords.hpp"

namespace ShopCatalog {

std::vector<ShopData> Items();
std::vector<ShopData> BonusLevelItems();
// The name a card shows: "SOLDIER", "XMAS", ...
std::string DisplayName(const ShopData& item);

}  // namespace ShopCatalog
