#pragma once
// The trap kinds whose behaviour comes later: for now each only names its kind on TrapBase, so the
// stage can carry them as markers. Ice and mud have their own header.
#include "opponents/Ice.hpp"
#include "opponents/TrapBase.hpp"

class NuclearRocket final : public TrapBase {};
class Spike final : public TrapBase {};
class Spring final : public TrapBase {};
