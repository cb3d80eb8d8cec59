#pragma once
// Shared helpers of every subsystem: random numbers and picks from the engine's one random source
// (integer ranges exclude the upper end, float ranges include both), shuffling, the median, value
// rounding, and delayed actions hosted on a component of the caller's choice.
//
// The picks and the median have no answer for an empty list: they log an error and return the
// element type's default (0, none) instead of reading outside the list.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Routine.hpp"

class VornExtensions {
 public:
  // A uniform integer in [minValue, maxValue); minValue when the range is empty.
  static int RandomInt(int minValue, int maxValue) { return eng::Random::Range(minValue, maxValue); }

  // The element at RandomInt(0, count).
  template <class T>
  static T GetRandomItem(const std::vector<T>& currentList) {
    if (currentList.empty()) {
      eng::Log::Error("VORN| GetRandomItem: the list is empty; returning the default value");
      return T{};
    }
    return currentList[static_cast<size_t>(RandomInt(0, static_cast<int>(currentList.size())))];
  }

  // A random element the predicate accepts, or the default value when none does. A rejected pick
  // is taken out of a copy (its first equal element) and the pick repeated, so every element is
  // tried at most once per occurrence; the caller's list is not changed.
  template <class T, class Pred>
  static T GetRandomItem(const std::vector<T>& currentList, Pred characteristic) {
    std::vector<T> candidates = currentList;
    while (!candidates.empty()) {
      const size_t pick = static_cast<size_t>(RandomInt(0, static_cast<int>(candidates.size())));
      T item = candidates[pick];
      if (characteristic(item)) return item;
      candidates.erase(std::find(candidates.begin(), candidates.end(), item));
    }
    return T{};
  }

  // A uniform pick among an enumeration whose declared values are 0 .. valueCount-1.
  template <class T>
  static T RandomEnumValue(int valueCount) {
    return static_cast<T>(RandomInt(0, valueCount));
  }

  // Fisher-Yates, front to back: for each i, swap with a uniform j in [i, n).
  template <class T>
  static void Shuffle(std::vector<T>& ts) {
    const int n = static_cast<int>(ts.size());
    for (int i = 0; i + 1 < n; ++i) {
      const int j = RandomInt(i, n);
      std::swap(ts[static_cast<size_t>(i)], ts[static_cast<size_t>(j)]);
    }
  }

  // Sorts values in place; the middle element, or the mean of the two middle ones. 0 (logged) for
  // an empty list.
  static double CalculateMedian(std::vector<int>& values);

  // The value rounded to length decimal places (fixed-point text and back, in the C locale).
  static float CutLongValues(float value, int length);
  static eng::Vector3 CutLongValues(eng::Vector3 value, int length);

  // Per component: below min gives min, else above max gives max.
  static eng::Vector3 Clamp(eng::Vector3 value, eng::Vector3 min, eng::Vector3 max);

  // The value equals its type's default (every field zero, false or empty).
  template <class T>
  static bool IsNull(const T& source) {
    return source == T{};
  }

  // Starts routine on host; it ends when host's object is destroyed or deactivated.
  static eng::RoutineHandle StartCoroutine(eng::Routine routine, eng::Component* host);

  // A routine that waits once on yield (any engine wait: scaled or real seconds, end of frame,
  // next physics step, a condition) and then calls e.
  template <class Wait>
  static eng::Routine EventRoutine(Wait yield, std::function<void()> e) {
    co_await yield;
    if (e) e();
  }
};
