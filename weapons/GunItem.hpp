#pragma once
// The cannon's class, where callers older than the weapons' own folders include it.
#include "weapons/cannon/GunItem.hpp"
