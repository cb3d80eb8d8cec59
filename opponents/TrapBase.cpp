/*
 * Gives the trap base its destructor and trap types their log names.
 */
#include "opponents/TrapBase.hpp"

// Pure in the header, yet derived destructors still call it, so it needs a body.
TrapBase::~TrapBase() = default;

const char* TrapEnumTypeName(TrapEnumType type) {
  switch (type) {
    case TrapEnumType::Ramp: return "Ramp";
    case TrapEnumType::Rocket: return "Rocket";
    case TrapEnumType::Spring: return "Spring";
    case TrapEnumType::Spike: return "Spike";
    case TrapEnumType::Ice: return "Ice";
    case TrapEnumType::Mud: return "Mud";
  }
  return "Unknown";
}
