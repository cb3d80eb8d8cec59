#pragma once
// What the trap manager reads of a trap record, whichever of the six kinds (ramp, rocket, spring,
// spike, ice, mud) it is: the template variant, whether the trap takes a random trap point, and
// its fixed place under the trap holder otherwise. One generic placement serves all six.
#include <concepts>

#include "engine/core/Math.hpp"

template <class T>
concept ITrapData = requires(const T& record) {
  { record.TrapID() } -> std::convertible_to<int>;
  { record.IsRandomPosition() } -> std::convertible_to<bool>;
  { record.Position() } -> std::convertible_to<eng::Vector3>;
};
