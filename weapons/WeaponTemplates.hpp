#pragma once
// The cannon's template names, where callers older than the weapons' own folders include them.
#include "weapons/cannon/CannonTemplate.hpp"
