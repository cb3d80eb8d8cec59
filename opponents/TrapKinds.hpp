#pragma once
// The trap kinds. Those whose behaviour comes later only name their kind on TrapBase, so the stage
// can carry them as markers.
#include "opponents/Ice.hpp"
#include "opponents/NuclearRocket.hpp"
#include "opponents/TrapBase.hpp"

class Spike final : public TrapBase {};
class Spring final : public TrapBase {};
