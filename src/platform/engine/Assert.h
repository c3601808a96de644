#pragma once
// Programming errors: a broken promise between two parts of our own code, never bad data
// from outside (that is a DataError, refused and reported). The check stays in release
// builds, since carrying on past a broken promise only moves the crash somewhere harder to
// read; it logs the place and the reason, then aborts.
//   CANTOSS_ASSERT(gCurrent != nullptr, "no engine is running");

namespace cantoss::detail {
[[noreturn]] void AssertionFailed(const char* file, int line, const char* condition, const char* why);
}  // namespace cantoss::detail

#define CANTOSS_ASSERT(condition, why) \
  ((condition) ? static_cast<void>(0) : ::cantoss::detail::AssertionFailed(__FILE__, __LINE__, #condition, why))
