#pragma once
// The trap kinds. Those whose behaviour comes later only name their kind on TrapBase, so the stage
// can carry them as markers. Mud is an ice zone whose drag rule is on.
#include "opponents/NuclearRocket.hpp"
#include "opponents/TrapBase.hpp"

class Ice : public TrapBase {};
class Mud final : public Ice {};
class Spike final : public TrapBase {};
class Spring final : public TrapBase {};
