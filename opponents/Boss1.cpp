#include "opponents/Boss1.hpp"

#include "engine/core/Log.hpp"

void Boss1::Play() { eng::Log::Info("VORN| Boss1 Play"); }

// Nothing to take down until the boss has its phases and parts of its own.
void Boss1::Die() {}
