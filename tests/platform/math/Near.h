/*
 * Each helper compares an actual value with an expected one and returns a gtest result, so it
 * belongs inside EXPECT_TRUE or ASSERT_TRUE. The type of the first argument picks the overload,
 * which lets callers write the expected value as a bare brace list.
 */
#pragma once
// Tolerant comparisons for the maths suites, printing both values on failure.
#include <gtest/gtest.h>

#include "platform/math/Math.h"

namespace cantoss::test {

inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  // The tolerance bounds the length of the difference, not each component. A NaN distance compares
  // false and so fails.
  if (Vector3::Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of "
                                       << expected;
}

inline ::testing::AssertionResult Near(Vector2 actual, Vector2 expected, float tolerance = 1e-4f) {
  if (Vector2::Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of "
                                       << expected;
}

// Same rotation (q and -q alike), within tolerance degrees.
inline ::testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected,
                                               float toleranceDegrees = 0.01f) {
  // Comparing the angle rather than the components is what makes q and -q equal.
  const float angle = Quaternion::Angle(actual, expected);
  if (angle <= toleranceDegrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is " << angle << " degrees from "
                                       << expected;
}

inline ::testing::AssertionResult Near(const Matrix4x4& actual, const Matrix4x4& expected,
                                       float tolerance = 1e-4f) {
  // Stops at the first element that differs. The reported index is column-major, so m[12] is row
  // 0, column 3.
  for (int i = 0; i < 16; ++i) {
    if (std::fabs(actual.m[i] - expected.m[i]) > tolerance)
      return ::testing::AssertionFailure() << actual << " differs from " << expected
                                           << " at m[" << i << "]";
  }
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult Near(Color actual, Color expected, float tolerance = 1e-4f) {
  // Each channel has its own limit, and alpha counts like the others.
  if (std::fabs(actual.r - expected.r) <= tolerance && std::fabs(actual.g - expected.g) <= tolerance &&
      std::fabs(actual.b - expected.b) <= tolerance && std::fabs(actual.a - expected.a) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of "
                                       << expected;
}

}  // namespace cantoss::test
