// A broken promise in our own code stops the program with its place and reason, in release
// builds too (where the standard assert is compiled out).
#include <gtest/gtest.h>

#include "platform/engine/Assert.h"

namespace cantoss {
namespace {

TEST(AssertDeathTest, ABrokenPromiseAbortsWithItsPlaceAndReason) {
  int objects = 0;
  CANTOSS_ASSERT(objects == 0, "not reached");
  EXPECT_DEATH(CANTOSS_ASSERT(objects > 0, "no engine is running"),
               "AssertTest\\.cpp:[0-9]+: no engine is running \\(objects > 0 does not hold\\)");
}

}  // namespace
}  // namespace cantoss
