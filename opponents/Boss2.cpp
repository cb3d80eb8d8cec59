#include "opponents/Boss2.hpp"

#include "engine/core/Log.hpp"

void Boss2::Play() { eng::Log::Info("VORN| Boss2 Play"); }

// Nothing to take down until the boss has its animation and parts of its own.
void Boss2::Die() {}
