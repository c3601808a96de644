// The raw pointer hub the window feeds and the touch module listens to.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/PointerEvents.h"

namespace cantoss::render {
namespace {

TEST(PointerEvents, ReachEveryListenerAndChangesDuringADispatchWaitForTheNextEvent) {
  std::vector<int> seen;
  int second = 0;
  const int first = PointerEvents::AddListener([&](const PointerEvent& e) {
    seen.push_back(e.fingerId);
    // Removing the other listener now does not take this event away from it.
    PointerEvents::RemoveListener(second);
  });
  second = PointerEvents::AddListener([&](const PointerEvent& e) { seen.push_back(100 + e.fingerId); });
  EXPECT_NE(first, second);

  PointerEvent down;
  down.fingerId = 1;
  PointerEvents::Dispatch(down);
  EXPECT_EQ(seen, (std::vector<int>{1, 101}));
  down.fingerId = 2;
  PointerEvents::Dispatch(down);
  EXPECT_EQ(seen, (std::vector<int>{1, 101, 2}));
  PointerEvents::RemoveListener(first);
  PointerEvents::Dispatch(down);
  EXPECT_EQ(seen.size(), 3u);
  PointerEvents::RemoveListener(12345);  // unknown ids are ignored
}

}  // namespace
}  // namespace cantoss::render
