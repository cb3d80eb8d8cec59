#pragma once
// The pilot figures every body part carries: one per character, the soldier shown, each a small
// jointed ragdoll held kinematic in a seated pose, with a death effect for each side.
namespace eng {
class Object;
}
namespace Vornik::QV::GameItems {
class Seat;
}

namespace PilotFigures {

inline constexpr const char* kHolderName = "Pilot Seat";

// Builds the figures under the body's root and lists them on the seat.
void AddTo(eng::Object& bodyRoot, Vornik::QV::GameItems::Seat& seat);

}  // namespace PilotFigures
