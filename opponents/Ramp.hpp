#pragma once
// A ramp of the stage. It does nothing itself: its template's solid slope on the ground layer is
// what trucks drive over.
#include "opponents/TrapBase.hpp"

class Ramp final : public TrapBase {};
