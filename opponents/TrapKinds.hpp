#pragma once
// The trap kinds whose behaviour comes later: for now each only names its kind on TrapBase, so the
// stage can carry them as markers. Mud is an ice zone whose drag rule is on.
#include "opponents/Spike.hpp"
#include "opponents/Spring.hpp"
#include "opponents/TrapBase.hpp"

class Ice : public TrapBase {};
class Mud final : public Ice {};
class NuclearRocket final : public TrapBase {};
