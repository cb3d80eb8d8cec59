#pragma once
// The trap kinds, each in its own header, for the callers that handle them all. Mud is an ice zone
// whose drag rule is on.
#include "opponents/Ice.hpp"
#include "opponents/NuclearRocket.hpp"
#include "opponents/Spike.hpp"
#include "opponents/Spring.hpp"
#include "opponents/TrapBase.hpp"
