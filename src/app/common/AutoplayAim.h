#pragma once
// The autoplay bot's choice of target: which tape it throws at. Apart from the bot so that
// the choice is tested on its own (tests/e2e/AutoplayTest.cpp).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace cantoss::app {

// standing[i] is the value of the prize still standing on tape i, or empty. With dearest,
// the tape of the dearest standing prize (the first of equal ones), whatever the values'
// sign; otherwise the pick-th standing tape (pick taken modulo their number). -1 when no
// prize stands.
inline int PickTargetTape(std::span<const std::optional<int32_t>> standing, bool dearest, size_t pick) {
  size_t count = 0;
  int best = -1;
  for (size_t i = 0; i < standing.size(); ++i) {
    if (!standing[i]) continue;
    ++count;
    if (best < 0 || *standing[i] > *standing[static_cast<size_t>(best)]) best = static_cast<int>(i);
  }
  if (count == 0) return -1;
  if (dearest) return best;
  size_t nth = pick % count;
  for (size_t i = 0; i < standing.size(); ++i) {
    if (!standing[i]) continue;
    if (nth == 0) return static_cast<int>(i);
    --nth;
  }
  return -1;
}

}  // namespace cantoss::app
